#pragma once

#include <string>

// The band limits of the VFO group are whole megahertz, kept inside the bands
// of the active frequency range (range index 0 VHF only, 1 UHF only, any other
// value both bands).
namespace bandlimit {

constexpr int kVhfLowMhz = 136;
constexpr int kVhfHighMhz = 174;
constexpr int kUhfLowMhz = 400;
constexpr int kUhfHighMhz = 470;

// Range 0: 136..174. Range 1: 400..470. Any other range: below 136 -> 136,
// 175..399 -> 174, above 470 -> 470.
int LimitToRange(int mhz, int freqRange);

// The text as typed, read as a decimal integer the way "%d" reads it (leading
// blanks and a sign allowed, no digits gives 0, too many digits saturate
// instead of overflowing).
int ReadMhz(const std::string& text);

// The field's rule on focus loss: the text read and limited.
int NormaliseText(const std::string& text, int freqRange);

} // namespace bandlimit
