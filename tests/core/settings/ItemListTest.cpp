/*
 * Tests the itemlist functions that read semicolon-separated item lists. An item is either a keyed
 * item "value.text" or a range item of seven colon-separated numbers. BoxEntries expands a list
 * into text/value entries for a box, ValueToText and TextToValue convert a single stored value in
 * each direction, and SplitPlain cuts plain items at a comma. The cases cover decimals, divisors,
 * malformed items, capping and overflow of huge ranges, and a locale with a decimal comma.
 */
#include "core/settings/ItemList.h"

#include "TestSupport.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// Keeps only the display texts, so a result can be compared with a vector literal.
std::vector<std::string> Texts(const std::vector<ListEntry>& entries) {
    std::vector<std::string> t;
    for (const ListEntry& e : entries)
        t.push_back(e.text);
    return t;
}

// Keeps only the stored values, in box order.
std::vector<int> Values(const std::vector<ListEntry>& entries) {
    std::vector<int> v;
    for (const ListEntry& e : entries)
        v.push_back(e.value);
    return v;
}

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

TEST(ItemList, KeyedItemsFillBoxWithTheirValues) {
    auto entries = itemlist::BoxEntries("1.LOW;2.HIGH", false);
    EXPECT_EQ(Texts(entries), (Strings{"LOW", "HIGH"}));
    EXPECT_EQ(Values(entries), (Ints{1, 2}));
    // A list without a semicolon is one item; the display text may hold full stops.
    entries = itemlist::BoxEntries("5.0.5", false);
    EXPECT_EQ(Texts(entries), (Strings{"0.5"}));
    EXPECT_EQ(Values(entries), (Ints{5}));
    EXPECT_EQ(itemlist::ValueToText("5.0.5", 5), "0.5");
    EXPECT_EQ(itemlist::TextToValue("5.0.5", "0.5"), 5);
}

TEST(ItemList, RangeWithDecimalsExpandsSeries) {
    // The range 0 to 100 in steps of 5 gives 21 numbers. Each is shown divided by 10 with one
    // decimal, and its value is its index, so 100 becomes "10.0" with value 20.
    auto entries = itemlist::BoxEntries("0:5:100:10:0:1:1", false);
    ASSERT_EQ(entries.size(), 21u);
    EXPECT_EQ(entries.front().text, "0.0");
    EXPECT_EQ(entries[1].text, "0.5");
    EXPECT_EQ(entries.back().text, "10.0");
    EXPECT_EQ(entries.back().value, 20);
    EXPECT_EQ(itemlist::ValueToText("0:5:100:10:0:1:1", 3), "1.5");
    EXPECT_EQ(itemlist::TextToValue("0:5:100:10:0:1:1", "1.5"), 3);
}

TEST(ItemList, RangeWithoutDecimalsAgreesWithBoxOnlyForDivisorOne) {
    const char* plain = "1:1:5:1:0:1:0";
    // The value counts steps from the first number: value 2 gives 1 + 2·1 = 3.
    EXPECT_EQ(Texts(itemlist::BoxEntries(plain, false)), (Strings{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(itemlist::ValueToText(plain, 2), "3");
    EXPECT_EQ(itemlist::TextToValue(plain, "3"), 2);

    // With a divisor the box shows r / divisor, the conversion prints r itself.
    const char* tens = "0:10:50:10:0:1:0";
    EXPECT_EQ(Texts(itemlist::BoxEntries(tens, false)), (Strings{"0", "1", "2", "3", "4", "5"}));
    // Value 1 gives 0 + 1·10 = 10. Without decimals the divisor is not applied, so the text is
    // "10" while the box shows "1".
    EXPECT_EQ(itemlist::ValueToText(tens, 1), "10");
    EXPECT_EQ(itemlist::TextToValue(tens, "10"), 1);
}

// A shared case for both directions. ValueToText must give text from value, and TextToValue must
// give value from text.
struct ConversionCase {
    const char* list;
    int value;
    const char* text;
};

class ItemListValueToText : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ItemListValueToText, GivesDisplayTextOrEmpty) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(itemlist::ValueToText(c.list, c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemListValueToText,
    ::testing::Values(ConversionCase{"0.OFF;1.ON", 1, "ON"},
                      ConversionCase{"0.OFF;1.ON", 2, ""},           // no item carries 2
                      ConversionCase{"1.A;1.B", 1, "A"},             // first match wins
                      ConversionCase{"5:5:50:1:10:2:0", 9, ""},      // below codeFirst
                      ConversionCase{"5:5:50:1:10:2:0", 10, "5"},    // codeFirst
                      ConversionCase{"5:5:50:1:10:2:0", 11, "7"},    // (11-10)*5/2+5, truncated
                      ConversionCase{"5:5:50:1:10:2:0", 28, "50"},   // top
                      ConversionCase{"5:5:50:1:10:2:0", 29, ""},     // above top
                      ConversionCase{"0.OFF;1:1:9:1:1:1:0", 4, "4"}, // keyed, then range
                      ConversionCase{"", 0, ""}));

class ItemListTextToValue : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ItemListTextToValue, GivesStoredValueOrMinusOne) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(itemlist::TextToValue(c.list, c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemListTextToValue,
    ::testing::Values(ConversionCase{"0.OFF;1.ON", 1, "ON"},
                      ConversionCase{"0.OFF;1.ON", -1, "on"},        // case-sensitive
                      ConversionCase{"0.OFF;1.ON", -1, ""},          // empty text: no match
                      ConversionCase{"0.OFF;1:1:9:1:1:1:0", 7, "7"}, // range after keyed
                      ConversionCase{"1:1:9:1:1:1:0", 20, "20"},     // no check of the range
                      ConversionCase{"1:1:9:1:1:1:0;0.X", 0, "X"},   // unreadable: walk goes on
                      // 0.53 is held in single precision as 52.99999 hundredths; the
                      // added thousandth brings it back to 53.
                      ConversionCase{"0:1:100:100:0:1:2", 53, "0.53"},
                      ConversionCase{"0:1:1000:1000:0:1:3", 251, "0.251"}));

TEST(ItemList, MalformedItemsAreSkipped) {
    // Each item but the last is rejected: too few fields, a non-numeric key, an empty key, a zero
    // step, a zero divisor, a zero sixth field, negative decimals, eight fields, and a non-numeric
    // field.
    const char* list = "1:2:3;A.B;.5;0:0:10:1:0:1:0;0:1:10:0:0:1:0;0:1:10:1:0:0:0;"
                       "0:1:2:1:0:1:-1;0:1:2:1:0:1:0:9;x:1:2:1:0:1:0;7.SEVEN";
    EXPECT_EQ(Texts(itemlist::BoxEntries(list, false)), (Strings{"SEVEN"}));
    EXPECT_EQ(itemlist::ValueToText(list, 7), "SEVEN");
    EXPECT_EQ(itemlist::ValueToText(list, 0), "");
    // "5" finds nothing, which shows that ".5" was not read as a keyed item with text "5".
    EXPECT_EQ(itemlist::TextToValue(list, "5"), -1);
}

TEST(ItemList, HugeRangesAreCappedAndDoNotOverflow) {
    // 0 to 2000000000 in steps of 1 would give about two billion entries, but BoxEntries stops at
    // kMaxRangeEntries.
    auto entries = itemlist::BoxEntries("0:1:2000000000:1:0:1:0", false);
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(itemlist::kMaxRangeEntries));
    const char* wide = "-2147483648:1:2147483647:1:-2147483648:2147483647:0";
    EXPECT_EQ(itemlist::ValueToText(wide, -2147483648), "-2147483648");
    // Going back from 2147483647 means 2147483647 minus -2147483648, which exceeds int, so the
    // result is -1 rather than a wrapped number.
    EXPECT_EQ(itemlist::TextToValue(wide, "2147483647"), -1); // result does not fit
}

TEST(ItemList, ListBoxTakesKeyedItemsOnly) {
    // A list box takes keyed items only, so the range item adds no entries.
    auto entries = itemlist::BoxEntries("1:1:3:1:0:1:0;4.FOUR", true);
    EXPECT_EQ(Texts(entries), (Strings{"FOUR"}));
}

TEST(ItemList, PlainItemsAreCutAtComma) {
    // Each item is cut at its first comma and keeps the text before it. An item without a comma,
    // like "Name", stays whole.
    EXPECT_EQ(itemlist::SplitPlain("No.,40;RX Freq,100;Name"), (Strings{"No.", "RX Freq", "Name"}));
    EXPECT_TRUE(itemlist::SplitPlain("").empty());
}

TEST(ItemList, CommaLocaleUsesCommaBothWays) {
    std::string locale = testsupport::CommaLocale();
    if (locale.empty())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // The results are taken while the comma locale is set and checked after LC_NUMERIC is
    // restored, so the expectations run under the saved locale.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, locale.c_str());
    const char* list = "0:5:100:10:0:1:1";
    auto entries = itemlist::BoxEntries(list, false);
    // This guard keeps a short result from indexing past its end, so a failure shows up as a
    // mismatch.
    std::string second = entries.size() > 1 ? entries[1].text : "";
    std::string toText = itemlist::ValueToText(list, 1);
    int toValue = itemlist::TextToValue(list, "0,5");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(second, "0,5");
    EXPECT_EQ(toText, "0,5");
    EXPECT_EQ(toValue, 1);
}

} // namespace
