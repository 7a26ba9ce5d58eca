#pragma once

#include <QObject>

class CSettings;
class CTEVView;
class QWidget;
struct DialogControl;

// The Type group of form 101: the model, the frequency range and the band
// limits in whole MHz. A new range (confirmed) or a changed band limit
// re-initialises the channel memory and both VFOs.
class CTypeGroup : public QObject {
    Q_OBJECT

public:
    explicit CTypeGroup(CTEVView& view);

    // BandLimitEdit for the four band-limit edits; nullptr for every other
    // control.
    static QWidget* CreateControl(const DialogControl& control, QWidget* parent,
                                  const CSettings& settings);

    // First initial update: the FREQ RANGE and Model lists, the edits' length
    // and their commit notification.
    void SetUp();
    // Band limits, range, model, and what the range enables (VFO B, SQLB, TOTB).
    void Refresh();

    // FREQ RANGE picked: a range other than the one this handler saw last (or
    // than the range in effect) asks question 800. Yes makes it the active
    // range and starts the channels, VFOs and band limits afresh; No keeps
    // the range in effect and shows it again in the list.
    void OnFreqRangeChanged();
    void OnModelChanged();
    // A band-limit edit committed its value (notification 1224): new limits
    // ask first, since they start the channels afresh; No shows the stored
    // limits again.
    void OnBandLimitCommitted(int id);

    static constexpr int kIdModel = 1555;
    static constexpr int kIdFreqRange = 1554;
    static constexpr int kIdUhfMin = 1563;
    static constexpr int kIdUhfMax = 1564;
    static constexpr int kIdVhfMin = 1566;
    static constexpr int kIdVhfMax = 1567;
    static constexpr int kIdSqlb = 1476;
    static constexpr int kIdTotb = 1325;

private:
    int LimitValue(int id) const;
    void ShowDefaultBandsNote(bool show);
    // Default channels and VFOs for the band limits now stored, then the form
    // shows them.
    void ShowNewChannels();

    CTEVView& m_view;
    // The last index the FREQ RANGE handler saw; the view lives for the whole
    // run, and so does this.
    int m_nLastRange = -1;
};
