#pragma once

#include <string>

// Which characters a filtered edit takes. The allowed set holds bytes;
// Backspace (8), line feed (10) and carriage return (13) pass whatever the set
// holds, since they edit or end the entry rather than add to it.
namespace charfilter {

// The characters of a channel name as the radio holds them, and as an editor
// takes them (lower case too, raised when the edit is taken).
constexpr const char kChannelNameCharacters[] = "0123456789_ ABCDEFGHIJKLMNOPQRSTUVWXYZ+*";
constexpr const char kChannelNameTyped[] =
    "0123456789_ abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+*";

bool IsAccepted(const std::string& allowed, unsigned int ch);

// A pasted text goes in only when every one of its characters is accepted; an
// empty text is no text to paste.
bool IsTextAccepted(const std::string& allowed, const std::u32string& text);

} // namespace charfilter
