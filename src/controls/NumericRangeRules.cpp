/*
 * Implements the focus-loss and spin rules on a RangeSpec. Both refuse an unusable spec first and
 * read the text through ReadInteger. Both work in 64-bit, so the raster and range arithmetic stays
 * out of int overflow.
 */
#include "controls/NumericRangeRules.h"

#include "platform/Profile.h"

namespace numericrange {

bool IsUsable(const RangeSpec& spec)
{
    return spec.step > 0 && spec.divisor != 0;
}

bool ReadInteger(const std::string& text, int& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // This scan only decides whether a number is present. The value is then read from the start of
    // the text by ParseLeadingInt.
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    value = Profile::ParseLeadingInt(text);
    return true;
}

bool NormaliseText(const RangeSpec& spec, const std::string& text, std::string& canonical)
{
    int n = 0;
    if (!IsUsable(spec) || !ReadInteger(text, n))
        return false;
    // Division truncates toward zero: with step 25, -60 becomes -50 before the clamp.
    long long v = static_cast<long long>(n) / spec.step * spec.step;
    if (v < spec.first)
        v = spec.first;
    else if (v > spec.last)
        v = spec.last;
    canonical = std::to_string(v);
    return true;
}

bool SpinText(const RangeSpec& spec, const std::string& text, bool up, std::string& shown)
{
    if (!IsUsable(spec))
        return false;
    // 64-bit arithmetic throughout: n * divisor and v + step may leave the int range.
    const long long first = spec.first;
    const long long last = spec.last;
    const long long step = spec.step;
    const long long divisor = spec.divisor;
    const long long absDivisor = divisor < 0 ? -divisor : divisor;
    // Example: step 5 and divisor 12 give a stride of (12 + 4) / 5 * 5 = 15.
    const long long stride = step >= absDivisor ? step : (absDivisor + step - 1) / step * step;

    int n = 0;
    long long v = 0;
    if (!ReadInteger(text, n))
        v = up ? last + 1 : first - 1; // outside on the side that gives first / last
    else
        v = static_cast<long long>(n) * divisor / step * step;

    if (up) {
        if (v >= last || v < first)
            v = first;
        else if ((v += stride) > last)
            v = first;
    } else {
        if (v <= first || v > last)
            v = last;
        else if ((v -= stride) < first)
            v = last;
    }
    shown = std::to_string(v / divisor);
    return true;
}

} // namespace numericrange
