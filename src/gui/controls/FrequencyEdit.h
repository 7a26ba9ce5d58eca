#pragma once

#include "core/codec/FieldCodec.h"
#include "core/codec/FrequencyRules.h"
#include "gui/controls/FilteredEdit.h"

#include <cstdint>
#include <string>

// A frequency in MHz: digits and the locale's decimal point. On focus loss (and
// on GetCanonicalText) the text is limited to the bands, put on the 5 kHz or
// 6.25 kHz raster and shown with five decimals; the value is the frequency as
// 8 BCD digits in 10 Hz units, 0xFFFFFFFF for an empty field.
class FrequencyEdit : public FilteredEdit {
    Q_OBJECT
public:
    static constexpr std::uint32_t kNoFrequency = 0xFFFFFFFFu;

    explicit FrequencyEdit(QWidget* parent = nullptr);

    // Two bands in whole MHz.
    void SetBands(int lower1, int upper1, int lower2, int upper2);
    // One band from lower to upper MHz (fractions of 10 Hz dropped).
    void SetRange(double lower, double upper);
    const freqrules::Bands& Bands() const { return m_bands; }

    // Shows a packed value, put on the raster but not limited; 0xFFFFFFFF
    // shows an empty field.
    void SetFromBcd(std::uint32_t bcd);
    // Shows a stored value exactly as stored, neither limited nor on the
    // raster: until the user edits the field, focus loss and
    // GetCanonicalText leave it as it is, so showing a value never changes it.
    void SetStoredBcd(std::uint32_t bcd);
    bool ShowsStoredValue() const { return m_bShowsStored; }
    // Normalises the field as on focus loss and answers its canonical text.
    std::string GetCanonicalText();

    std::uint32_t Value() const { return m_nValue; }
    // 0 on the 5 kHz raster, 1 rounded to the 6.25 kHz raster, 0xFF empty.
    std::uint8_t RasterFlag() const { return m_nRasterFlag; }
    const std::string& CanonicalText() const { return m_strText; }

    // An empty field stands for no frequency (the default); when not allowed
    // it reads as 0 and is limited like any other text.
    void SetEmptyAllowed(bool allowed) { m_bEmptyAllowed = allowed; }
    bool EmptyAllowed() const { return m_bEmptyAllowed; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Show(const freqrules::Frequency& frequency);

    // Until the owner sets bands, every frequency the BCD digits can hold passes.
    freqrules::Bands m_bands{0, codec::kMaxFrequencyUnits, 0, codec::kMaxFrequencyUnits};
    std::uint32_t m_nValue = kNoFrequency;
    std::uint8_t m_nRasterFlag = freqrules::kRasterEmpty;
    bool m_bEmptyAllowed = true;
    bool m_bShowsStored = false;
    std::string m_strText;
};
