#pragma once

#include <QObject>
#include <cstdint>

class CTEVView;
class QWidget;
struct DialogControl;

// The VFO group of form 101: VFO A and B, one shown at a time, and in the
// VHF and UHF range the bank of channels the grid shows with it. The hidden
// TX edit is not typed into: it follows the RX frequency, the frequency step
// and the step direction.
class CVfoGroup : public QObject {
    Q_OBJECT

public:
    explicit CVfoGroup(CTEVView& view);

    // FrequencyEdit for RX FREQ, the hidden TX edit and FREQSTEP; nullptr
    // for every other control.
    static QWidget* CreateControl(const DialogControl& control, QWidget* parent);

    // First initial update: the tone lists and the FREQSTEP length; FREQSTEP
    // losing the focus recomputes the TX frequency.
    void SetUp();
    // Shows VFO A with its bank and checks its button.
    void Refresh();

    // The VFO's record into the group and its bank into the grid.
    void ShowVfo(int vfo);
    // The group into the VFO's record, EncodeVfo, its bank and EncodeAll.
    void StoreVfo(int vfo);
    // TX = RX plus or minus the frequency step, by the checked VFO's step
    // direction (TX = RX with no direction), kept inside the active bands;
    // then StoreVfo for that VFO. Runs when RX FREQ or FREQSTEP is edited
    // and when the direction changes.
    void RecomputeVfoTx();

    // The values on screen go back to the shown VFO before the other is shown.
    void OnVfoClicked(int vfo);
    void OnStepDirChanged();

    int CheckedVfo() const;
    bool IsVfoAShown() const { return m_bVfoAShown; }

    static constexpr int kIdVfoA = 1820;
    static constexpr int kIdVfoB = 1821;
    static constexpr int kIdRxFreq = 1831;
    static constexpr int kIdTxFreq = 1833;
    static constexpr int kIdRxTone = 1823;
    static constexpr int kIdTxTone = 1825;
    static constexpr int kIdStepDir = 1845;
    static constexpr int kIdFreqStep = 1837;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetFrequency(int id, std::uint32_t bcd);
    // The edit's value into target unless the edit still shows the stored value.
    void TakeFrequency(int id, std::uint32_t& target) const;

    CTEVView& m_view;
    bool m_bVfoAShown = true;
};
