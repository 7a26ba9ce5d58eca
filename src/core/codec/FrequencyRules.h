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

// What a normalised field holds.
struct Frequency {
    std::uint32_t bcd = 0xFFFFFFFFu; // packed value, 0xFFFFFFFF when empty
    std::uint8_t raster = kRasterEmpty;
    std::string text; // "%.5f", locale decimal point; empty when empty
};

// Whole MHz limits (SetBands); negative limits count as 0, limits above
// 999.99999 MHz as 999.99999.
Bands BandsFromMhz(int lo1, int hi1, int lo2, int hi2);
// One band from MHz limits with fractions (SetRange).
Bands RangeFromMhz(double lower, double upper);

// below lower 1 -> lower 1; between the bands -> upper 1; at or above upper 2
// -> upper 2.
std::uint32_t LimitToBands(std::uint32_t units, const Bands& bands);
// Multiples of 500 (5 kHz) stay; others go down to a multiple of 625.
std::uint32_t ApplyRaster(std::uint32_t units, std::uint8_t& raster);

// The frequency edit's normalising on focus loss. An empty text gives an empty
// field when empty is allowed; otherwise it reads as 0.
Frequency Normalise(const std::string& text, const Bands& bands, bool emptyAllowed = true);
// SetFromBcd: raster without limiting.
Frequency FromBcd(std::uint32_t bcd);

// Whether a text holds only what the frequency edit lets the user type:
// digits and at most one of the locale's decimal point.
bool IsFrequencyText(const std::string& text, char decimalPoint);

} // namespace freqrules
