#pragma once

#include <cstddef>
#include <string>

// INI ("profile") files as the settings and language files use them:
// - section and key names match without regard to case;
// - a value is the text after the first '=', with surrounding blanks and one
//   pair of enclosing quotes (" or ') removed;
// - lines whose first non-blank character is ';' or '#' are comments;
// - the first matching key wins; a UTF-8 byte-order mark is ignored;
// - texts are bytes as they stand in the file, no conversion.
class Profile {
public:
    // The value of key in section, or def when the file, the section or the
    // key is missing. Like a caller's buffer of bufSize bytes, at most
    // bufSize - 1 bytes are returned.
    static std::string GetString(const std::string& path, const std::string& section,
                                 const std::string& key, const std::string& def,
                                 std::size_t bufSize);

    // The value read as a leading decimal integer (an optional sign, then
    // digits; 0 when there are none; clamped to the int range), or def when
    // the key is missing.
    static int GetInt(const std::string& path, const std::string& section, const std::string& key,
                      int def);

    // Sets key in section to value. An existing key line is replaced in place;
    // a new key goes after the last entry of its section; a missing section is
    // appended; a missing file is created. Comments, other sections, key order
    // and the file's line endings stay as they were. A value ends at its first
    // line break. False when the file could not be written (then it is
    // unchanged).
    static bool WriteString(const std::string& path, const std::string& section,
                            const std::string& key, const std::string& value);

    // Reads leading-digit integers the way GetInt does.
    static int ParseLeadingInt(const std::string& text);
};
