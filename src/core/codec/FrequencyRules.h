#pragma once

#include <cstdint>
#include <string>

// The value rules of the frequency edit: a frequency typed in MHz is limited to
// the two bands of the active range, brought onto the 5 kHz or 6.25 kHz raster
// and packed as 8 BCD digits. The widget and the command-line tool both use
// these functions, so they give the same canonical values.
namespace freqrules {

// Two bands in 10 Hz units.
struct Bands {
    std::uint32_t lo1 = 0;
    std::uint32_t hi1 = 0;
    std::uint32_t lo2 = 0;
    std::uint32_t hi2 = 0;
};

constexpr std::uint8_t kRaster5k = 0;   // on the 5 kHz raster
constexpr std::uint8_t kRaster6k25 = 1; // rounded down to the 6.25 kHz raster
constexpr std::uint8_t kRasterEmpty = 0xFF;

// What normalising did to a typed value besides writing it with five decimals.
enum class Correction {
    None,
    IntoBands,  // outside the bands: the nearest band limit was taken
    OntoRaster, // inside them, but off the 5 kHz and 6.25 kHz rasters: rounded down
};

// What a normalised field holds.
struct Frequency {
    std::uint32_t bcd = 0xFFFFFFFFu; // packed value, 0xFFFFFFFF when empty
    std::uint8_t raster = kRasterEmpty;
    std::string text; // "%.5f", locale decimal point; empty when empty
    Correction correction = Correction::None;
};

// Whole MHz limits (SetBands); negative limits count as 0, limits above
// 999.99999 MHz as 999.99999.
Bands BandsFromMhz(int lo1, int hi1, int lo2, int hi2);
// One band from MHz limits with fractions (SetRange).
Bands RangeFromMhz(double lower, double upper);

// below lower 1 -> lower 1; between the bands -> the nearer of upper 1 and
// lower 2 (upper 1 when both are as near); at or above upper 2 -> upper 2.
std::uint32_t LimitToBands(std::uint32_t units, const Bands& bands);
bool InBands(std::uint32_t units, const Bands& bands);
// Multiples of 500 (5 kHz) stay; others go down to a multiple of 625.
std::uint32_t ApplyRaster(std::uint32_t units, std::uint8_t& raster);
bool OnRaster(std::uint32_t units);
// The bands as a user reads them: "136-174, 400-470 MHz", one band once.
std::string BandsText(const Bands& bands);

// The frequency edit's normalising on focus loss. An empty text gives an empty
// field when empty is allowed; otherwise it reads as 0.
Frequency Normalise(const std::string& text, const Bands& bands, bool emptyAllowed = true);
// SetFromBcd: raster without limiting.
Frequency FromBcd(std::uint32_t bcd);

// How a channel's TX frequency follows a new RX frequency (TxAfterRx).
enum class TxFollow {
    Unchanged,   // RX as before, or emptied (the channel is deleted): TX as it was
    NewChannel,  // the channel was empty: TX = RX
    Simplex,     // TX was the old RX: TX = the new RX
    Offset,      // a split: TX moved by as much as RX, keeping the offset
    ReceiveOnly, // no TX frequency: none still
    OutOfBands,  // a split whose moved TX would leave the bands: TX stays
    OffRaster,   // a split whose moved TX would be off both rasters: TX stays
};

struct TxAfterRx {
    std::uint32_t tx = 0xFFFFFFFFu; // packed: the TX frequency to store
    TxFollow follow = TxFollow::Unchanged;
    std::uint32_t movedTx = 0xFFFFFFFFu; // packed: where the offset would have put TX

    bool TxKept() const { return follow == TxFollow::OutOfBands || follow == TxFollow::OffRaster; }
};

// The TX frequency of a channel whose RX frequency goes from oldRx to newRx
// (all packed). A split moves only to a frequency the TX column itself would
// store as typed: inside the bands and on a raster.
TxAfterRx FollowRx(std::uint32_t oldRx, std::uint32_t oldTx, std::uint32_t newRx,
                   const Bands& bands);

// Whether a text holds only what the frequency edit lets the user type:
// digits and at most one of the locale's decimal point.
bool IsFrequencyText(const std::string& text, char decimalPoint);

} // namespace freqrules
