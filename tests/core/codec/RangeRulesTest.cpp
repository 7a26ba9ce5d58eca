/*
 * Checks the rangerules functions that keep typed numbers inside limits. LimitBandLimit holds a
 * typed band limit inside the bands of a frequency range. NormaliseNumeric cuts a field's text to
 * its step and range when focus is lost. SpinNumeric steps the shown value up or down. Each test
 * walks a table of cases, and SCOPED_TRACE names the failing one.
 */
#include "core/codec/RangeRules.h"
#include "core/settings/ItemList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expectations hold range 0 to 136..174 and range 1 to 400..470. Range 2 sends a value between
// the bands to 174 until it reaches 400, so "399" gives 174 and "400" gives 400.
TEST(RangeRules, BandLimitIsKeptInsideTheBandsOfTheRange) {
    struct {
        int range;
        const char* typed;
        int expected;
    } const cases[] = {
        {0, "100", 136},  {0, "150", 150},         {0, "200", 174}, {0, "450", 174},
        {1, "300", 400},  {1, "450", 450},         {1, "480", 470}, {1, "150", 400},
        {2, "300", 174},  {2, "480", 470},         {2, "100", 136}, {2, "175", 174},
        {2, "399", 174},  {2, "400", 400},         {2, "174", 174}, {2, "136", 136},
        {2, "", 136},                              // no digits read as 0
        {7, "300", 174},                           // any other range index behaves like both bands
        {-1, "480", 470}, {2, "99999999999", 470}, // too many digits saturate instead of wrapping
                                                   // round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.range) + " '" + c.typed + "'");
        EXPECT_EQ(rangerules::LimitBandLimit(c.typed, c.range), c.expected);
    }
}

// Read as first 10, step 5, last 100, divisor 1, as the test names and the spin trace's step and
// divisor fields show.
const RangeSpec kTenToHundredBy5{10, 5, 100, 1, 0, 1, 0};
// All fields zero, which NormaliseNumeric and SpinNumeric must treat as no rule at all.
const RangeSpec kUnfilled{0, 0, 0, 0, 0, 0, 0};

// Values are cut down to the step: "23" gives "20", while "25" stays. Results below first rise to
// 10, and results above last fall to 100, even when the digits overflow.
TEST(RangeRules, FocusLossCutsToTheStepAndKeepsInsideFirstAndLast) {
    struct {
        const char* typed;
        const char* expected;
    } const cases[] = {
        {"23", "20"},   {"25", "25"},   {"7", "10"}, {"12", "10"},
        {"250", "100"}, {"100", "100"}, {"0", "10"}, {"99999999999", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string out;
        EXPECT_TRUE(rangerules::NormaliseNumeric(c.typed, kTenToHundredBy5, out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(RangeRules, FocusLossLeavesTextWithoutNumberOrUnfilledSpecAsTyped) {
    struct {
        const char* typed;
        const RangeSpec* rangeSpec;
    } const cases[] = {{"", &kTenToHundredBy5}, {"abc", &kTenToHundredBy5}, {"23", &kUnfilled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Filled with other text first, so the check proves that out is set to the typed text even
        // when the call returns false.
        std::string out = "unchanged?";
        EXPECT_FALSE(rangerules::NormaliseNumeric(c.typed, *c.rangeSpec, out));
        EXPECT_EQ(out, c.typed);
    }
}

struct SpinCase {
    RangeSpec rangeSpec;
    const char* shown;
    bool up;
    const char* expected;
};

// In offRaster, "3" spinning up gives "5", so the raster counts from zero rather than from first.
// With divisor 10, "3" is raw 30, and up gives raw 40, shown "4". In fineTenths and halfTenths the
// raw step is finer than one shown unit, yet each spin still moves the shown value by one.
TEST(RangeRules, SpinStepsAndStopsAtTheEnds) {
    const RangeSpec by5{0, 5, 100, 1, 0, 1, 0};
    const RangeSpec offRaster{3, 5, 99, 1, 0, 1, 0};
    const RangeSpec tenths{0, 10, 100, 10, 0, 1, 0};    // shows 0..10, raw 0..100
    const RangeSpec fineTenths{0, 1, 100, 10, 0, 1, 0}; // raw step finer than shown unit
    const RangeSpec halfTenths{0, 5, 100, 10, 0, 1, 0};
    const SpinCase cases[] = {
        // divisor 1: spin and focus-loss rule agree
        {by5, "20", true, "25"},
        {by5, "20", false, "15"},
        {by5, "23", true, "25"}, // cut to the raster first
        {by5, "23", false, "15"},
        {by5, "100", true, "100"}, // stops at last
        {by5, "0", false, "0"},    // stops at first
        {by5, "95", true, "100"},
        {by5, "5", false, "0"},
        {by5, "150", true, "100"}, // above last
        {by5, "150", false, "100"},
        {by5, "", true, "0"}, // emptied field
        {by5, "", false, "100"},
        {offRaster, "3", true, "5"}, // a first off the raster does not hold the spin
        {offRaster, "1", true, "3"},
        {offRaster, "95", true, "99"}, // a step past last stops on it
        {offRaster, "99", true, "99"},
        {offRaster, "5", false, "3"}, // a step past first stops on it
        {offRaster, "3", false, "3"},
        {offRaster, "1", false, "3"}, // below first
        // divisor 10: the field shows raw / 10
        {tenths, "3", true, "4"},
        {tenths, "3", false, "2"},
        {tenths, "10", true, "10"},
        {tenths, "0", false, "0"},
        {fineTenths, "3", true, "4"},
        {fineTenths, "3", false, "2"},
        {halfTenths, "5", true, "6"},
        {halfTenths, "10", true, "10"},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.shown + (c.up ? "' up" : "' down") + " step " +
                     std::to_string(c.rangeSpec.step) + " divisor " +
                     std::to_string(c.rangeSpec.divisor));
        EXPECT_EQ(rangerules::SpinNumeric(c.shown, c.rangeSpec, c.up), c.expected);
    }
}

// A divisor of zero also counts as unfilled, and the text comes back as given.
TEST(RangeRules, SpinWithUnfilledSpecLeavesTheText) {
    const RangeSpec noDivisor{0, 5, 100, 0, 0, 1, 0};
    for (const RangeSpec* rangeSpec : {&kUnfilled, &noDivisor}) {
        EXPECT_EQ(rangerules::SpinNumeric("42", *rangeSpec, true), "42");
        EXPECT_EQ(rangerules::SpinNumeric("42", *rangeSpec, false), "42");
        EXPECT_EQ(rangerules::SpinNumeric("", *rangeSpec, true), "");
    }
}

} // namespace
