/*
 * Builds repeatable test memory images from a kind and a seed: fully random bytes, radio-like
 * images whose fields sit at their map offsets with unusual but plausible values, or an erased
 * image of 0xFF. Every value comes from one mt19937 stream through Pick, so the same kind and seed
 * always give the same image. GeneratedImages bundles a set of each kind, while UnassignedRanges
 * and DifferingAddresses help when comparing images.
 */
#include "ImageGenerator.h"

#include "core/codec/FieldCodec.h"

#include <cstdio>
#include <random>

namespace testsupport {

namespace {

using Rng = std::mt19937;

// Draws evenly from 0 to below - 1, so below must be at least 1; Pick(rng, 6) gives 0 to 5.
unsigned Pick(Rng& rng, unsigned below) {
    return std::uniform_int_distribution<unsigned>(0, below - 1)(rng);
}

// A frequency in 10 Hz units anywhere between 100 and 520 MHz, on no raster
// in particular (145.01125 MHz is common on the radio itself).
std::uint32_t OddFrequency(Rng& rng) {
    return codec::UnitsToBcd(10000000 + Pick(rng, 42000000));
}

// Tones of every kind: none, CTCSS and DCS inside and beyond their tables,
// and bits 10 to 15 that the codec does not use.
std::uint16_t OddTone(Rng& rng) {
    switch (Pick(rng, 5)) {
    case 0:
        return 0xFFFF;
    case 1:
        return static_cast<std::uint16_t>(Pick(rng, 64));
    case 2:
        return static_cast<std::uint16_t>(0x0100 | Pick(rng, 120));
    case 3:
        return static_cast<std::uint16_t>(0x0300 | Pick(rng, 110));
    default:
        return static_cast<std::uint16_t>((Pick(rng, 64) << 10) | Pick(rng, 0x400));
    }
}

// Fills the whole record with random bytes, then writes the frequency, tone and step fields over
// them. Kind 0 of six empties RX only where mayBeEmpty allows, and kind 1 makes the record
// receive-only, so one record never gets both. The step byte is any value one time in three,
// otherwise 0 to 7.
void OddRecord(Rng& rng, unsigned char* rec, bool mayBeEmpty) {
    for (int i = 0; i < memmap::kRecordSize; ++i)
        rec[i] = static_cast<unsigned char>(Pick(rng, 256));
    const unsigned kind = Pick(rng, 6);
    codec::Put32(rec + memmap::kRecRx, mayBeEmpty && kind == 0 ? 0xFFFFFFFFu : OddFrequency(rng));
    // Receive-only channels (no TX) and odd TX frequencies.
    codec::Put32(rec + memmap::kRecTx, kind == 1 ? 0xFFFFFFFFu : OddFrequency(rng));
    codec::Put16(rec + memmap::kRecRxTone, OddTone(rng));
    codec::Put16(rec + memmap::kRecTxTone, OddTone(rng));
    rec[memmap::kRecStep] =
        static_cast<unsigned char>(Pick(rng, 3) == 0 ? Pick(rng, 256) : Pick(rng, 8));
}

// Names with gaps (0xFF, codes without a character) among the characters.
void OddName(Rng& rng, unsigned char* name) {
    for (int i = 0; i < memmap::kNameSize; ++i) {
        const unsigned kind = Pick(rng, 8);
        // One code in eight is 0xFF, one in eight lies in 42 to 241, and the rest lie in 0 to 41.
        name[i] = static_cast<unsigned char>(kind == 0   ? 0xFF
                                             : kind == 1 ? 42 + Pick(rng, 200)
                                                         : Pick(rng, 42));
    }
}

void RadioLike(Rng& rng, MemoryImage& image) {
    for (unsigned char& b : image)
        b = static_cast<unsigned char>(Pick(rng, 256)); // markers in every gap
    const char model[] = "KV240";
    for (int i = 0; i < memmap::kModelNameSize; ++i)
        image[i] = i < 5 ? static_cast<unsigned char>(model[i]) : 0;
    // The band byte is any value one time in four, otherwise 0 to 2; two images in three then get
    // the usual band limits, the rest random 16-bit limits.
    image[memmap::kBandByte] =
        static_cast<unsigned char>(Pick(rng, 4) == 0 ? Pick(rng, 256) : Pick(rng, 3));
    const bool usualLimits = Pick(rng, 3) != 0;
    const int limits[4] = {400, 470, 136, 174}; // UHF low, high, VHF low, high
    for (int i = 0; i < 4; ++i)
        codec::Put16(&image[memmap::kUhfLow + 2 * i],
                     usualLimits ? codec::MhzToBandLimit(limits[i])
                                 : static_cast<std::uint16_t>(Pick(rng, 0x10000)));
    // Channel 0 and every VFO record are passed mayBeEmpty false, so their RX always comes from
    // OddFrequency.
    for (int c = 0; c < memmap::kChannelCount; ++c) {
        OddRecord(rng, &image[memmap::kChannels + c * memmap::kRecordSize], c != 0);
        OddName(rng, &image[memmap::kNames + c * memmap::kNameSize]);
    }
    for (int v = 0; v < memmap::kVfoCount; ++v)
        OddRecord(rng, &image[memmap::kVfos + v * memmap::kRecordSize], false);
    codec::Put32(&image[memmap::kVfoAOffset], codec::UnitsToBcd(Pick(rng, 7000000)));
    // Option values no list item carries: SQLA 0x20, VOX level 0, PRIO at
    // any channel, ANI ID digits above 9.
    image[memmap::kOptions + 10] = static_cast<unsigned char>(Pick(rng, 2) ? 0x20 : Pick(rng, 10));
    image[memmap::kOptions + 9] = static_cast<unsigned char>(Pick(rng, 7));
    image[memmap::kOptions + 3] = static_cast<unsigned char>(1 + Pick(rng, 99));
    image[memmap::kAniIdentity + 1] = static_cast<unsigned char>(Pick(rng, 16));
    image[memmap::kAniIdentity + 2] = static_cast<unsigned char>(Pick(rng, 16));
}

} // namespace

MemoryImage GenerateImage(ImageKind kind, unsigned seed) {
    MemoryImage image;
    image.fill(0xFF);
    // Adding the kind to the scaled seed gives each kind its own stream for the same seed; the
    // 0xFF fill above is all an Erased image gets.
    Rng rng(seed * 2654435761u + static_cast<unsigned>(kind));
    switch (kind) {
    case ImageKind::Random:
        for (unsigned char& b : image)
            b = static_cast<unsigned char>(Pick(rng, 256));
        break;
    case ImageKind::RadioLike:
        RadioLike(rng, image);
        break;
    case ImageKind::Erased:
        break;
    }
    return image;
}

// Random images come first with seeds 0 to count - 1, then radio-like ones with the same seeds,
// then one erased image, so count 3 gives 7 images.
std::vector<MemoryImage> GeneratedImages(int count) {
    std::vector<MemoryImage> images;
    for (int i = 0; i < count; ++i)
        images.push_back(GenerateImage(ImageKind::Random, static_cast<unsigned>(i)));
    for (int i = 0; i < count; ++i)
        images.push_back(GenerateImage(ImageKind::RadioLike, static_cast<unsigned>(i)));
    images.push_back(GenerateImage(ImageKind::Erased, 0));
    return images;
}

const std::vector<AddressRange>& UnassignedRanges() {
    // Built once on the first call and shared by reference afterwards.
    static const std::vector<AddressRange> ranges = {
        {0x0640, 0x080F}, {0x0838, 0x087F}, {0x0891, 0x089F}, {0x08B3, 0x08DF},
        {0x08F6, 0x08FF}, {0x0B52, 0x0CFF}, {0x1FC0, 0x1FFF}};
    return ranges;
}

std::string DifferingAddresses(const MemoryImage& a, const MemoryImage& b) {
    std::string text;
    int shown = 0;
    // Lists at most the first 16 differing bytes as address:old->new separated by spaces, for
    // example 0x0012:ab->cd; identical images give an empty string.
    for (std::size_t i = 0; i < a.size() && shown < 16; ++i) {
        if (a[i] == b[i])
            continue;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%s0x%04zx:%02x->%02x", text.empty() ? "" : " ", i, a[i],
                      b[i]);
        text += buf;
        ++shown;
    }
    return text;
}

} // namespace testsupport
