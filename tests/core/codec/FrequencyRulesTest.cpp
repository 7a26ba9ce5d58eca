#include "core/codec/FrequencyRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct NormaliseCase {
    const char* typed;
    const char* text;
    std::uint32_t bcd;
    std::uint8_t raster;
};

// Bands of the VHF and UHF range: 136..174 and 400..470 MHz.
const NormaliseCase kCases[] = {
    {"200", "174.00000", 0x17400000u, freqrules::kRaster5k},   // between the bands
    {"100", "136.00000", 0x13600000u, freqrules::kRaster5k},   // below lower 1
    {"480", "470.00000", 0x47000000u, freqrules::kRaster5k},   // above upper 2
    {"470", "470.00000", 0x47000000u, freqrules::kRaster5k},   // at upper 2
    {"174.5", "174.00000", 0x17400000u, freqrules::kRaster5k}, // just above upper 1
    {"399.99999", "174.00000", 0x17400000u, freqrules::kRaster5k},
    {"400", "400.00000", 0x40000000u, freqrules::kRaster5k},
    {"145.1234", "145.11875", 0x14511875u, freqrules::kRaster6k25}, // down to 6.25 kHz
    {"145.125", "145.12500", 0x14512500u, freqrules::kRaster5k},    // on the 5 kHz raster
    {"446.00625", "446.00625", 0x44600625u, freqrules::kRaster6k25},
    {"136.00624", "136.00000", 0x13600000u, freqrules::kRaster6k25}, // rounded down, not up
    {"145.000004", "145.00000", 0x14500000u, freqrules::kRaster5k}, // below half a 10 Hz unit drops
};

TEST(FrequencyRules, NormaliseLimitsToBothBandsAndRasters) {
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    for (const NormaliseCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        const freqrules::Frequency f = freqrules::Normalise(c.typed, bands);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.bcd, c.bcd);
        EXPECT_EQ(f.raster, c.raster);
    }
}

TEST(FrequencyRules, EmptyFieldIsNoFrequencyUnlessEmptyIsRefused) {
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    const freqrules::Frequency empty = freqrules::Normalise("", bands);
    EXPECT_EQ(empty.bcd, 0xFFFFFFFFu);
    EXPECT_EQ(empty.raster, freqrules::kRasterEmpty);
    EXPECT_EQ(empty.text, "");

    const freqrules::Frequency zero = freqrules::Normalise("", bands, false);
    EXPECT_EQ(zero.text, "136.00000");
    EXPECT_EQ(zero.bcd, 0x13600000u);
}

TEST(FrequencyRules, SingleBandWithFractionalUpperLimitKeepsItsLastUnit) {
    // The frequency step field: 0 to 69.995 MHz. 69.995 is not exact in binary.
    const freqrules::Bands bands = freqrules::RangeFromMhz(0.0, 69.995);
    EXPECT_EQ(bands.hi1, 6999500u);
    EXPECT_EQ(bands.hi2, 6999500u);
    const freqrules::Frequency f = freqrules::Normalise("70", bands);
    EXPECT_EQ(f.text, "69.99500");
    EXPECT_EQ(f.raster, freqrules::kRaster5k);
    EXPECT_EQ(freqrules::Normalise("0.00625", bands).text, "0.00625");
}

TEST(FrequencyRules, FromBcdRastersWithoutLimiting) {
    struct {
        std::uint32_t bcd;
        const char* text;
        std::uint32_t value;
        std::uint8_t raster;
    } const cases[] = {
        {0x44600625u, "446.00625", 0x44600625u, freqrules::kRaster6k25},
        {0x14512340u, "145.11875", 0x14511875u, freqrules::kRaster6k25}, // off both rasters
        {0x50000000u, "500.00000", 0x50000000u, freqrules::kRaster5k},   // outside every band
        {0x00000000u, "0.00000", 0x00000000u, freqrules::kRaster5k},
        {0xFFFFFFFFu, "", 0xFFFFFFFFu, freqrules::kRasterEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const freqrules::Frequency f = freqrules::FromBcd(c.bcd);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.bcd, c.value);
        EXPECT_EQ(f.raster, c.raster);
    }
}

} // namespace

namespace {

TEST(FrequencyRules, ATypedFrequencyHasDigitsAndAtMostOneDecimalPoint) {
    for (const char* good : {"146.525", "146", "146.", ".5", ""})
        EXPECT_TRUE(freqrules::IsFrequencyText(good, '.')) << good;
    for (const char* bad : {"146.52.5", "1.4.6", "..", "146,5", "146.5a", "-1"})
        EXPECT_FALSE(freqrules::IsFrequencyText(bad, '.')) << bad;
    EXPECT_TRUE(freqrules::IsFrequencyText("146,525", ','));
    EXPECT_FALSE(freqrules::IsFrequencyText("146,52,5", ','));
}

// Limits beyond what the image holds never reach a stored code above
// 999.99999 MHz: the text and the code agree.
TEST(FrequencyRules, LimitsAboveWhatTheImageHoldsAreCutToIt) {
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 50000);
    EXPECT_EQ(bands.hi2, 99999999u);
    const freqrules::Frequency f = freqrules::Normalise("45000", bands);
    EXPECT_EQ(f.bcd, 0x99999375u);
    EXPECT_EQ(f.text, "999.99375");
}

} // namespace
