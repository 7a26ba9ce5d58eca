/*
 * Checks the frequency, band-limit, character and name conversions between text and the packed
 * radio formats. Each test feeds a table of cases in one or both directions, and the locale test
 * switches LC_NUMERIC to a comma locale and back around the calls.
 */
#include "core/codec/FieldCodec.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

struct FrequencyCase {
    const char* text;
    std::uint32_t bcd;
};

// Eight BCD digits carry five decimals, so 145.123456 rounds to 145.12346. Empty text becomes all
// ones, and letters or a negative value become zero.
TEST(FieldCodecTest, FrequencyTextEncodesAsPackedBcd) {
    const FrequencyCase cases[] = {
        {"446.00625", 0x44600625u},
        {"", 0xFFFFFFFFu},
        {"136", 0x13600000u},
        {"145.125", 0x14512500u},
        {"0.00001", 0x00000001u},
        {"145.123456", 0x14512346u},
        {"abc", 0x00000000u},
        {"-5", 0x00000000u},
        // More than eight digits cannot be packed: cut to 999.99999 MHz.
        {"5000", 0x99999999u},
    };
    for (const FrequencyCase& c : cases)
        EXPECT_EQ(codec::FrequencyTextToBcd(c.text), c.bcd) << c.text;
}

// Decoding 0x4460062A stops at the A nibble. The seven digits 4460062 are still read with five
// decimals, which gives 44.60062.
TEST(FieldCodecTest, PackedBcdDecodesAsFrequencyText) {
    const FrequencyCase cases[] = {
        {"446.00625", 0x44600625u},
        {"", 0xFFFFFFFFu},
        {"136.00000", 0x13600000u},
        {"0.00000", 0x00000000u},
        // A nibble above 9 ends the number: 4460062 units.
        {"44.60062", 0x4460062Au},
    };
    for (const FrequencyCase& c : cases)
        EXPECT_EQ(codec::BcdToFrequencyText(c.bcd), c.text) << std::hex << c.bcd;
}

TEST(FieldCodecTest, FrequencyTextFollowsTheLocaleDecimalPoint) {
    std::string locale = testsupport::CommaLocale();
    if (locale.empty())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, locale.c_str());
    // Both directions use the comma while it is set, and the locale is put back before any check.
    std::uint32_t bcd = codec::FrequencyTextToBcd("446,00625");
    std::string text = codec::BcdToFrequencyText(0x44600625u);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(bcd, 0x44600625u);
    EXPECT_EQ(text, "446,00625");
}

// Four BCD digits hold megahertz and then tenths, so 400 is 0x4000. Reading back drops the tenths
// digit, so 0x1749 gives 174.
TEST(FieldCodecTest, BandLimitsAreBcdTenthsOfMegahertz) {
    const struct {
        int mhz;
        std::uint16_t limit;
    } cases[] = {{400, 0x4000}, {136, 0x1360}, {174, 0x1740}, {470, 0x4700}, {0, 0x0000}};
    for (const auto& c : cases) {
        EXPECT_EQ(codec::MhzToBandLimit(c.mhz), c.limit) << c.mhz;
        EXPECT_EQ(codec::BandLimitToMhz(c.limit), c.mhz) << c.mhz;
    }
    // The tenths digit is dropped when read.
    EXPECT_EQ(codec::BandLimitToMhz(0x4005), 400);
    EXPECT_EQ(codec::BandLimitToMhz(0x1749), 174);
}

TEST(FieldCodecTest, CharacterCodesCoverTheFortyOneCharacters) {
    const std::string chars = "0123456789_ ABCDEFGHIJKLMNOPQRSTUVWXYZ+*#";
    // Digits, '_', space and A–Z take codes 0–37. Code 38 is skipped, and + * # take 39–41.
    const std::vector<int> codes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                    14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 40, 41};
    ASSERT_EQ(chars.size(), codes.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(codec::CharToCode(chars[i]), codes[i]) << chars[i];
        EXPECT_EQ(codec::CodeToChar(static_cast<std::uint8_t>(codes[i])), chars[i]);
    }
    for (char c : std::string("abz-.,/\x80"))
        EXPECT_EQ(codec::CharToCode(c), 0xFF) << c;
    // Unassigned codes decode to '\0'.
    for (int code : {38, 42, 100, 0xFF})
        EXPECT_EQ(codec::CodeToChar(static_cast<std::uint8_t>(code)), '\0') << code;
}

// Each character is encoded at its own position. A character without a code leaves 0xFF there, and
// decoding stops at the first 0xFF, so "ch 1" reads back empty even though " 1" was stored. Text
// beyond six positions is cut off.
TEST(FieldCodecTest, NamesEncodePositionByPosition) {
    const struct {
        const char* text;
        std::vector<unsigned char> codes;
        const char* reads;
    } cases[] = {
        {"CH 1", {14, 19, 11, 1, 0xFF, 0xFF}, "CH 1"},
        // c and h have no code: their positions stay empty, the rest is stored.
        {"ch 1", {0xFF, 0xFF, 11, 1, 0xFF, 0xFF}, ""},
        {"ABCDEFGH", {12, 13, 14, 15, 16, 17}, "ABCDEF"},
        {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"A-B", {12, 0xFF, 13, 0xFF, 0xFF, 0xFF}, "A"},
    };
    for (const auto& c : cases) {
        unsigned char codes[6];
        codec::EncodeName(c.text, codes, 6);
        EXPECT_EQ(std::vector<unsigned char>(codes, codes + 6), c.codes) << c.text;
        EXPECT_EQ(codec::DecodeName(codes, 6), c.reads) << c.text;
    }
    // Code 38 has no character and ends the name like 0xFF.
    const unsigned char stored[6] = {12, 38, 13, 14, 15, 16};
    EXPECT_EQ(codec::DecodeName(stored, 6), "A");
}

} // namespace
