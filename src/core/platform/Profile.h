#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// INI ("profile") files as the settings and language files use them:
// - section and key names match without regard to case;
// - a value is the text after the first '=', with surrounding blanks and one
//   pair of enclosing quotes (" or ') removed;
// - lines whose first non-blank character is ';' or '#' are comments;
// - the first matching key wins; a UTF-8 byte-order mark is ignored;
// - texts are bytes as they stand in the file, no conversion;
// - lines end in LF, CRLF or a lone CR;
// - a file larger than kMaxFileBytes is not read (it reads as missing);
// - a file is parsed once and read again only when it changed on disk.
class Profile {
public:
    // Settings and language files are far smaller; anything larger is not
    // one of them.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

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
    // line break and is quoted when the reader would otherwise change it, so
    // it reads back as written. The file is replaced through a temporary file
    // and a rename. False when the file could not be written (then it is
    // unchanged byte for byte).
    static bool WriteString(const std::string& path, const std::string& section,
                            const std::string& key, const std::string& value);
    // Several keys of one section in one rewrite: all or none.
    static bool WriteStrings(const std::string& path, const std::string& section,
                             const std::vector<std::pair<std::string, std::string>>& entries);
    // How a value is written: cut at its first line break, in quotes when it
    // has blanks at an end or one pair of enclosing quotes.
    static std::string QuoteValue(const std::string& value);
    // Whether path is a file too large to be read.
    static bool IsTooLarge(const std::string& path);

    // Reads leading-digit integers the way GetInt does.
    static int ParseLeadingInt(const std::string& text);
};
