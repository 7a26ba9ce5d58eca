/*
 * Turns a line-based template text into a dialog header and a list of controls. Parse cuts the
 * text at newlines and hands each line to Tokenize. It reads numbers through ReadInt, each field
 * with its own bounds, and control kinds through KindFromName over the kKinds table. A line that
 * fails any check is counted in m_nSkipped and dropped without touching the other lines. Find and
 * HasFlag then answer lookups over the parsed controls.
 */
#include "core/settings/DialogTemplate.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct KindName {
    ControlKind kind;
    const char* name;
};

// KindName and KindFromName both search this table, so a kind without a row here can be neither
// named nor read.
const KindName kKinds[] = {
    {ControlKind::Group, "group"},     {ControlKind::Label, "label"},
    {ControlKind::Button, "button"},   {ControlKind::Check, "check"},
    {ControlKind::Radio, "radio"},     {ControlKind::Combo, "combo"},
    {ControlKind::List, "list"},       {ControlKind::Edit, "edit"},
    {ControlKind::Grid, "grid"},       {ControlKind::Progress, "progress"},
    {ControlKind::HScroll, "hscroll"}, {ControlKind::Spin, "spin"},
    {ControlKind::Icon, "icon"},
};

// Positions and sizes beyond this are taken for typing errors.
constexpr long kMaxUnits = 4096;

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line at blanks; a double-quoted token may hold blanks and the
// escapes \" \\ \t. Answers false for an unterminated quote.
bool Tokenize(const std::string& line, std::vector<Token>& tokens) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        // A carriage return counts as a blank, so the lines of a CRLF file lose their trailing \r.
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= n)
            break;
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Any other escaped character stands for itself. A backslash at the very end of
                // the line is kept, but the quote is then unclosed and the line is refused.
                if (c == '\\' && i < n) {
                    char e = line[i++];
                    c = e == 't' ? '\t' : e;
                }
                token.text.push_back(c);
            }
            if (!closed)
                return false;
        } else {
            // An unquoted token ends only at a blank, so ab"cd stays one token. A closing quote
            // does end a quoted token, so "ab"cd gives two tokens.
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                token.text.push_back(line[i++]);
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Quoted tokens are refused even when they hold digits. The whole text must be one base-10 number
// from lo to hi, so "12x" fails because end stops at the x.
bool ReadInt(const Token& token, long lo, long hi, int& value) {
    if (token.quoted || token.text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(token.text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

bool DialogControl::HasFlag(const char* flag) const {
    for (const std::string& f : flags)
        if (f == flag)
            return true;
    return false;
}

const char* CDialogTemplate::KindName(ControlKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "";
}

bool CDialogTemplate::KindFromName(const std::string& name, ControlKind& kind) {
    for (const auto& k : kKinds) {
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

bool CDialogTemplate::Parse(const std::string& text) {
    m_nId = m_nWidth = m_nHeight = 0;
    m_strCaption.clear();
    m_controls.clear();
    m_nSkipped = 0;
    bool haveHeader = false;

    std::size_t start = 0;
    // The <= lets the text after the last newline be read. A text that ends in a newline yields
    // one final empty line, which is ignored. An empty text gives a single empty line and a false
    // answer.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;

        std::vector<Token> tokens;
        if (!Tokenize(line, tokens)) {
            ++m_nSkipped;
            continue;
        }
        // An unquoted token always holds at least one character, so text[0] is in range. A quoted
        // "#" does not start a comment.
        if (tokens.empty() || (!tokens[0].quoted && tokens[0].text[0] == '#'))
            continue;

        if (!tokens[0].quoted && tokens[0].text == "dialog") {
            int id = 0, w = 0, h = 0;
            // A second dialog line is counted as skipped and leaves the first header in place.
            if (haveHeader || tokens.size() != 5 || !ReadInt(tokens[1], 1, 65535, id) ||
                !ReadInt(tokens[2], 1, kMaxUnits, w) || !ReadInt(tokens[3], 1, kMaxUnits, h) ||
                !tokens[4].quoted) {
                ++m_nSkipped;
                continue;
            }
            m_nId = id;
            m_nWidth = w;
            m_nHeight = h;
            m_strCaption = tokens[4].text;
            haveHeader = true;
            continue;
        }

        DialogControl control;
        // Control lines are accepted before the header as well. An id of -1 marks a control
        // without an id of its own.
        if (tokens.size() < 7 || !ReadInt(tokens[0], -1, 65535, control.id) || tokens[1].quoted ||
            !KindFromName(tokens[1].text, control.kind) ||
            !ReadInt(tokens[2], 0, kMaxUnits, control.x) ||
            !ReadInt(tokens[3], 0, kMaxUnits, control.y) ||
            !ReadInt(tokens[4], 0, kMaxUnits, control.width) ||
            !ReadInt(tokens[5], 0, kMaxUnits, control.height) || !tokens[6].quoted) {
            ++m_nSkipped;
            continue;
        }
        control.caption = tokens[6].text;
        bool flagsOk = true;
        // Flags are kept as written and are not checked against any list. A single quoted token
        // among them refuses the whole line.
        for (std::size_t i = 7; i < tokens.size(); ++i) {
            if (tokens[i].quoted) {
                flagsOk = false;
                break;
            }
            control.flags.push_back(tokens[i].text);
        }
        if (!flagsOk) {
            ++m_nSkipped;
            continue;
        }
        m_controls.push_back(std::move(control));
    }
    return haveHeader;
}

const DialogControl* CDialogTemplate::Find(int id) const {
    // Controls with id -1 are therefore never found. With duplicate ids, the first one in file
    // order wins.
    if (id < 0)
        return nullptr;
    for (const DialogControl& c : m_controls)
        if (c.id == id)
            return &c;
    return nullptr;
}
