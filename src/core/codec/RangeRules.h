#pragma once

#include "core/settings/Settings.h"

#include <string>
#include <vector>

struct RangeSpec;

// The value rules of the band-limit edit and the numeric range edit.
namespace rangerules {

// The ranges of the shipped Settings.ini: VHF 136-174, UHF 400-470 and both.
// They stand in for a missing range table and for band limits that make no
// usable band.
std::vector<FreqRangeEntry> DefaultRanges();

// A band limit typed in whole MHz, limited by the range index: 0 (VHF only) to
// 136..174, 1 (UHF only) to 400..470, any other index to 136..470 without the
// gap between the bands (175 to 399 becomes 174). No digits give 0 before the
// limiting.
int LimitBandLimit(const std::string& text, int freqRange);

// Focus loss of a numeric range edit: the text rounded toward zero to the step
// and kept within first..last. A rangeSpec without a usable step or a text without
// a number leaves the text as typed (answer false).
bool NormaliseNumeric(const std::string& text, const RangeSpec& rangeSpec, std::string& out);

// One spin step (up or down); the answer is the text to show. The text shows
// raw / divisor, so n stands for the raw value n * divisor, cut toward zero to
// the step raster. Up: at or above last stays at last, below first goes to
// first; else one step up, stopping at last. Down mirrors it: at or below
// first stays at first, above last goes to last; else one step down, stopping
// at first. The ends never wrap: one press past 255 must not turn a power
// setting to 0. A step finer
// than the divisor moves by the smallest multiple of step that is at least the
// divisor, so every press changes the shown number. A text without a number
// gives first (up) or last (down). A rangeSpec without a usable step or divisor
// leaves the text as it is.
std::string SpinNumeric(const std::string& text, const RangeSpec& rangeSpec, bool up);

} // namespace rangerules
