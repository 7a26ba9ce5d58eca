#pragma once

#include <string>
#include <vector>

// Separated text as spreadsheets and other radio programs write it: an
// optional UTF-8 byte-order mark, LF or CRLF line ends, fields in double
// quotes that may hold separators, line breaks and doubled quotes. Files are
// comma separated; European spreadsheets write semicolons, and cells copied
// from a spreadsheet come as tab-separated text.
namespace csv {

// One record of the file. line is where it begins (from 1); a record whose
// quoting is broken after its closing quote has the fault in error.
struct Record {
    int line = 0;
    std::vector<std::string> fields;
    std::string error;
};

// Splits text into records at separator; blank lines are no records. Answers
// false with the reason (naming the line) when a quoted field is never closed:
// the rest of the file cannot be told apart then.
bool Parse(const std::string& text, std::vector<Record>& records, std::string& error,
           char separator = ',');

// The first line that is not blank (after a byte-order mark) split at
// separator, and the line it is on; false when the text has no such line or its
// quoting is broken within the line.
bool FirstRecord(const std::string& text, char separator, Record& record);

// A field as written: quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text);
// Fields joined with commas, ended with a line feed.
std::string Line(const std::vector<std::string>& fields);

} // namespace csv
