#include "core/codec/FrequencyRules.h"

#include "core/codec/FieldCodec.h"

namespace freqrules {

namespace {

std::uint32_t MhzToUnits(double mhz) {
    if (!(mhz > 0.0))
        return 0;
    // The tolerance, far below one 10 Hz unit, keeps a limit such as 69.995 MHz,
    // stored in binary just below itself, from losing its last unit.
    double units = mhz * 100000.0 + 1e-6;
    // Nothing above 999.99999 MHz fits the 8 BCD digits of the image.
    if (units >= static_cast<double>(codec::kMaxFrequencyUnits))
        return codec::kMaxFrequencyUnits;
    return static_cast<std::uint32_t>(units);
}

Frequency FromUnits(std::uint32_t units, std::uint8_t raster) {
    Frequency f;
    f.bcd = codec::UnitsToBcd(units);
    f.raster = raster;
    f.text = codec::UnitsToFrequencyText(units);
    return f;
}

} // namespace

Bands BandsFromMhz(int lo1, int hi1, int lo2, int hi2) {
    Bands b;
    b.lo1 = MhzToUnits(lo1);
    b.hi1 = MhzToUnits(hi1);
    b.lo2 = MhzToUnits(lo2);
    b.hi2 = MhzToUnits(hi2);
    return b;
}

Bands RangeFromMhz(double lower, double upper) {
    Bands b;
    b.lo1 = b.lo2 = MhzToUnits(lower);
    b.hi1 = b.hi2 = MhzToUnits(upper);
    return b;
}

std::uint32_t LimitToBands(std::uint32_t units, const Bands& bands) {
    if (units < bands.lo1)
        return bands.lo1;
    if (units > bands.hi1 && units < bands.lo2)
        return bands.hi1;
    if (units >= bands.hi2)
        return bands.hi2;
    return units;
}

std::uint32_t ApplyRaster(std::uint32_t units, std::uint8_t& raster) {
    if (units % 500 == 0) {
        raster = kRaster5k;
        return units;
    }
    raster = kRaster6k25;
    return units - units % 625;
}

Frequency Normalise(const std::string& text, const Bands& bands, bool emptyAllowed) {
    if (text.empty() && emptyAllowed)
        return Frequency();
    std::uint32_t units = LimitToBands(codec::FrequencyTextToUnits(text), bands);
    std::uint8_t raster = kRaster5k;
    units = ApplyRaster(units, raster);
    return FromUnits(units, raster);
}

Frequency FromBcd(std::uint32_t bcd) {
    if (bcd == 0xFFFFFFFFu)
        return Frequency();
    std::uint8_t raster = kRaster5k;
    std::uint32_t units = ApplyRaster(codec::BcdToUnits(bcd), raster);
    return FromUnits(units, raster);
}

bool IsFrequencyText(const std::string& text, char decimalPoint) {
    int points = 0;
    for (char c : text) {
        if (c == decimalPoint && ++points <= 1)
            continue;
        if (!(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

} // namespace freqrules
