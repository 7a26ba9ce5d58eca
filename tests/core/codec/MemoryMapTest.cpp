#include "core/codec/MemoryMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The unassigned stretches of the image: everything else belongs to exactly
// one known region.
struct Gap {
    std::size_t address;
    std::size_t size;
};
const Gap kGaps[] = {{0x0640, 464}, {0x0838, 72},  {0x0891, 15}, {0x08B3, 45},
                     {0x08F6, 10},  {0x0B52, 430}, {0x1FC0, 64}};

bool InGap(std::size_t address) {
    for (const Gap& g : kGaps)
        if (address >= g.address && address < g.address + g.size)
            return true;
    return false;
}

TEST(MemoryMapTest, RegionsCoverExactlyTheKnownBytes) {
    std::vector<int> owners(memmap::kImageSize, 0);
    for (int i = 0; i < memmap::kRegionCount; ++i) {
        const memmap::Region& r = memmap::kRegions[i];
        ASSERT_LE(r.address + r.size, memmap::kImageSize) << r.name;
        for (std::size_t a = r.address; a < static_cast<std::size_t>(r.address) + r.size; ++a)
            ++owners[a];
    }
    for (std::size_t a = 0; a < memmap::kImageSize; ++a) {
        // 0x0010 is both channel 1 and the header's shadow byte.
        int expected = InGap(a) ? 0 : (a == 0x0010 ? 2 : 1);
        ASSERT_EQ(owners[a], expected) << std::hex << a;
        EXPECT_EQ(memmap::RegionAt(a) == nullptr, InGap(a)) << std::hex << a;
    }
    EXPECT_STREQ(memmap::RegionAt(0x0010)->name, "channels");
}

TEST(MemoryMapTest, StoreFieldsFollowInTheRecordStoreOrder) {
    // header, channels, VFO records, VFO A and B offsets, names, options, ANI
    // identity, FM radio, ANI codes, tuning block: one after the other.
    std::size_t offset = 0;
    for (int i = 0; i < memmap::kRegionCount; ++i) {
        EXPECT_EQ(memmap::kRegions[i].storeOffset, offset) << memmap::kRegions[i].name;
        offset += memmap::kRegions[i].size;
    }
    EXPECT_EQ(offset, sizeof(RadioStore));
}

} // namespace
