#pragma once

#include "core/codec/MemoryMap.h"

#include <string>
#include <vector>

// Memory images for the no-edit-no-change properties: whatever a radio or a
// file may bring, opening and saving without an edit gives it back byte for
// byte.
namespace testsupport {

enum class ImageKind {
    Random,    // every byte random
    RadioLike, // the radio's layout with odd values in every field
    Erased,    // an erased radio: every byte 0xFF
};

// The same kind and seed give the same image.
MemoryImage GenerateImage(ImageKind kind, unsigned seed);

// Images of every kind: count random and count radio-like ones, then one erased.
std::vector<MemoryImage> GeneratedImages(int count);

// The unassigned address ranges of the image, as [first, last].
struct AddressRange {
    int first;
    int last;
};
const std::vector<AddressRange>& UnassignedRanges();

// Offsets of the first differing bytes of two images, as "0x0123 0x0124 ..."
// (at most 16), for failure messages; empty when equal.
std::string DifferingAddresses(const MemoryImage& a, const MemoryImage& b);

} // namespace testsupport
