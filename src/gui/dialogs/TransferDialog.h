#pragma once

#include "core/link/TransferEngine.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <string>

class CSettings;
class MessageService;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// The modal dialog (template 1601) that reads the whole memory image from the
// radio or writes it: OK starts, a worker thread opens the port, enters
// programming mode and moves the 512 blocks while the dialog shows the
// progress; the dialog ends with OK when every block moved and with Cancel on
// a failure or a cancel. OK is refused while the worker runs; Cancel (and Esc
// and the close box) then stops the transfer between two blocks. A write
// reads the radio back and compares unless VerifyWrite=0 in Settings.ini.
// When no port opens the dialog stays open for another try.
//
// The worker reports by blocking sends into the dialog (each event handled on
// the user-interface thread before the next block), so the buffer and the link
// are never used by two threads at once. A line under the progress bar tells
// the pacing ("Pacing: answer-paced", or where it fell back).
class TransferDialog : public QDialog {
    Q_OBJECT

public:
    // Called once the dialog shows; tests press its buttons from there.
    using ShownHook = std::function<void(TransferDialog*)>;

    // mode: TransferEngine::kRead or kWrite. buffer: 8192 bytes that receive a
    // complete read, or that are written. settings gives the port (and keeps
    // the one that opened), the texts and the verify choice; messages tells
    // the user how the transfer ended. All three must outlive the dialog.
    TransferDialog(int mode, unsigned char* buffer, CSettings& settings, MessageService& messages,
                   QWidget* parent = nullptr);
    ~TransferDialog() override;

    static void SetShownHook(ShownHook hook);

    // The model check run after the handshake, on the user-interface thread.
    void SetModelCheck(TransferEngine::ModelCheck check) { m_modelCheck = std::move(check); }
    // The choice a write asks for when the radio's tuning bytes differ from
    // the buffer's, on the user-interface thread; without one the radio keeps
    // its own.
    void SetTuningCheck(TransferEngine::TuningCheck check) { m_tuningCheck = std::move(check); }

    int Mode() const { return m_engine.Mode(); }
    bool IsRunning() const { return m_bRunning; }
    // The port the last attempt opened, 0 when none.
    int PortNumber() const { return m_engine.PortNumber(); }
    TransferEngine::Result Result() const { return m_engine.LastResult(); }

    QProgressBar* ProgressBar() const { return m_pProgress; }
    QLabel* StatusText() const { return m_pStatus; }
    // The pacing of the transfer under the progress bar: the one chosen
    // ([Link] Pacing) until the radio talks, then the one that runs, with the
    // block where it fell back to the documented pacing.
    QLabel* PacingText() const { return m_pPacing; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    static constexpr int kTemplateId = 1601;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();
    // On the worker: hands an event to the dialog and waits until it is handled.
    void SendFromWorker(int message, long lParam);
    bool CheckModelFromWorker(int mode, const std::string& identity, int reserved,
                              unsigned char identityByte);
    TransferEngine::TuningChoice CheckTuningFromWorker(const unsigned char* radioTuning,
                                                       const unsigned char* imageTuning);
    // On the user-interface thread.
    void OnTransferMessage(int message, long lParam);
    void OnWorkerFinished();
    void ShowPacing();
    void SetButtonsEnabled(bool enabled);
    void EndWaitCursor();
    void EndDialog(int result);

    TransferEngine m_engine;
    CSettings& m_settings;
    MessageService& m_messages;
    TransferEngine::ModelCheck m_modelCheck;
    TransferEngine::TuningCheck m_tuningCheck;
    QThread* m_pThread = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pPacing = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    int m_nAttempt = 0;
    bool m_bRunning = false;
    bool m_bWaitCursor = false;
    bool m_bShownOnce = false;
    bool m_bCancelAsked = false;
    std::atomic<bool> m_bClosing{false};
};
