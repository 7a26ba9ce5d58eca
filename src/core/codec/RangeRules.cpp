#include "core/codec/RangeRules.h"

#include "core/settings/ItemList.h"

#include <cstdio>
#include <cstdlib>

namespace rangerules {

namespace {

constexpr int kVhfLow = 136;
constexpr int kVhfHigh = 174;
constexpr int kUhfLow = 400;
constexpr int kUhfHigh = 470;

// Leading decimal integer ("%d"), saturated to int; false when there is none.
bool ReadInt(const std::string& text, long long& value) {
    const char* p = text.c_str();
    char* end = nullptr;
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

std::string IntText(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

} // namespace

std::vector<FreqRangeEntry> DefaultRanges() {
    return {{kVhfLow, kVhfHigh, kVhfLow, kVhfHigh, 0, "VHF 136-174 MHz"},
            {kUhfLow, kUhfHigh, kUhfLow, kUhfHigh, 1, "UHF 400-470 MHz"},
            {kVhfLow, kVhfHigh, kUhfLow, kUhfHigh, 2, "VHF + UHF"}};
}

int LimitBandLimit(const std::string& text, int freqRange) {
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
    if (freqRange != 0 && freqRange != 1 && v > kVhfHigh && v < kUhfLow)
        return kVhfHigh;
    return static_cast<int>(v);
}

bool NormaliseNumeric(const std::string& text, const RangeSpec& rangeSpec, std::string& out) {
    long long v = 0;
    if (rangeSpec.step == 0 || !ReadInt(text, v)) {
        out = text;
        return false;
    }
    v = (v / rangeSpec.step) * rangeSpec.step;
    if (v < rangeSpec.first)
        v = rangeSpec.first;
    else if (v > rangeSpec.last)
        v = rangeSpec.last;
    out = IntText(v);
    return true;
}

std::string SpinNumeric(const std::string& text, const RangeSpec& rangeSpec, bool up) {
    if (rangeSpec.step <= 0 || rangeSpec.divisor == 0)
        return text;
    const long long first = rangeSpec.first;
    const long long last = rangeSpec.last;
    const long long step = rangeSpec.step;
    const long long divisor = rangeSpec.divisor;
    // The field shows raw / divisor: the shown n stands for the raw value
    // n * divisor. A step finer than the divisor would leave the shown number
    // unchanged, so the spin moves by the smallest multiple of step that is at
    // least the divisor.
    const long long absDivisor = divisor < 0 ? -divisor : divisor;
    const long long stride = step >= absDivisor ? step : (absDivisor + step - 1) / step * step;
    long long n = 0;
    if (!ReadInt(text, n)) // an emptied field starts again at first (up) or last (down)
        return IntText((up ? first : last) / divisor);
    const long long raw = n * divisor;
    // The ends are compared before cutting to the raster, and a step that
    // would pass an end stops on it, so a first or last off the raster is
    // reached and neither holds the spin nor is overshot.
    long long v = raw / step * step;
    if (up) {
        if (raw >= last)
            v = last;
        else if (raw < first)
            v = first;
        else if ((v += stride) > last)
            v = last;
    } else {
        if (raw <= first)
            v = first;
        else if (raw > last)
            v = last;
        else if ((v -= stride) < first)
            v = first;
    }
    return IntText(v / divisor);
}

} // namespace rangerules
