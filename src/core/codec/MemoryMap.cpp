/*
 * Lists the known image regions, each with its address, length and place in RadioStore, in store
 * order. PackImage and UnpackImage copy the image region by region, and RegionAt maps a single
 * image address back to its region so that option fields can find their store byte.
 */
#include "core/codec/MemoryMap.h"

#include <cstddef>

namespace memmap {

const Region kRegions[] = {
    {"header", kHeader, 17, offsetof(RadioStore, header)},
    {"channels", kChannels, kChannelCount* kRecordSize, offsetof(RadioStore, channels)},
    {"VFO records", kVfos, kVfoCount* kRecordSize, offsetof(RadioStore, vfos)},
    {"VFO A offset", kVfoAOffset, 4, offsetof(RadioStore, vfoAOffset)},
    {"VFO B offset", kVfoBOffset, 4, offsetof(RadioStore, vfoBOffset)},
    {"channel names", kNames, kChannelCount* kNameSize, offsetof(RadioStore, names)},
    {"option bytes", kOptions, kOptionBytes, offsetof(RadioStore, options)},
    {"ANI identity", kAniIdentity, 3, offsetof(RadioStore, aniIdentity)},
    {"FM radio", kFmRadio, kFmBytes, offsetof(RadioStore, fm)},
    {"ANI code table", kAniCodes, kAniGroups* kAniCodesPerGroup* kNameSize,
     offsetof(RadioStore, aniCodes)},
    {"tuning block", kTuning, kTuningBytes, offsetof(RadioStore, tuning)},
};
const int kRegionCount = static_cast<int>(sizeof kRegions / sizeof kRegions[0]);

const Region* RegionAt(std::size_t address) {
    // Channels first: image byte 0x0010 belongs to channel 1, not to the
    // header's shadow byte.
    const Region* found = nullptr;
    // The scan does not stop at the first hit, so the last matching region wins; because channels
    // follow the header, 0x0010 resolves to channels. Gaps such as 0x0838 to 0x087F give nullptr.
    for (int i = 0; i < kRegionCount; ++i) {
        const Region& r = kRegions[i];
        if (address >= r.address && address < static_cast<std::size_t>(r.address) + r.size)
            found = &r;
    }
    return found;
}

} // namespace memmap
