#include "core/platform/Profile.h"

#include "core/platform/Files.h"

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const char* const kBlanks = " \t\r\n\f\v";

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos)
        return std::string();
    std::size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

struct Line {
    std::string text;   // without its terminator
    std::string ending; // "\n", "\r\n" or "" for the last line
};

// Lines end in LF, CRLF or a lone CR; each keeps its own ending, so a file is
// written back with the line ends it had.
std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    while (pos < content.size()) {
        std::size_t end = content.find_first_of("\r\n", pos);
        Line line;
        if (end == std::string::npos) {
            line.text = content.substr(pos);
            pos = content.size();
        } else {
            line.text = content.substr(pos, end - pos);
            std::size_t length =
                (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2
                                                                                               : 1;
            line.ending = content.substr(end, length);
            pos = end + length;
        }
        lines.push_back(line);
    }
    return lines;
}

enum class Kind { Blank, Comment, Section, Entry, Other };

// Classifies one line; name receives the section or key name, value the
// entry's value (trimmed, quotes not yet removed).
Kind Classify(const std::string& text, std::string& name, std::string& value) {
    std::string t = Trim(text);
    if (t.empty())
        return Kind::Blank;
    if (t[0] == ';' || t[0] == '#')
        return Kind::Comment;
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return Kind::Section;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string::npos)
        return Kind::Other;
    name = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return Kind::Entry;
}

std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        return v.substr(1, v.size() - 2);
    return v;
}

// The lowercase form of a section or key name, for the index.
std::string Folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// A file parsed once: every value by section and key (the first occurrence
// wins), with what identifies the file's state on disk.
struct ParsedFile {
    struct stat stamp {};
    std::unordered_map<std::string, std::string> values; // "section\nkey" -> value
};

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::shared_ptr<const ParsedFile> Parse(const std::string& content, const struct stat& stamp) {
    auto parsed = std::make_shared<ParsedFile>();
    parsed->stamp = stamp;
    std::string section;
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        std::string name, raw;
        switch (Classify(line.text, name, raw)) {
        case Kind::Section:
            section = Folded(name);
            inSection = true;
            break;
        case Kind::Entry:
            if (inSection)
                parsed->values.emplace(section + "\n" + Folded(name), Unquote(raw));
            break;
        default:
            break;
        }
    }
    return parsed;
}

// The few files the program reads (Settings.ini, one language file, a tool's
// settings) stay parsed until they change on disk, so a lookup costs a stat()
// and a hash look-up however large the file and however often it is asked.
constexpr std::size_t kCachedFiles = 8;
std::mutex g_cacheMutex;
std::vector<std::pair<std::string, std::shared_ptr<const ParsedFile>>> g_cache; // newest last

std::shared_ptr<const ParsedFile> ParsedFileOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > Profile::kMaxFileBytes)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
        if (it->first != path)
            continue;
        if (SameState(it->second->stamp, st))
            return it->second;
        g_cache.erase(it);
        break;
    }
    std::string content;
    if (!files::ReadWholeFile(path, content, Profile::kMaxFileBytes))
        return nullptr;
    // Changed while it was read: parse it, but keep it out of the cache.
    struct stat after {};
    std::shared_ptr<const ParsedFile> parsed = Parse(content, st);
    if (::stat(path.c_str(), &after) != 0 || !SameState(st, after))
        return parsed;
    if (g_cache.size() >= kCachedFiles)
        g_cache.erase(g_cache.begin());
    g_cache.emplace_back(path, parsed);
    return parsed;
}

bool FindValue(const std::string& path, const std::string& section, const std::string& key,
               std::string& value) {
    std::shared_ptr<const ParsedFile> parsed = ParsedFileOf(path);
    if (!parsed)
        return false;
    auto it = parsed->values.find(Folded(section) + "\n" + Folded(key));
    if (it == parsed->values.end())
        return false;
    value = it->second;
    return true;
}

} // namespace

std::string Profile::GetString(const std::string& path, const std::string& section,
                               const std::string& key, const std::string& def,
                               std::size_t bufSize) {
    std::string value;
    if (!FindValue(path, section, key, value))
        value = def;
    if (bufSize == 0)
        return std::string();
    if (value.size() > bufSize - 1)
        value.resize(bufSize - 1);
    return value;
}

int Profile::ParseLeadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<int>(n);
}

int Profile::GetInt(const std::string& path, const std::string& section, const std::string& key,
                    int def) {
    std::string value;
    if (!FindValue(path, section, key, value))
        return def;
    return ParseLeadingInt(value);
}

bool Profile::WriteString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value) {
    return WriteStrings(path, section, {{key, value}});
}

std::string Profile::QuoteValue(const std::string& value) {
    // A value is one line: a line break (a model name taken from a foreign
    // image may hold one) would start new entries or sections in the file.
    std::string line = value.substr(0, value.find_first_of("\r\n"));
    // The reader strips surrounding blanks and one pair of quotes: a value
    // that would lose either is written in quotes, so it reads back the same.
    if (line.empty())
        return line;
    const char first = line.front();
    const char last = line.back();
    const bool blankEnds = (first != '\0' && std::strchr(kBlanks, first)) ||
                           (last != '\0' && std::strchr(kBlanks, last));
    const bool quoted = line.size() >= 2 && (first == '"' || first == '\'') && last == first;
    return (blankEnds || quoted) ? "\"" + line + "\"" : line;
}

bool Profile::WriteStrings(const std::string& path, const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string content;
    bool existed = files::ReadWholeFile(path, content, kMaxFileBytes);
    if (!existed && files::FileExists(path))
        return false; // there, but unreadable or too large: never replace it
    bool bom = content.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::vector<Line> lines = SplitLines(content);

    // The file's own line ending, for the lines we add.
    std::string eol = "\n";
    for (const Line& l : lines)
        if (!l.ending.empty()) {
            eol = l.ending;
            break;
        }

    for (const auto& keyValue : entries) {
        const std::string& key = keyValue.first;
        const std::string entry = key + "=" + QuoteValue(keyValue.second);
        long sectionAt = -1;   // header line of the section
        long lastEntryAt = -1; // last non-blank line inside the section
        long keyAt = -1;
        bool inSection = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string name, raw;
            Kind kind = Classify(lines[i].text, name, raw);
            if (kind == Kind::Section) {
                if (inSection)
                    break; // the section ended; only its first occurrence is used
                inSection = SameName(name, section);
                if (inSection) {
                    sectionAt = static_cast<long>(i);
                    lastEntryAt = sectionAt;
                }
                continue;
            }
            if (!inSection)
                continue;
            if (kind != Kind::Blank)
                lastEntryAt = static_cast<long>(i);
            if (kind == Kind::Entry && SameName(name, key)) {
                keyAt = static_cast<long>(i);
                break;
            }
        }

        if (keyAt >= 0) {
            lines[static_cast<std::size_t>(keyAt)].text = entry;
        } else if (sectionAt >= 0) {
            // The line before ours gets an ending when it had none, so the
            // new key never runs on from the file's last line.
            std::size_t at = static_cast<std::size_t>(lastEntryAt);
            if (lines[at].ending.empty())
                lines[at].ending = eol;
            lines.insert(lines.begin() + static_cast<long>(at) + 1, Line{entry, eol});
        } else {
            if (!lines.empty()) {
                if (lines.back().ending.empty())
                    lines.back().ending = eol;
                if (!Trim(lines.back().text).empty())
                    lines.push_back(Line{"", eol});
            }
            lines.push_back(Line{"[" + section + "]", eol});
            lines.push_back(Line{entry, eol});
        }
    }

    std::string out = bom ? "\xEF\xBB\xBF" : "";
    for (const Line& l : lines)
        out += l.text + l.ending;
    if (existed && out == content)
        return true; // nothing to change: the file is not touched
    // All keys in one temporary file renamed over the old one: a full disk or
    // a crash leaves the old file whole, never a truncated one.
    return files::WriteFileAtomically(path, out.data(), out.size());
}

bool Profile::IsTooLarge(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::size_t>(st.st_size) > kMaxFileBytes;
}
