#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CSettings;

// The check of the radio's identity before a write: the six identity
// characters of the handshake have to begin with a model name the program
// knows (ModelList of Settings.ini) or with the model of the image about to
// be written (its bytes 0x0000 to 0x0005), case ignored.
namespace radioidentity {

// The model name an image holds at 0x0000: up to six characters, ended by a
// zero or an erased (0xFF) byte.
std::string ModelOfImage(const unsigned char* image, std::size_t size);
// True when identityText begins with one of the names (empty names skipped;
// a name longer than the identity is compared on the identity's length).
bool Matches(const std::string& identityText, const std::vector<std::string>& models);
// The names a write accepts: ModelList, then the image's model.
std::vector<std::string> AcceptedModels(const CSettings& settings, const unsigned char* image,
                                        std::size_t size);
// The identity as a user can read it: trailing zero, 0xFF and blank bytes
// dropped, other unprintable bytes as \xNN; "?" when nothing is left.
std::string Printable(const std::string& identityText);
// The question asked before writing into a radio of another model: message
// 2195, then the radio's name and the image's model on labelled lines.
std::string MismatchQuestion(const CSettings& settings, const std::string& identityText,
                             const std::string& model);

} // namespace radioidentity
