/*
 * Tests the CSV reader and writer. Parse splits text into records, each with its fields, the line
 * it starts on and an error of its own. FirstRecord returns the first record that has text, split
 * by a given separator. Line and Field quote fields so that Parse reads them back unchanged. The
 * cases cover quoting, both kinds of line end, the byte order mark, blank lines, unclosed quotes
 * and random text.
 */
#include "core/exchange/CsvReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

TEST(CsvReaderTest, ReadsQuotesLineEndsAndTheByteOrderMark) {
    // The byte order mark is skipped, the quoted "\r\n" stays inside its field, and the blank line
    // gives no record. The last row has no line end and still counts.
    const std::string text = "\xEF\xBB\xBF"
                             "a,b,c\r\n"
                             "\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n"
                             "\n"
                             "1,,3\n"
                             "last,row,without end";
    std::vector<csv::Record> records;
    std::string error;
    ASSERT_TRUE(csv::Parse(text, records, error)) << error;
    // Six lines of text give four records: the quoted line break joins two lines into one record,
    // and the blank line is dropped.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].fields, (Fields{"a", "b", "c"}));
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[1].fields, (Fields{"x, y", "say \"hi\"", "two\r\nlines"}));
    EXPECT_EQ(records[1].line, 2);
    // The quoted line break counts: the blank line is line 4, the next record line 5.
    EXPECT_EQ(records[2].fields, (Fields{"1", "", "3"}));
    EXPECT_EQ(records[2].line, 5);
    EXPECT_EQ(records[3].fields, (Fields{"last", "row", "without end"}));
    // A missing final line end is not an error for that record.
    EXPECT_TRUE(records[3].error.empty());
}

TEST(CsvReaderTest, BrokenQuotingNamesTheLine) {
    std::vector<csv::Record> records;
    std::string error;
    EXPECT_FALSE(csv::Parse("a,b\n1,2\n3,\"never closed\n4,5\n", records, error));
    EXPECT_EQ(error, "line 3: a quoted field is not closed");
    EXPECT_TRUE(records.empty());

    // Text after a closing quote spoils that record only.
    ASSERT_TRUE(csv::Parse("a,b\n\"x\"y,2\n3,4\n", records, error));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(records[1].error.empty());
    EXPECT_EQ(records[1].line, 2);
    EXPECT_TRUE(records[2].error.empty());
}

// Semicolons and tabs split as commas do; the other two are plain text then.
TEST(CsvReaderTest, SemicolonsAndTabsSeparateAsCommasDo) {
    // Each case holds the same rows written with one separator, with a quoted "b;c" and a tab
    // inside the third field.
    const struct {
        char separator;
        const char* text;
    } cases[] = {
        {',', "a,\"b;c\",d\te\n1,2,3\n"},
        {';', "a;\"b;c\";d\te\n1;2;3\n"},
        {'\t', "a\t\"b;c\"\td\te\n1\t2\t3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.separator));
        std::vector<csv::Record> records;
        std::string error;
        ASSERT_TRUE(csv::Parse(c.text, records, error, c.separator)) << error;
        ASSERT_EQ(records.size(), 2u);
        // Only the tab separator splits "d\te" into two fields. The quoted "b;c" stays whole, even
        // when ';' is the separator.
        EXPECT_EQ(records[0].fields, c.separator == '\t' ? (Fields{"a", "b;c", "d", "e"})
                                                         : (Fields{"a", "b;c", "d\te"}));
        EXPECT_EQ(records[1].fields, (Fields{"1", "2", "3"}));
        EXPECT_TRUE(records[0].error.empty());
    }
}

TEST(CsvReaderTest, FirstRecordIsTheFirstLineWithText) {
    csv::Record record;
    ASSERT_TRUE(csv::FirstRecord("\xEF\xBB\xBF\r\n\nName;Frequency\r\nA;1\n", ';', record));
    EXPECT_EQ(record.line, 3);
    EXPECT_EQ(record.fields, (Fields{"Name", "Frequency"}));
    // With ',' as the separator, the semicolon is plain text and the whole line is one field.
    ASSERT_TRUE(csv::FirstRecord("Name;Frequency\n", ',', record));
    EXPECT_EQ(record.fields, (Fields{"Name;Frequency"}));
    // Empty text, text with only line ends, and a first record whose quote never closes all answer
    // false.
    EXPECT_FALSE(csv::FirstRecord("", ',', record));
    EXPECT_FALSE(csv::FirstRecord("\n\r\n", ',', record));
    EXPECT_FALSE(csv::FirstRecord("\"open,Frequency\nx\"\n", ',', record));
}

TEST(CsvReaderTest, WrittenFieldsReadBackAsThemselves) {
    // Each field needs different handling: a comma, quotes, a line break, an empty field, and
    // spaces at both ends.
    const Fields fields{"plain", "with, comma", "with \"quote\"", "line\nbreak", "", " space "};
    std::vector<csv::Record> records;
    std::string error;
    // Each Line output ends its record, so two of them joined together parse as exactly two
    // records.
    ASSERT_TRUE(csv::Parse(csv::Line(fields) + csv::Line(fields), records, error));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, fields);
    EXPECT_EQ(records[1].fields, fields);
    // Field leaves plain text as it is and quotes only a field that holds a separator.
    EXPECT_EQ(csv::Field("plain"), "plain");
    EXPECT_EQ(csv::Field("a,b"), "\"a,b\"");
}

// Whatever bytes a file holds, the reader answers without reading outside
// them, and written fields always come back as they were.
TEST(CsvReaderTest, AnyTextIsReadSafely) {
    // The alphabet mixes commas, quotes, both line-end bytes, a space, plain characters and the
    // byte order mark bytes, so random text reaches every reader state. Seed 7 makes each run the
    // same.
    const std::string alphabet = ",\"\r\n a1.\xEF\xBB\xBF";
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Each text is 0 to 39 characters long.
        for (int n = static_cast<int>(random() % 40); n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        std::vector<csv::Record> records;
        std::string error;
        if (!csv::Parse(text, records, error)) {
            // The only failure allowed is an unclosed quote.
            EXPECT_NE(error.find("is not closed"), std::string::npos) << error;
            continue;
        }
        int line = 0;
        for (const csv::Record& r : records) {
            // Record line numbers must rise strictly.
            EXPECT_GT(r.line, line);
            line = r.line;
            if (!r.error.empty())
                continue;
            // After a first line, as a writer puts its header there.
            std::vector<csv::Record> again;
            // The written record must come back as the second of exactly two records.
            ASSERT_TRUE(csv::Parse("h\n" + csv::Line(r.fields), again, error));
            ASSERT_EQ(again.size(), 2u);
            EXPECT_EQ(again[1].fields, r.fields);
        }
    }
}

} // namespace
