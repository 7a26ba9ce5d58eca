/*
 * Keeps typed band limits in whole MHz inside the active range's bands: ReadMhz reads the leading
 * integer, and LimitToRange clamps it.
 */
#include "controls/BandLimitRules.h"

#include "platform/Profile.h"

namespace bandlimit {

int LimitToRange(int mhz, int freqRange)
{
    switch (freqRange) {
    case 0:
        return mhz < kVhfLowMhz ? kVhfLowMhz : (mhz > kVhfHighMhz ? kVhfHighMhz : mhz);
    case 1:
        return mhz < kUhfLowMhz ? kUhfLowMhz : (mhz > kUhfHighMhz ? kUhfHighMhz : mhz);
    default:
        if (mhz < kVhfLowMhz)
            return kVhfLowMhz;
        if (mhz > kVhfHighMhz && mhz < kUhfLowMhz)
            return kVhfHighMhz;
        if (mhz > kUhfHighMhz)
            return kUhfHighMhz;
        return mhz;
    }
}

int ReadMhz(const std::string& text)
{
    return Profile::ParseLeadingInt(text);
}

// The text is read first, then limited: a text without digits is read as 0 and ends at the range's
// lowest limit, 136, or 400 for range 1.
int NormaliseText(const std::string& text, int freqRange)
{
    return LimitToRange(ReadMhz(text), freqRange);
}

} // namespace bandlimit
