#pragma once

#include <string>

struct RangeSpec;

// The value rules of the band-limit edit and the numeric range edit.
namespace rangerules {

// A band limit typed in whole MHz, limited by the range index: 0 (VHF only) to
// 136..174, 1 (UHF only) to 400..470, any other index to 136..470 without the
// gap between the bands (175 to 399 becomes 174). No digits give 0 before the
// limiting.
int LimitBandLimit(const std::string& text, int freqRange);

// Focus loss of a numeric range edit: the text rounded toward zero to the step
// and kept within first..last. A spec without a usable step or a text without
// a number leaves the text as typed (answer false).
bool NormaliseNumeric(const std::string& text, const RangeSpec& spec, std::string& out);

// One spin step from the text's value (up or down), wrapping around at the
// ends; the answer is the text to show. A spec without a usable step or
// divisor, or a text without a number, leaves the text as it is.
std::string SpinNumeric(const std::string& text, const RangeSpec& spec, bool up);

} // namespace rangerules
