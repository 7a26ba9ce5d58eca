#pragma once

// The radio's fixed tone tables; a tone code stores an index into one of them.
namespace tones {

constexpr int kCtcssCount = 50;
constexpr int kDcsCount = 104;

// CTCSS frequencies in tenths of a hertz (670 is 67.0 Hz), index order.
extern const int kCtcssTenths[kCtcssCount];

// DCS codes as the decimal number spelled by their three octal digits
// (23 for D023), index order.
extern const int kDcsCodes[kDcsCount];

} // namespace tones
