/*
 * Gathers the helpers every verb calls: one-line failure messages that hand back an exit status,
 * escaping for terminal output, word wrapping by display width, removing options from an argument
 * list, and opening a data file. UsageError, FailDataFile and RefuseSpecialFile all go through
 * Fail, so each failure prints one line on standard error and returns the status the verb passes
 * on. OpenDataFile and ReadImageFile both call RefuseSpecialFile first, so a folder or FIFO is
 * refused before any read is tried. TakeOption and TakeFlag edit args in place, so a verb takes
 * its options first and then counts what is left as positional arguments.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/report/ChannelReport.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

// What every verb shares: failure messages with their exit statuses, escaped
// names, options and the opening of a data file. Apart from main, so that a
// fuzzing harness can run a verb without the program around it.

int Fail(const std::string& text, int status) {
    std::fprintf(stderr, "tevcli: %s\n", text.c_str());
    return status;
}

int UsageError(const VerbInfo& verb) {
    return Fail(std::string("usage: tevcli ") + verb.usage, kExitUsage);
}

int FailDataFile(const std::string& path, DataFileResult result, const CSettings& settings) {
    return Fail(Escaped(path) + ": " + CDataFile::MessageText(result, settings), kExitFile);
}

int RefuseSpecialFile(const std::string& path) {
    struct stat info {};
    // A path that stat cannot reach, such as one that does not exist yet, answers kExitOk just
    // like a regular file. The later read or write then reports its own failure. Because stat
    // follows links, a link to a regular file also passes.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return kExitOk;
    // Folders are checked first, then FIFOs, then character or block devices; anything else, such
    // as a socket, gets the generic wording.
    const char* kind = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "not a regular file";
    return Fail(Escaped(path) + ": " + kind + ", not a data or CSV file", kExitFile);
}

std::string Escaped(const std::string& text) {
    std::string out;
    auto hex = [&out](unsigned char c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
    };
    // The index moves one byte for ASCII and for refused bytes, and a whole sequence for accepted
    // UTF-8.
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        // Bytes below 0x20 and DEL become four characters, for example a tab (0x09) becomes \x09.
        if (c < 0x20 || c == 0x7F) {
            hex(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence passes, except the C1 controls.
        std::size_t need = (c & 0xE0) == 0xC0   ? 1
                           : (c & 0xF0) == 0xE0 ? 2
                           : (c & 0xF8) == 0xF0 ? 3
                                                : 0;
        // A stray continuation byte (10xxxxxx) gets need 0. Lead bytes below 0xC2 or above 0xF4
        // are refused even when their pattern matches.
        bool ok = need > 0 && c >= 0xC2 && c <= 0xF4;
        for (std::size_t k = 1; ok && k <= need; ++k)
            ok = i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // C2 followed by a byte from 80 to 9F encodes U+0080 to U+009F. Reading text[i + 1] is in
        // range because ok already proved that byte exists.
        if (ok && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            ok = false;
        // Only the lead byte is hexed; the bytes after it are judged again on their own. So C2 85
        // prints as \xC2\x85.
        if (!ok) {
            hex(c);
            ++i;
            continue;
        }
        out.append(text, i, need + 1);
        i += need + 1;
    }
    return out;
}

// Words are split at single spaces, so runs of blanks collapse into one and leading blanks vanish.
// The margin is part of each line and counts toward width.
std::vector<std::string> WrapText(const std::string& text, std::size_t indent, std::size_t width) {
    std::vector<std::string> lines;
    const std::string margin(indent, ' ');
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // Widths are compared with DisplayWidth, so a CJK character counts two. Example with
        // indent 2 and width 10 on "alpha beta": "  alpha" is 7 wide, and 7+1+4=12 is more than
        // 10. So "beta" starts a new line, "  beta".
        if (!line.empty() && DisplayWidth(line) + 1 + DisplayWidth(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? margin + word : " " + word;
        at = end;
    }
    // Empty or all-blank text still gives one empty line, so PrintWrapped prints a blank line for
    // it.
    if (!line.empty() || lines.empty())
        lines.push_back(line.empty() ? std::string() : line);
    return lines;
}

void PrintWrapped(const std::string& text, std::size_t indent, std::size_t width) {
    for (const std::string& line : WrapText(text, indent, width))
        std::printf("%s\n", line.c_str());
}

std::size_t DisplayWidth(const std::string& text) {
    return CChannelReport::DisplayWidth(text);
}

bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value,
                bool& bad) {
    // Only the first occurrence is taken; a repeat stays in args for the caller's count check.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name)
            continue;
        // A name given as the last argument sets bad and leaves args unchanged.
        if (i + 1 >= args.size()) {
            bad = true;
            return false;
        }
        // The value is taken as it stands, even when it begins with a dash.
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return false;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    // std::remove shifts every copy of name to the tail, so erasing the tail drops all of them at
    // once.
    auto end = std::remove(args.begin(), args.end(), name);
    bool found = end != args.end();
    args.erase(end, args.end());
    return found;
}

// CRadioImage::Open loads the file into the radio object, whereas ReadImageFile below fills a bare
// MemoryImage through CDataFile::Read.
int OpenDataFile(CRadioImage& radio, const std::string& path, const CSettings& settings) {
    if (int status = RefuseSpecialFile(path))
        return status;
    DataFileResult result = radio.Open(path);
    return result == DataFileResult::Ok ? kExitOk : FailDataFile(path, result, settings);
}

int ReadImageFile(const std::string& path, MemoryImage& image, const CSettings& settings) {
    if (int status = RefuseSpecialFile(path))
        return status;
    CDataFile file;
    DataFileResult result = file.Read(path, image);
    return result == DataFileResult::Ok ? kExitOk : FailDataFile(path, result, settings);
}
