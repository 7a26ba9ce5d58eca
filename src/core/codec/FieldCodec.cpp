/*
 * Converts radio memory fields. Frequencies move between MHz text, units of 0.00001 MHz and packed
 * BCD, and band limits between whole MHz and BCD with a tenths digit of 0. Channel-name characters
 * map to and from their codes, and 16- and 32-bit values are read and written little-endian.
 * Frequency text always passes through units, so both directions share the rounding and the clamp
 * at kMaxFrequencyUnits.
 */
#include "core/codec/FieldCodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace codec {

std::uint32_t UnitsToBcd(std::uint32_t units) {
    if (units > kMaxFrequencyUnits)
        units = kMaxFrequencyUnits;
    std::uint32_t bcd = 0;
    // Eight nibbles, lowest decimal digit first: 14652500 gives 0x14652500.
    for (int shift = 0; shift < 32; shift += 4) {
        bcd |= (units % 10) << shift;
        units /= 10;
    }
    return bcd;
}

std::uint32_t BcdToUnits(std::uint32_t bcd) {
    // The hexadecimal text of the value read as a decimal number: the digits
    // from the highest non-zero nibble on, up to the first nibble above 9.
    std::uint32_t units = 0;
    bool started = false;
    for (int shift = 28; shift >= 0; shift -= 4) {
        std::uint32_t nibble = (bcd >> shift) & 0xF;
        // Leading zero nibbles are skipped, but the lowest nibble is always read, so 0 gives 0.
        // 0x12A4 stops at A and gives 12.
        if (!started && nibble == 0 && shift > 0)
            continue;
        started = true;
        if (nibble > 9)
            break;
        units = units * 10 + nibble;
    }
    return units;
}

std::uint32_t FrequencyTextToUnits(const std::string& text) {
    double mhz = std::strtod(text.c_str(), nullptr);
    if (!(mhz > 0.0))
        return 0; // not a number, zero, negative or NaN
    // Rounds half up to the nearest unit: "146.525" gives 14652500.
    double units = std::floor(mhz * 100000.0 + 0.5);
    if (units >= static_cast<double>(kMaxFrequencyUnits))
        return kMaxFrequencyUnits;
    return static_cast<std::uint32_t>(units);
}

std::string UnitsToFrequencyText(std::uint32_t units) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", units * 0.00001);
    return buf;
}

std::uint32_t FrequencyTextToBcd(const std::string& text) {
    if (text.empty())
        return 0xFFFFFFFFu;
    return UnitsToBcd(FrequencyTextToUnits(text));
}

std::string BcdToFrequencyText(std::uint32_t bcd) {
    if (bcd == 0xFFFFFFFFu)
        return std::string();
    return UnitsToFrequencyText(BcdToUnits(bcd));
}

std::uint16_t MhzToBandLimit(int mhz) {
    // Decimal digits read as hexadecimal digits, one digit to the left: the
    // tenths digit is 0. Only three digits fit beside it.
    if (mhz < 0)
        mhz = 0;
    std::uint16_t limit = 0;
    for (int shift = 4; shift < 16; shift += 4) {
        // 146 gives 0x1460. Only three digits are kept, so 1460 becomes 0x4600.
        limit = static_cast<std::uint16_t>(limit | ((mhz % 10) << shift));
        mhz /= 10;
    }
    return limit;
}

int BandLimitToMhz(std::uint16_t limit) {
    // 0x1460 reads as 1460 units, and dividing by 10 gives 146.
    return static_cast<int>(BcdToUnits(limit) / 10);
}

// The codes are: digits 0..9, '_' 10, ' ' 11, A..Z 12..37, '+' 39, '*' 40 and '#' 41. Anything
// else, lower case included, gives kNoCharacter.
std::uint8_t CharToCode(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<std::uint8_t>(12 + (c - 'A'));
    switch (c) {
    case '_':
        return 10;
    case ' ':
        return 11;
    case '+':
        return 39;
    case '*':
        return 40;
    case '#':
        return 41;
    default:
        return kNoCharacter;
    }
}

char CodeToChar(std::uint8_t code) {
    if (code <= 9)
        return static_cast<char>('0' + code);
    if (code >= 12 && code <= 37)
        return static_cast<char>('A' + (code - 12));
    switch (code) {
    case 10:
        return '_';
    case 11:
        return ' ';
    case 39:
        return '+';
    case 40:
        return '*';
    case 41:
        return '#';
    default:
        return '\0';
    }
}

std::string DecodeName(const unsigned char* codes, int size) {
    std::string text;
    for (int i = 0; i < size; ++i) {
        char c = CodeToChar(codes[i]);
        // Decoding stops at the first code without a character, so only the leading run is
        // returned.
        if (c == '\0')
            break;
        text += c;
    }
    return text;
}

void EncodeName(const std::string& text, unsigned char* codes, int size) {
    for (int i = 0; i < size; ++i)
        codes[i] = static_cast<std::size_t>(i) < text.size() ? CharToCode(text[i]) : kNoCharacter;
}

std::uint16_t Get16(const unsigned char* p) {
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const unsigned char* p) {
    // Each byte is widened to uint32 before shifting, so p[3] << 24 cannot reach the sign bit of
    // int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace codec
