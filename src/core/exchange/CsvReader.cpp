/*
 * Splits CSV text into records of fields, each tagged with the line it starts on, and writes
 * fields and lines back in the matching quoted form. Parse walks the text once. It handles quoted
 * fields with doubled quotes and embedded newlines, CRLF endings and a leading UTF-8 byte order
 * mark, and it drops blank lines. FirstRecord finds the first non-empty line and parses that line
 * alone. Field and Line quote a value only when it needs it.
 */
#include "core/exchange/CsvReader.h"

namespace csv {

namespace {

// Only an empty line yields a single empty field with no error; a line holding just a separator
// gives two fields and is kept.
bool IsBlank(const Record& record) {
    return record.fields.size() == 1 && record.fields[0].empty() && record.error.empty();
}

} // namespace

// An unclosed quote clears records and returns false, while text after a closing quote keeps the
// record and only sets its error. Newlines inside quoted fields advance line, so each record's
// line is where it begins.
bool Parse(const std::string& text, std::vector<Record>& records, std::string& error,
           char separator) {
    records.clear();
    std::size_t i = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        i = 3;
    int line = 1;
    const std::size_t n = text.size();
    while (i < n) {
        Record record;
        record.line = line;
        std::string field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            field.clear();
            if (i < n && text[i] == '"') {
                const int quoteLine = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    char c = text[i++];
                    if (c == '"') {
                        if (i < n && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    field += c;
                }
                if (!closed) {
                    error = "line " + std::to_string(quoteLine) + ": a quoted field is not closed";
                    records.clear();
                    return false;
                }
                // Only a separator or the line's end may follow the closing quote.
                while (i < n && text[i] != separator && text[i] != '\n' &&
                       !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
                    // Only the first such error is kept, and the stray characters join the field,
                    // so "ab"x gives the field abx.
                    if (record.error.empty())
                        record.error = "text after a closing quote";
                    field += text[i++];
                }
            } else {
                while (i < n && text[i] != separator && text[i] != '\n')
                    field += text[i++];
                // Only a carriage return just before the newline or the end of the text is
                // dropped, so "a\r\n" gives "a" and an inner '\r' stays.
                if (!field.empty() && field.back() == '\r' && (i >= n || text[i] == '\n'))
                    field.pop_back();
            }
            // This skips the CR of a CRLF after a quoted field, so the check below sees the '\n'.
            if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            record.fields.push_back(field);
            // When the text ends with "\n", the outer loop stops here without adding an empty
            // record.
            if (i >= n) {
                endOfRecord = true;
            } else if (text[i] == separator) {
                ++i;
            } else { // '\n'
                ++i;
                ++line;
                endOfRecord = true;
            }
        }
        if (!IsBlank(record))
            records.push_back(std::move(record));
    }
    return true;
}

bool FirstRecord(const std::string& text, char separator, Record& record) {
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 1;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(at, end - at);
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        if (!content.empty()) {
            std::vector<Record> records;
            std::string error;
            if (!Parse(content, records, error, separator) || records.empty())
                return false;
            record = records[0];
            // Parse counted from 1 within this single line, so the line number in the whole text
            // replaces it.
            record.line = line;
            return true;
        }
        at = end + 1;
        ++line;
    }
    return false;
}

std::string Field(const std::string& text) {
    // Each quote is doubled inside the quotes, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + Field(fields[i]);
    return line + "\n";
}

} // namespace csv
