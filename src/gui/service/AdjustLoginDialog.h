#pragma once

#include "core/link/ServiceCommands.h"
#include "gui/service/ServiceContext.h"

#include <QDialog>
#include <functional>

class FilteredEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class RadioLink;

// The service login (template 164). Each accepted keystroke in the password
// field compares the whole text with TPassword of Settings.ini; while they
// match, TUNE1, TUNE2 and the Manual Tune box are usable. TUNE1 and TUNE2 open
// the radio's port, enter programming mode and read the 16 tuning bytes into
// the tuning block, then show the tuning parameters (TUNE1) or the power
// adjustment (TUNE2) with the port held open; the port is closed when that
// dialog ends. The login stays open for another round. Each read is kept in
// the backups folder.
//
// The login remembers what the radio's memory holds. When TUNE1 or TUNE2 is
// pressed again while the tuning block holds values the radio's memory does
// not (adjustments made live, a WRITE that failed), it asks before the values
// read replace them (default No: go on with the adjusted values).
//
// AdjustLoginDialog(tuning, nullptr, false, context, parent) builds it without
// a radio (TUNE1 and TUNE2 then tell that no port opened).
class AdjustLoginDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(AdjustLoginDialog*)>;

    // tuning: the 22 bytes of the tuning block; it, link and what context
    // names outlive the dialog. manualTune: the check box's first state.
    // context: settings, messages and the port's display, which the service
    // dialogs opened from here get too.
    AdjustLoginDialog(unsigned char* tuning, RadioLink* link, bool manualTune,
                      const ServiceContext& context, QWidget* parent = nullptr);

    static void SetShownHook(ShownHook hook);

    bool ManualTune() const { return m_bManualTune; }
    // What the last read or checked write found in the radio's memory.
    const service::RadioTuning& Radio() const { return m_radio; }

    FilteredEdit* PasswordEdit() const { return m_pPassword; }
    QCheckBox* ManualTuneBox() const { return m_pManualTune; }
    QPushButton* Tune1Button() const { return m_pTune1; }
    QPushButton* Tune2Button() const { return m_pTune2; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QLabel* StatusText() const { return m_pStatus; }

    void CheckPassword();
    // TUNE1 (tuning parameters) and TUNE2 (power adjustment).
    void OnTune(bool tuneParams);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Connects and reads the radio; the values read go into the tuning
    // block when reload is true.
    bool ConnectRadio(bool reload);
    bool HoldsUnwrittenTuning() const;

    unsigned char* m_pTuning;
    RadioLink* m_pLink;
    ServiceContext m_context;
    bool m_bManualTune;
    service::RadioTuning m_radio;
    FilteredEdit* m_pPassword = nullptr;
    QCheckBox* m_pManualTune = nullptr;
    QPushButton* m_pTune1 = nullptr;
    QPushButton* m_pTune2 = nullptr;
    QPushButton* m_pCancel = nullptr;
    QLabel* m_pStatus = nullptr;
    bool m_bShownOnce = false;
};
