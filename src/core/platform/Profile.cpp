#include "core/platform/Profile.h"

#include "core/platform/Files.h"

#include <climits>
#include <cstdio>
#include <unistd.h>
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

std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    while (pos < content.size()) {
        std::size_t nl = content.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = content.substr(pos);
            pos = content.size();
        } else {
            line.text = content.substr(pos, nl - pos);
            line.ending = "\n";
            pos = nl + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending = "\r" + line.ending;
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

bool FindValue(const std::string& path, const std::string& section, const std::string& key,
               std::string& value) {
    std::string content;
    if (!files::ReadWholeFile(path, content))
        return false;
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        std::string name, raw;
        switch (Classify(line.text, name, raw)) {
        case Kind::Section:
            inSection = SameName(name, section);
            break;
        case Kind::Entry:
            if (inSection && SameName(name, key)) {
                value = Unquote(raw);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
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
    std::string content;
    bool existed = files::ReadWholeFile(path, content);
    if (!existed && files::FileExists(path))
        return false; // there, but unreadable: never replace what we could not read
    bool bom = content.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::vector<Line> lines = SplitLines(content);

    // The file's own line ending, for the lines we add.
    std::string eol = "\n";
    for (const Line& l : lines)
        if (!l.ending.empty()) {
            eol = l.ending;
            break;
        }

    // A value is one line: a line break (a model name taken from a foreign
    // image may hold one) would start new entries or sections in the file.
    const std::string entry = key + "=" + value.substr(0, value.find_first_of("\r\n"));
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

    std::string out = bom ? "\xEF\xBB\xBF" : "";
    for (const Line& l : lines)
        out += l.text + l.ending;
    if (files::WriteFileAtomically(path, out.data(), out.size()))
        return true;

    // The folder may refuse new files while the file itself is writable:
    // then the file is rewritten in place. Any other failure (a full disk)
    // would fail in place too, half-way through the old content.
    if (access(files::FolderOf(path).c_str(), W_OK) == 0)
        return false;
    std::FILE* f = std::fopen(path.c_str(), existed ? "r+b" : "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (ok && existed) {
        // Shorter content than before: cut the rest.
        ok = std::fflush(f) == 0 && ftruncate(fileno(f), static_cast<off_t>(out.size())) == 0;
    }
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
