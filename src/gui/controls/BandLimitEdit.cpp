/*
 * An edit box for band limits in MHz. It accepts digits only, and on focus loss it clamps its
 * value to the active frequency range and announces the commit.
 */
#include "gui/controls/BandLimitEdit.h"

#include "core/codec/RangeRules.h"
#include "core/settings/Settings.h"

#include <QFocusEvent>

BandLimitEdit::BandLimitEdit(const CSettings& settings, QWidget* parent)
    : FilteredEdit(parent), m_settings(settings) {
    SetAllowed("0123456789");
}

void BandLimitEdit::SetValue(int mhz) {
    m_nValue = mhz;
    setText(QString::number(mhz));
}

int BandLimitEdit::Normalise() {
    // The raw text and m_nFreqRange go to rangerules::LimitBandLimit, and SetValue stores and
    // shows the result.
    SetValue(rangerules::LimitBandLimit(text().toStdString(), m_settings.m_nFreqRange));
    return m_nValue;
}

void BandLimitEdit::focusOutEvent(QFocusEvent* event) {
    // When a popup takes the focus, the text and value stay unchanged and no signal is emitted.
    if (event->reason() == Qt::PopupFocusReason) {
        FilteredEdit::focusOutEvent(event);
        return;
    }
    Normalise();
    FilteredEdit::focusOutEvent(event);
    emit bandLimitCommitted();
}
