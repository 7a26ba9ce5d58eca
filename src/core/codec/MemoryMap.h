#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The radio's EEPROM as the program knows it: image byte n is EEPROM address n.
// Multi-byte numbers in the image are little-endian; 0xFF bytes mean empty.
namespace memmap {

constexpr std::size_t kImageSize = 8192;
constexpr int kChannelCount = 99;
constexpr int kVfoCount = 2;
constexpr int kRecordSize = 16; // channel and VFO records
constexpr int kNameSize = 6;    // channel names and ANI codes
constexpr int kAniGroups = 10;
constexpr int kAniCodesPerGroup = 80;
constexpr int kFmBytes = 17; // current frequency, then 16 presets
constexpr int kOptionBytes = 16;
constexpr int kTuningBytes = 22;
constexpr int kTuningRadioBytes = 16; // the part the service dialogs move directly

// Image addresses.
constexpr std::uint16_t kHeader = 0x0000;
constexpr std::uint16_t kChannels = 0x0010;
constexpr std::uint16_t kVfos = 0x0810;
constexpr std::uint16_t kVfoAOffset = 0x0830;
constexpr std::uint16_t kVfoBOffset = 0x0834;
constexpr std::uint16_t kFmRadio = 0x0880;
constexpr std::uint16_t kOptions = 0x08A0;
constexpr std::uint16_t kAniIdentity = 0x08B0;
constexpr std::uint16_t kTuning = 0x08E0;
constexpr std::uint16_t kNames = 0x0900;
constexpr std::uint16_t kAniCodes = 0x0D00;

// Header bytes (offsets from 0x0000).
constexpr int kModelNameSize = 6;
constexpr int kBandByte = 6;
constexpr int kUhfLow = 8; // band limits: 16 bits, 4 BCD digits of 0.1 MHz
constexpr int kUhfHigh = 10;
constexpr int kVhfLow = 12;
constexpr int kVhfHigh = 14;

// Record bytes (offsets within a channel or VFO record).
constexpr int kRecRx = 0;
constexpr int kRecTx = 4;
constexpr int kRecRxTone = 8;
constexpr int kRecTxTone = 10;
constexpr int kRecFlags = 12;
constexpr int kRecStep = 13;
constexpr int kRecNameFlag = 14;

} // namespace memmap

using MemoryImage = std::array<unsigned char, memmap::kImageSize>;

// The record store: the known regions of the image, one after the other, in
// this order. The header's 17th byte only shadows image byte 0x0010 (the first
// byte of channel 1), which the channel copy overwrites on every pack.
struct RadioStore {
    unsigned char header[17];
    unsigned char channels[memmap::kChannelCount][memmap::kRecordSize];
    unsigned char vfos[memmap::kVfoCount][memmap::kRecordSize];
    unsigned char vfoAOffset[4];
    unsigned char vfoBOffset[4];
    unsigned char names[memmap::kChannelCount][memmap::kNameSize];
    unsigned char options[memmap::kOptionBytes];
    unsigned char aniIdentity[3];
    unsigned char fm[memmap::kFmBytes];
    unsigned char aniCodes[memmap::kAniGroups * memmap::kAniCodesPerGroup * memmap::kNameSize];
    unsigned char tuning[memmap::kTuningBytes];
};
static_assert(sizeof(RadioStore) == 17 + 1584 + 32 + 8 + 594 + 16 + 3 + 17 + 4800 + 22,
              "the record store has no padding");

namespace memmap {

// One known region: where it lies in the image and in the record store. The
// table is in record-store order, so a pack copies the header first and the
// channels over its 17th byte.
struct Region {
    const char* name;
    std::uint16_t address;
    std::uint16_t size;
    std::size_t storeOffset;
};

extern const Region kRegions[];
extern const int kRegionCount;

// The region that holds an image address, or nullptr for an unassigned byte.
const Region* RegionAt(std::size_t address);

} // namespace memmap
