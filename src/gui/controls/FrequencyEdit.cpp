/*
 * Frequency field built on FilteredEdit, taking digits and the locale's decimal point. The value,
 * raster flag and canonical text are set only through Show, from one freqrules::Frequency, so they
 * stay consistent. m_bShowsStored marks an exact stored value the user has not edited; while it is
 * set, focus loss and GetCanonicalText skip normalising, and any textChanged clears it.
 */
#include "gui/controls/FrequencyEdit.h"

#include <QFocusEvent>

FrequencyEdit::FrequencyEdit(QWidget* parent) : FilteredEdit(parent) {
    SetAllowed("0123456789");
    AddAllowed(LocaleDecimalPoint());
    // Any other text, typed or set, is no longer the stored value.
    connect(this, &QLineEdit::textChanged, this, [this] { m_bShowsStored = false; });
}

void FrequencyEdit::SetBands(int lower1, int upper1, int lower2, int upper2) {
    m_bands = freqrules::BandsFromMhz(lower1, upper1, lower2, upper2);
}

void FrequencyEdit::SetRange(double lower, double upper) {
    m_bands = freqrules::RangeFromMhz(lower, upper);
}

void FrequencyEdit::SetFromBcd(std::uint32_t bcd) {
    Show(freqrules::FromBcd(bcd));
    // Show fires no textChanged when the text is unchanged, so the flag is also cleared here.
    m_bShowsStored = false;
}

void FrequencyEdit::SetStoredBcd(std::uint32_t bcd) {
    freqrules::Frequency stored;
    stored.bcd = bcd;
    stored.raster = freqrules::FromBcd(bcd).raster;
    // The text comes from the BCD digits themselves, not from FromBcd, so the stored value is
    // shown without rounding to the raster.
    stored.text = codec::BcdToFrequencyText(bcd);
    Show(stored);
    // Set after Show, because the setText inside Show fires textChanged, which clears the flag.
    m_bShowsStored = true;
}

std::string FrequencyEdit::GetCanonicalText() {
    if (m_bShowsStored)
        return m_strText;
    Show(freqrules::Normalise(text().toStdString(), m_bands, m_bEmptyAllowed));
    return m_strText;
}

void FrequencyEdit::focusOutEvent(QFocusEvent* event) {
    FilteredEdit::focusOutEvent(event);
    // A context menu borrows the focus while the user is still editing.
    if (event->reason() != Qt::PopupFocusReason && !m_bShowsStored)
        GetCanonicalText();
}

void FrequencyEdit::Show(const freqrules::Frequency& frequency) {
    m_nValue = frequency.bcd;
    m_nRasterFlag = frequency.raster;
    m_strText = frequency.text;
    const QString shown = QString::fromStdString(m_strText);
    // Leaving identical text alone avoids a textChanged signal and a reset of the cursor.
    if (text() != shown)
        setText(shown);
}
