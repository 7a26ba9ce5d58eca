/*
 * Band-limit and numeric range rules on plain text. ReadInt reads the leading integer and clamps
 * it to int, each rule limits or steps that value, and IntText turns the result back into text.
 * Both numeric rules hand back the text unchanged when the spec or the text gives them nothing to
 * work with.
 */
#include "controls/RangeRules.h"

#include "shell/ItemList.h"

#include <cstdio>
#include <cstdlib>

namespace rangerules {

namespace {

constexpr int kVhfLow = 136;
constexpr int kVhfHigh = 174;
constexpr int kUhfLow = 400;
constexpr int kUhfHigh = 470;

// Leading decimal integer ("%d"), saturated to int; false when there is none.
bool ReadInt(const std::string& text, long long& value)
{
    const char* p = text.c_str();
    char* end = nullptr;
    // strtoll skips leading blanks and takes a sign; end equal to p means no digit was read.
    long long v = std::strtoll(p, &end, 10);
    if (end == p)
        return false;
    if (v > 2147483647LL)
        v = 2147483647LL;
    if (v < -2147483647LL - 1)
        v = -2147483647LL - 1;
    value = v;
    return true;
}

std::string IntText(long long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

} // namespace

int LimitBandLimit(const std::string& text, int freqRange)
{
    long long v = 0;
    if (!ReadInt(text, v))
        v = 0;
    int lo = kVhfLow;
    int hi = kUhfHigh;
    if (freqRange == 0)
        hi = kVhfHigh;
    else if (freqRange == 1)
        lo = kUhfLow;
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    // This applies only to the two-band index: 300 passes 136..470 but lies between the bands, so
    // it becomes 174.
    if (freqRange != 0 && freqRange != 1 && v > kVhfHigh && v < kUhfLow)
        return kVhfHigh;
    return static_cast<int>(v);
}

bool NormaliseNumeric(const std::string& text, const RangeSpec& spec, std::string& out)
{
    long long v = 0;
    if (spec.step == 0 || !ReadInt(text, v)) {
        out = text;
        return false;
    }
    v = (v / spec.step) * spec.step;
    if (v < spec.first)
        v = spec.first;
    else if (v > spec.last)
        v = spec.last;
    out = IntText(v);
    return true;
}

std::string SpinNumeric(const std::string& text, const RangeSpec& spec, bool up)
{
    long long n = 0;
    if (spec.step == 0 || spec.divisor == 0 || !ReadInt(text, n))
        return text;
    // Example with divisor 1 and step 5: text 7 gives 7 / 5 * 5 = 5, and up inside the range gives
    // 10, shown as 10.
    long long v = (n / spec.step) * spec.divisor * spec.step;
    if (up) {
        if (v >= spec.last)
            v = spec.first;
        else if (v < spec.first)
            v = spec.first;
        else
            v += spec.step;
    } else {
        if (v <= spec.first)
            v = spec.last;
        else if (v > spec.last)
            v = spec.last;
        else
            v -= spec.step;
    }
    return IntText(v / spec.divisor);
}

} // namespace rangerules
