#include "core/settings/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* format;
    long value;
    const char* expected;
};

class NumberFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatTest, FillsTheOneNumberAndNothingElse) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatWithNumber(c.format, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, NumberFormatTest,
    ::testing::Values(FormatCase{"Reading failed at address 0x%04X.", 0x0130,
                                 "Reading failed at address 0x0130."},
                      FormatCase{"Reading... %d%%", 45, "Reading... 45%"},
                      FormatCase{"%3d|%-3d|", 7, "  7|%-3d|"}, // a second conversion stays text
                      FormatCase{"at %x", 0x1FF0, "at 1ff0"},
                      FormatCase{"%ld blocks", 512, "512 blocks"}, // a length modifier is accepted
                      FormatCase{"%s and %n", 5, "%s and %n"},     // never read or written through
                      FormatCase{"%s then %d", 5, "%s then 5"},
                      FormatCase{"%999999999d", 1, "%999999999d"}, // absurd width refused
                      FormatCase{"no number", 3, "no number"},
                      FormatCase{"trailing %", 3, "trailing %"}, FormatCase{"", 3, ""}));

// A NUL byte inside the text is no part of a conversion: the text is shown as
// it stands instead of handing snprintf the incomplete format "%".
TEST(NumberFormat, ANulAfterThePercentSignIsText) {
    const std::string format("a%\0d b", 6);
    EXPECT_EQ(FormatWithNumber(format, 5), format);
    const std::string flagged("%-\0d", 4);
    EXPECT_EQ(FormatWithNumber(flagged, 5), flagged);
    EXPECT_EQ(FormatWithNumber(std::string("%d\0", 3), 5), std::string("5\0", 2));
}

} // namespace
