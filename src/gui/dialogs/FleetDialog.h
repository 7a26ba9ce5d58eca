#pragma once

#include "core/link/FleetTransfer.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Device > Write to Several Radios: the serial ports with a tick box each;
// Start writes the image into every ticked port at once, one worker per port,
// and each row shows the radio's identity, a progress bar, the pacing that
// ran and the result
// (verified, refused, failed at an address, partly written, cancelled).
// Cancel stops every worker; the window never waits on a radio. Each radio
// keeps its own tuning block and, when asked, gets its own ANI ID, in the
// order of the rows.
class FleetDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(FleetDialog*)>;
    enum Column { kPort, kRadio, kProgress, kPacing, kResult, kColumnCount };

    // image: the 8192 bytes written (the document's; unchanged, and it must
    // outlive the dialog).
    FleetDialog(const unsigned char* image, const CSettings& settings, QWidget* parent = nullptr);
    ~FleetDialog() override;

    static void SetShownHook(ShownHook hook);
    // The serial devices offered: the ports of Settings.ini's [Ports] and
    // the detected ones that exist, each once.
    static std::vector<std::string> OfferedDevices(const CSettings& settings);

    // Adds a row for a device (typed by the user); false when it is listed.
    bool AddDevice(const std::string& device, bool ticked);
    int RowCount() const;
    bool IsRunning() const { return m_transfer && !m_bFinished; }

    QTableWidget* Table() const { return m_pTable; }
    QCheckBox* AniIds() const { return m_pAniIds; }
    QSpinBox* FirstAniId() const { return m_pFirstAniId; }
    QCheckBox* Force() const { return m_pForce; }
    QLineEdit* DevicePath() const { return m_pDevicePath; }
    QPushButton* AddButton() const { return m_pAdd; }
    QPushButton* StartButton() const { return m_pStart; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QLabel* Summary() const { return m_pSummary; }
    // The statuses of the last start, in the order of the ticked rows.
    std::vector<fleet::RadioStatus> Statuses() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnStart();
    void OnUpdate(std::size_t index, const fleet::RadioStatus& status);
    void OnFinished();
    void UpdateButtons();
    QString ResultText(const fleet::RadioStatus& status) const;
    QString Text(int id, const char* english) const;

    const unsigned char* m_pImage;
    const CSettings& m_settings;
    std::unique_ptr<fleet::FleetTransfer> m_transfer;
    std::vector<int> m_rows; // the table row of each radio of the transfer
    bool m_bFinished = false;
    bool m_bShown = false;
    QTableWidget* m_pTable = nullptr;
    QCheckBox* m_pAniIds = nullptr;
    QSpinBox* m_pFirstAniId = nullptr;
    QCheckBox* m_pForce = nullptr;
    QLineEdit* m_pDevicePath = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pCancel = nullptr;
    QLabel* m_pSummary = nullptr;
};
