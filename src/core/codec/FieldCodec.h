#pragma once

#include <cstdint>
#include <string>

// Encodings of single fields: packed BCD frequencies, band limits, the
// character codes of names and ANI codes, and little-endian access.
namespace codec {

constexpr std::uint32_t kMaxFrequencyUnits = 99999999; // 999.99999 MHz in 10 Hz units
constexpr std::uint8_t kNoCharacter = 0xFF;

// Frequency in 10 Hz units to 8 packed BCD digits (446.00625 MHz, 44600625
// units, is 0x44600625). Units above kMaxFrequencyUnits are cut to it.
std::uint32_t UnitsToBcd(std::uint32_t units);
// The packed digits read as a decimal number; a nibble A to F ends the number.
std::uint32_t BcdToUnits(std::uint32_t bcd);

// Text in MHz (locale decimal point) to 10 Hz units, rounded half up. A text
// that is not a number reads as 0; a negative one as 0; a huge one is cut to
// kMaxFrequencyUnits.
std::uint32_t FrequencyTextToUnits(const std::string& text);
// 10 Hz units as MHz with five decimals ("%.5f", locale decimal point).
std::string UnitsToFrequencyText(std::uint32_t units);
// Empty text <-> 0xFFFFFFFF; otherwise the two conversions above.
std::uint32_t FrequencyTextToBcd(const std::string& text);
std::string BcdToFrequencyText(std::uint32_t bcd);

// Whole megahertz <-> band limit (4 BCD digits of 0.1 MHz: 400 <-> 0x4000).
std::uint16_t MhzToBandLimit(int mhz);
int BandLimitToMhz(std::uint16_t limit);

// Character codes: 0-9, '_', ' ', A-Z, '+', '*', '#'. No code gives 0xFF; a
// code without a character gives '\0'.
std::uint8_t CharToCode(char c);
char CodeToChar(std::uint8_t code);
// Up to 6 positions; stops at the first code without a character.
std::string DecodeName(const unsigned char* codes, int size);
// The first size characters of text, position by position; unused positions 0xFF.
void EncodeName(const std::string& text, unsigned char* codes, int size);

// Little-endian access.
std::uint16_t Get16(const unsigned char* p);
std::uint32_t Get32(const unsigned char* p);
void Put16(unsigned char* p, std::uint16_t v);
void Put32(unsigned char* p, std::uint32_t v);

} // namespace codec
