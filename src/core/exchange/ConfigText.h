#pragma once

#include "core/codec/MemoryMap.h"

#include <memory>
#include <string>
#include <vector>

class CSettings;

// The whole radio as a YAML text: every setting the program knows, by the
// English names of the editors, then every bit no field owns under raw:.
// Dumping an image and loading the text gives the same 8192 bytes back, for
// any image: a value the editors cannot show is written in a form that loads
// back exactly (0x... or a list of character codes).
//
// Loading starts from a base image; keys left out keep its values. A value
// goes through the rules of the grid and the dialogs (band limits, rasters,
// tone, name and option lists); a key given with the value the base already
// shows changes no byte. Nothing here throws: yaml-cpp's exceptions are
// caught and become errors with the line and column.
namespace config {

constexpr int kFormatVersion = 1;

// One refused piece of input. line and column count from 1; both are 0 for a
// value that came from no file (the command line).
struct ConfigError {
    int line = 0;
    int column = 0;
    std::string key;   // dotted key, "options.vox_level"; empty when none applies
    std::string value; // the value as written
    std::string text;  // what is wrong and what is allowed
};

// "FILE:LINE:COLUMN: KEY 'VALUE': TEXT" (the parts that are known).
std::string FormatError(const ConfigError& error, const std::string& fileName);

class ConfigFields;

// The text form. It reads the English item lists from the English language
// file of the settings' data folder (never the active language), and the
// frequency ranges from the settings; the settings object is not changed.
class ConfigText {
public:
    explicit ConfigText(CSettings& settings);
    ~ConfigText();
    ConfigText(const ConfigText&) = delete;
    ConfigText& operator=(const ConfigText&) = delete;

    // The whole image as text (format 1).
    std::string Dump(const MemoryImage& image) const;

    // Builds out from base and text. On any error out is left as it was and
    // errors holds every error found (at most a few dozen).
    bool Load(const std::string& text, const MemoryImage& base, MemoryImage& out,
              std::vector<ConfigError>& errors) const;

    // The value of one key as the text form writes it, without YAML quotes
    // (a key of a group, "options", gives "key: value" lines of its keys).
    // False with the reason when there is no such key.
    bool Get(const MemoryImage& image, const std::string& key, std::string& value,
             std::string& error) const;

    // Sets keys to values ("channels.5.name", "CH 5") one after the other on
    // image, as a load of a text with these keys would. On an error image is
    // unchanged and errors says why (the value "[14, 19]" is a code list).
    bool Set(MemoryImage& image, const std::vector<std::pair<std::string, std::string>>& values,
             std::vector<ConfigError>& errors) const;

    // The settings that differ, "KEY: A -> B" in the order of the text,
    // then the raw bytes, "raw.0x0640: 00 -> 12".
    std::vector<std::string> DiffFields(const MemoryImage& a, const MemoryImage& b) const;

    // Every key, with the values it takes, for help texts: "KEY  VALUES".
    std::vector<std::string> KeySummary() const;

private:
    std::unique_ptr<ConfigFields> m_fields;
};

// For callers that dump or load once.
std::string DumpConfig(const MemoryImage& image, CSettings& settings);
bool LoadConfig(const std::string& text, const MemoryImage& base, MemoryImage& out,
                std::vector<ConfigError>& errors, CSettings& settings);

} // namespace config
