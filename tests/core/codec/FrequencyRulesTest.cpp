/*
 * Tests the frequency rules. Normalise turns typed text into a frequency that is clamped to the
 * bands and put on a raster, and reports its text, BCD code, raster and the kind of correction
 * made. FromBcd reads a stored code and rasters it without clamping. BandsText names the bands,
 * and IsFrequencyText checks typed input. FollowRx decides where a channel's TX goes after its RX
 * is retuned. Most tests run a table of cases under SCOPED_TRACE, so a failing row names itself.
 * The last test checks FollowRx on 20000 random channels and uses Normalise to decide what the TX
 * column would accept.
 */
#include "core/codec/FrequencyRules.h"

#include <gtest/gtest.h>

#include "core/codec/FieldCodec.h"

#include <cstdint>
#include <random>
#include <string>

namespace {

using freqrules::Correction;

// One Normalise case: the text as typed, then the expected shown text, the BCD code (eight digits,
// so 0x14511875 reads as 145.11875 MHz), the raster the value lands on, and the correction
// reported.
struct NormaliseCase {
    const char* typed;
    const char* text;
    std::uint32_t bcd;
    std::uint8_t raster;
    Correction correction;
};

// Bands of the VHF and UHF range: 136..174 and 400..470 MHz. Between the
// bands the nearer limit is taken (287 MHz lies halfway and goes down).
const NormaliseCase kCases[] = {
    {"200", "174.00000", 0x17400000u, freqrules::kRaster5k, Correction::IntoBands},
    {"300.0125", "400.00000", 0x40000000u, freqrules::kRaster5k, Correction::IntoBands},
    {"287", "174.00000", 0x17400000u, freqrules::kRaster5k, Correction::IntoBands},
    {"287.00001", "400.00000", 0x40000000u, freqrules::kRaster5k, Correction::IntoBands},
    {"100", "136.00000", 0x13600000u, freqrules::kRaster5k, Correction::IntoBands},
    {"0", "136.00000", 0x13600000u, freqrules::kRaster5k, Correction::IntoBands},
    {"480", "470.00000", 0x47000000u, freqrules::kRaster5k, Correction::IntoBands},
    {"470", "470.00000", 0x47000000u, freqrules::kRaster5k, Correction::None}, // at upper 2
    {"174.5", "174.00000", 0x17400000u, freqrules::kRaster5k, Correction::IntoBands},
    {"399.99999", "400.00000", 0x40000000u, freqrules::kRaster5k, Correction::IntoBands},
    {"400", "400.00000", 0x40000000u, freqrules::kRaster5k, Correction::None},
    {"145.5031", "145.50000", 0x14550000u, freqrules::kRaster6k25, Correction::OntoRaster},
    {"145.1234", "145.11875", 0x14511875u, freqrules::kRaster6k25, Correction::OntoRaster},
    {"145.125", "145.12500", 0x14512500u, freqrules::kRaster5k, Correction::None},
    {"145.1", "145.10000", 0x14510000u, freqrules::kRaster5k, Correction::None},
    {"446.00625", "446.00625", 0x44600625u, freqrules::kRaster6k25, Correction::None},
    // rounded down, not up
    {"136.00624", "136.00000", 0x13600000u, freqrules::kRaster6k25, Correction::OntoRaster},
    // below half a 10 Hz unit drops, and is no correction worth a word
    {"145.000004", "145.00000", 0x14500000u, freqrules::kRaster5k, Correction::None},
};

// Every case runs against the same two bands, 136-174 and 400-470 MHz. A value exactly on a limit,
// such as 400 or 470, reports no correction. A value between the bands reports IntoBands even when
// it lands on a raster.
TEST(FrequencyRules, NormaliseLimitsToTheNearerBandAndOntoTheRasters) {
    // The limits are held as integers in 10 Hz units, as the 69.995 MHz test below shows
    // (6999500).
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    for (const NormaliseCase& c : kCases) {
        // Labels any failure with the typed text, so one bad row in the table can be found.
        SCOPED_TRACE(c.typed);
        const freqrules::Frequency f = freqrules::Normalise(c.typed, bands);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.bcd, c.bcd);
        EXPECT_EQ(f.raster, c.raster);
        EXPECT_EQ(f.correction, c.correction);
    }
}

// Two bands are joined with a comma. Trailing zeros of a limit are dropped, so 174.0 prints as 174
// while 136.5 and 69.995 keep their digits.
TEST(FrequencyRules, BandsAreNamedAsAUserReadsThem) {
    EXPECT_EQ(freqrules::BandsText(freqrules::BandsFromMhz(136, 174, 400, 470)),
              "136-174, 400-470 MHz");
    // When both bands are the same, the text names them once.
    EXPECT_EQ(freqrules::BandsText(freqrules::BandsFromMhz(400, 470, 400, 470)), "400-470 MHz");
    EXPECT_EQ(freqrules::BandsText(freqrules::RangeFromMhz(0.0, 69.995)), "0-69.995 MHz");
    EXPECT_EQ(freqrules::BandsText(freqrules::RangeFromMhz(136.5, 174.0)), "136.5-174 MHz");
}

// By default empty text means "no frequency". That is the all-F code 0xFFFFFFFF, which is not
// valid BCD, with kRasterEmpty and empty text.
TEST(FrequencyRules, EmptyFieldIsNoFrequencyUnlessEmptyIsRefused) {
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    const freqrules::Frequency empty = freqrules::Normalise("", bands);
    EXPECT_EQ(empty.bcd, 0xFFFFFFFFu);
    EXPECT_EQ(empty.raster, freqrules::kRasterEmpty);
    EXPECT_EQ(empty.text, "");

    // With the third argument false, an empty field is not accepted and becomes the lowest limit
    // of the bands.
    const freqrules::Frequency zero = freqrules::Normalise("", bands, false);
    EXPECT_EQ(zero.text, "136.00000");
    EXPECT_EQ(zero.bcd, 0x13600000u);
}

TEST(FrequencyRules, SingleBandWithFractionalUpperLimitKeepsItsLastUnit) {
    // The frequency step field: 0 to 69.995 MHz. 69.995 is not exact in binary.
    const freqrules::Bands bands = freqrules::RangeFromMhz(0.0, 69.995);
    // 69.995 as a double lies just below 69.995. Truncating 69.995 × 100000 would give 6999499 and
    // lose the last unit, so the conversion must round to get 6999500.
    EXPECT_EQ(bands.hi1, 6999500u);
    EXPECT_EQ(bands.hi2, 6999500u);
    // 70 MHz lies above the single band and is clamped down to its upper limit, 69.99500, on the 5
    // kHz raster.
    const freqrules::Frequency f = freqrules::Normalise("70", bands);
    EXPECT_EQ(f.text, "69.99500");
    EXPECT_EQ(f.raster, freqrules::kRaster5k);
    // A value inside the band and on the 6.25 kHz raster comes back as typed.
    EXPECT_EQ(freqrules::Normalise("0.00625", bands).text, "0.00625");
}

// FromBcd only rasters a stored code. 500 MHz stays even though it lies outside every band, and
// the off-raster 145.12340 comes down to 145.11875. The all-F code stays empty.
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
    // The value column is the code after rastering, which differs from the input only in the
    // off-raster row.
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

// Valid text is digits with at most one decimal separator, which is passed in. Empty text, a
// leading separator and a trailing separator all pass. A sign, a letter, the other separator or a
// second separator fails.
TEST(FrequencyRules, ATypedFrequencyHasDigitsAndAtMostOneDecimalPoint) {
    for (const char* good : {"146.525", "146", "146.", ".5", ""})
        EXPECT_TRUE(freqrules::IsFrequencyText(good, '.')) << good;
    for (const char* bad : {"146.52.5", "1.4.6", "..", "146,5", "146.5a", "-1"})
        EXPECT_FALSE(freqrules::IsFrequencyText(bad, '.')) << bad;
    // The separator is a parameter, so a comma works where the user's locale writes one.
    EXPECT_TRUE(freqrules::IsFrequencyText("146,525", ','));
    EXPECT_FALSE(freqrules::IsFrequencyText("146,52,5", ','));
}

// Limits beyond what the image holds never reach a stored code above
// 999.99999 MHz: the text and the code agree.
TEST(FrequencyRules, LimitsAboveWhatTheImageHoldsAreCutToIt) {
    // A 50000 MHz limit is cut to 99999999 units, 999.99999 MHz, which is the highest value eight
    // BCD digits can hold.
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 50000);
    EXPECT_EQ(bands.hi2, 99999999u);
    // 45000 is clamped to 99999999 units and then rounded down onto the 6.25 kHz raster. 99999999
    // / 625 gives 159999, and 159999 × 625 = 99999375, which is 999.99375 MHz.
    const freqrules::Frequency f = freqrules::Normalise("45000", bands);
    EXPECT_EQ(f.bcd, 0x99999375u);
    EXPECT_EQ(f.text, "999.99375");
}

} // namespace

namespace {

using freqrules::TxFollow;

// The code an empty frequency field holds, the same all-F value that Normalise gives for empty
// text.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Lets the case tables write "" for an empty field and a plain MHz text otherwise.
std::uint32_t Bcd(const char* mhz) {
    return *mhz ? codec::FrequencyTextToBcd(mhz) : kNone;
}

// A channel's RX retuned: where its TX goes (bands 136-174 and 400-470 MHz).
TEST(FrequencyRules, TxFollowsANewRx) {
    // Worked cases: 145.0/145.6 retuned to 146.0 keeps the +0.6 MHz split, giving 146.6. From
    // 173.0/173.6 to 174.0 the TX would land on 174.6, above the band, so the TX stays and 174.6
    // is reported as movedTx. From 470.0/136.0 to 136.0 the split of -334 MHz would go below 0, so
    // no moved TX exists at all.
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    const struct {
        const char* what;
        const char* rx;
        const char* tx;
        const char* newRx;
        const char* expectTx;
        TxFollow follow;
        // Checked only when the TX was kept. An empty text here means no frequency could be
        // computed.
        const char* movedTx; // where a kept TX would have gone
    } cases[] = {
        {"simplex", "144.075", "144.075", "145.1", "145.1", TxFollow::Simplex, ""},
        {"simplex to UHF", "144.075", "144.075", "440", "440", TxFollow::Simplex, ""},
        {"split keeps its offset", "145.0", "145.6", "146.0", "146.6", TxFollow::Offset, ""},
        {"split downwards", "439.0", "434.0", "441.00625", "436.00625", TxFollow::Offset, ""},
        {"split to the other band", "145.0", "145.6", "440.0", "440.6", TxFollow::Offset, ""},
        {"split at the band's edge", "173.0", "173.6", "173.4", "174.0", TxFollow::Offset, ""},
        {"split leaving the band", "173.0", "173.6", "174.0", "173.6", TxFollow::OutOfBands,
         "174.6"},
        {"split below 0 MHz", "470.0", "136.0", "136.0", "136.0", TxFollow::OutOfBands, ""},
        {"split off the rasters", "145.00625", "145.6", "145.005", "145.6", TxFollow::OffRaster,
         "145.59875"},
        {"receive-only", "145.0", "", "146.0", "", TxFollow::ReceiveOnly, ""},
        {"new channel", "", "", "146.0", "146.0", TxFollow::NewChannel, ""},
        {"new channel with a stale TX", "", "150.0", "146.0", "146.0", TxFollow::NewChannel, ""},
        {"RX as it was", "145.0", "145.6", "145.0", "145.6", TxFollow::Unchanged, ""},
        {"RX emptied", "145.0", "145.6", "", "145.6", TxFollow::Unchanged, ""},
    };
    // TxKept must be true exactly for the two kinds that leave the TX where it was: OutOfBands and
    // OffRaster.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const freqrules::TxAfterRx after =
            freqrules::FollowRx(Bcd(c.rx), Bcd(c.tx), Bcd(c.newRx), bands);
        EXPECT_EQ(after.follow, c.follow);
        EXPECT_EQ(after.tx, Bcd(c.expectTx));
        EXPECT_EQ(after.TxKept(),
                  c.follow == TxFollow::OutOfBands || c.follow == TxFollow::OffRaster);
        if (after.TxKept()) {
            EXPECT_EQ(after.movedTx, Bcd(c.movedTx));
        }
    }
}

// Over many retuned channels on the rasters: TX either stays, or becomes the
// new RX (simplex, new), or moves by exactly the RX's move to a frequency the
// TX column itself would store as typed.
TEST(FrequencyRules, TxNeverFollowsToAFrequencyTheTxColumnWouldNotTake) {
    // Property test over random channels. A retune either leaves the TX alone, or sets it to the
    // new RX, or shifts it by exactly the RX's shift to a value that Normalise accepts unchanged.
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    // A fixed seed makes every run see the same 20000 channels.
    std::mt19937 random(24);
    // One draw in eight is empty. One in eight lies on the 6.25 kHz raster from 136 up to
    // 160.99375 MHz (4000 steps of 625 units). The rest lie on the 5 kHz raster, across 100 MHz
    // from 130 or from 390 MHz, so many fall outside the bands.
    auto anyFrequency = [&]() -> std::uint32_t {
        switch (random() % 8) {
        case 0:
            return kNone;
        case 1:
            return codec::UnitsToBcd(13600000u + static_cast<std::uint32_t>(random() % 4000) * 625);
        default: {
            const std::uint32_t lo = random() % 2 ? 13000000u : 39000000u;
            return codec::UnitsToBcd(lo + static_cast<std::uint32_t>(random() % 20000) * 500);
        }
        }
    };
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t rx = anyFrequency();
        // One channel in three is simplex, so the simplex branch is hit often.
        const std::uint32_t tx = random() % 3 == 0 ? rx : anyFrequency();
        std::uint32_t newRx = anyFrequency();
        // An empty new RX leaves the TX unchanged; the table test above covers that case.
        if (newRx == kNone)
            continue;
        const freqrules::TxAfterRx after = freqrules::FollowRx(rx, tx, newRx, bands);
        SCOPED_TRACE(testing::Message() << std::hex << rx << " " << tx << " " << newRx);
        // A new channel, or a simplex channel whose RX moved, must take the new RX as its TX.
        if (rx == kNone || (tx == rx && newRx != rx)) {
            ASSERT_EQ(after.tx, newRx);
        } else if (after.tx != tx) {
            const std::uint32_t moved = codec::BcdToUnits(after.tx);
            ASSERT_EQ(static_cast<long long>(moved) - codec::BcdToUnits(tx),
                      static_cast<long long>(codec::BcdToUnits(newRx)) - codec::BcdToUnits(rx));
            // Typing the moved TX back in must give the same code with no correction, so the TX
            // lands only where the TX column would store it.
            const freqrules::Frequency typed =
                freqrules::Normalise(codec::BcdToFrequencyText(after.tx), bands);
            ASSERT_EQ(typed.bcd, after.tx);
            ASSERT_EQ(typed.correction, Correction::None);
        } else {
            // Otherwise the TX stayed, which is allowed only when the RX is unchanged, the TX was
            // kept, or the channel is receive-only.
            ASSERT_TRUE(after.follow == TxFollow::Unchanged || after.TxKept() ||
                        after.follow == TxFollow::ReceiveOnly);
        }
    }
}

} // namespace
