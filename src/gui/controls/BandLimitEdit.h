#pragma once

#include "gui/controls/FilteredEdit.h"

class CSettings;

// A band limit in whole MHz (digits only). On focus loss the text is limited
// to the bands of the active frequency range of the settings object, shown
// again, and bandLimitCommitted tells the owner (notification 1224).
class BandLimitEdit : public FilteredEdit {
    Q_OBJECT
public:
    static constexpr int kBandLimitCommitted = 1224; // the notification's number

    // settings: whose active frequency range limits the value; it outlives the edit.
    explicit BandLimitEdit(const CSettings& settings, QWidget* parent = nullptr);

    int Value() const { return m_nValue; }
    // Shows a value as it is, without limiting (filling the form from the radio data).
    void SetValue(int mhz);
    // The focus-loss rule on the current text; answers the limited value.
    int Normalise();

signals:
    void bandLimitCommitted();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    const CSettings& m_settings;
    int m_nValue = 0;
};
