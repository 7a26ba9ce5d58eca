#pragma once

#include <string>

#include "shell/ItemList.h"

// Rules of the numeric range fields (tuning values): an integer kept on the
// step raster between first and last of the field's RangeSpec, and the spin
// arithmetic of the up-down button paired with the field.
namespace numericrange {

// A spec the relabelling never filled (step or divisor 0, or a step below 0)
// cannot drive either rule.
bool IsUsable(const RangeSpec& spec);

// The text read as "%d" reads it: true and the value when it starts (after
// blanks and a sign) with a digit; false for an empty text or one without a
// number. Too many digits saturate at the int range.
bool ReadInteger(const std::string& text, int& value);

// Focus-loss rule: v = text as an integer, cut toward zero to a multiple of
// step, then brought inside first..last; the text of v. The divisor is not
// applied: the text is the raw value. False, with canonical untouched, when
// the spec is not usable or the text holds no number.
bool NormaliseText(const RangeSpec& spec, const std::string& text, std::string& canonical);

// Spin rule. The field shows raw / divisor, so the shown number n stands for
// the raw value n * divisor, which is cut toward zero to the step raster.
// Up: at or above last wraps to first, below first goes to first, else one
// step up (past last wraps to first). Down: at or below first wraps to last,
// above last goes to last, else one step down (past first wraps to last). A
// step finer than the divisor moves by the smallest multiple of step that is
// at least the divisor, so every press changes the shown number. A text without a number stands outside the range: up gives
// first, down gives last. The result is the raw value / divisor as an
// integer. False, with shown untouched, when the spec is not usable.
bool SpinText(const RangeSpec& spec, const std::string& text, bool up, std::string& shown);

} // namespace numericrange
