/*
 * Turns typed MHz text and packed values into the canonical Frequency that a field shows, and
 * decides how a channel's TX follows an edited RX. Values travel as 10 Hz units: text or BCD is
 * read into units, LimitToBands clamps them, ApplyRaster picks the raster, and FromUnits writes
 * the BCD and the five-decimal text back. The functions keep no state; the bands come in as
 * arguments built by BandsFromMhz or RangeFromMhz.
 */
#include "core/codec/FrequencyRules.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/ViewModel.h"

namespace freqrules {

namespace {

// One MHz is 100000 units, so 136 MHz gives 13600000. Zero, negative and NaN input all fail the
// test below and give 0.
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

// With bands of 136-174 and 400-470 MHz, 300.0125 MHz is 30001250 units. That is 12601250 above
// hi1 and 9998750 below lo2, so it becomes lo2.
std::uint32_t LimitToBands(std::uint32_t units, const Bands& bands) {
    if (units < bands.lo1)
        return bands.lo1;
    // Between the bands: 300.0125 MHz is nearer 400 than 174.
    if (units > bands.hi1 && units < bands.lo2)
        return units - bands.hi1 <= bands.lo2 - units ? bands.hi1 : bands.lo2;
    if (units >= bands.hi2)
        return bands.hi2;
    return units;
}

bool InBands(std::uint32_t units, const Bands& bands) {
    return (units >= bands.lo1 && units <= bands.hi1) || (units >= bands.lo2 && units <= bands.hi2);
}

std::uint32_t ApplyRaster(std::uint32_t units, std::uint8_t& raster) {
    // 500 units are 5 kHz and 625 units are 6.25 kHz. 44600625 is no multiple of 500 and stays as
    // it is on the 6.25 kHz raster, while 44600700 drops 75 units to 44600625. A value that is a
    // multiple of both, such as 2500, gets the 5 kHz raster.
    if (units % 500 == 0) {
        raster = kRaster5k;
        return units;
    }
    raster = kRaster6k25;
    return units - units % 625;
}

bool OnRaster(std::uint32_t units) {
    return units % 500 == 0 || units % 625 == 0;
}

// The lambda cuts trailing zeros after the point, and the point too when nothing is left after it:
// "136.00000" becomes "136", and "69.99500" becomes "69.995". When both bands are equal, as
// RangeFromMhz makes them, only one is written.
std::string BandsText(const Bands& bands) {
    // Whole megahertz as such; a limit with a fraction keeps its digits.
    auto mhz = [](std::uint32_t units) {
        std::string text = codec::UnitsToFrequencyText(units);
        const std::size_t point = text.find_first_not_of("0123456789");
        if (point == std::string::npos)
            return text;
        const std::size_t last = text.find_last_not_of('0');
        return text.substr(0, last == point ? point : last + 1);
    };
    std::string text = mhz(bands.lo1) + "-" + mhz(bands.hi1);
    if (bands.lo2 != bands.lo1 || bands.hi2 != bands.hi1)
        text += ", " + mhz(bands.lo2) + "-" + mhz(bands.hi2);
    return text + " MHz";
}

Frequency Normalise(const std::string& text, const Bands& bands, bool emptyAllowed) {
    if (text.empty() && emptyAllowed)
        return Frequency();
    // An empty text that is not allowed reads as 0 here and is then lifted to lower 1.
    const std::uint32_t typed = codec::FrequencyTextToUnits(text);
    std::uint32_t units = LimitToBands(typed, bands);
    std::uint8_t raster = kRaster5k;
    const std::uint32_t inBands = units;
    units = ApplyRaster(units, raster);
    Frequency f = FromUnits(units, raster);
    // The band check compares the value before the raster is applied, so a value both outside the
    // bands and off the raster reports IntoBands. With 400-470 MHz, 446.007 typed gives 446.00625
    // and OntoRaster.
    if (inBands != typed)
        f.correction = Correction::IntoBands;
    else if (units != typed)
        f.correction = Correction::OntoRaster;
    return f;
}

// A stored value is not clamped to the bands; it is only brought onto a raster.
Frequency FromBcd(std::uint32_t bcd) {
    if (bcd == 0xFFFFFFFFu)
        return Frequency();
    std::uint8_t raster = kRaster5k;
    std::uint32_t units = ApplyRaster(codec::BcdToUnits(bcd), raster);
    return FromUnits(units, raster);
}

TxAfterRx FollowRx(std::uint32_t oldRx, std::uint32_t oldTx, std::uint32_t newRx,
                   const Bands& bands) {
    TxAfterRx after;
    after.tx = oldTx;
    // TX defaults to its old value, so an unchanged or emptied RX returns here with follow
    // Unchanged.
    if (newRx == oldRx || newRx == kNoFrequency)
        return after;
    if (oldRx == kNoFrequency) {
        after.follow = TxFollow::NewChannel;
        after.tx = newRx;
    } else if (oldTx == kNoFrequency) {
        after.follow = TxFollow::ReceiveOnly;
    } else if (oldTx == oldRx) {
        after.follow = TxFollow::Simplex;
        after.tx = newRx;
    } else {
        // The offset as the grid shows the three frequencies.
        const long long moved = static_cast<long long>(codec::BcdToUnits(oldTx)) +
                                codec::BcdToUnits(newRx) - codec::BcdToUnits(oldRx);
        // moved is computed in signed 64 bits, so a downward move cannot wrap. Example: old RX
        // 14500000, old TX 14560000 and new RX 14600000 give 14660000 (146.6 MHz). With 136-174
        // MHz bands that value is in band and on the 5 kHz raster, so it becomes an Offset with TX
        // 0x14660000.
        const bool fits = moved >= 0 && moved <= codec::kMaxFrequencyUnits;
        const std::uint32_t units = fits ? static_cast<std::uint32_t>(moved) : 0;
        // movedTx is filled even when TX stays, so a caller can show where the offset would have
        // led. A move below 0 or past 999.99999 MHz leaves movedTx as kNoFrequency.
        after.movedTx = fits ? codec::UnitsToBcd(units) : kNoFrequency;
        if (!fits || !InBands(units, bands)) {
            after.follow = TxFollow::OutOfBands;
        } else if (!OnRaster(units)) {
            after.follow = TxFollow::OffRaster;
        } else {
            after.follow = TxFollow::Offset;
            after.tx = after.movedTx;
        }
    }
    return after;
}

// The loop skips the first decimal point. A second point falls through to the digit test and
// fails. An empty text passes; "446.00625" passes with '.', but "1.2.3" does not.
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
