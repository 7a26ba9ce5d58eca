#include "gui/dialogs/TransferDialog.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/Utf8.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdStatus = 1603;
constexpr int kIdProgress = 1611;
// The pacing line: between the progress bar and the buttons, as wide as the
// status line (dialog units).
constexpr int kPacingX = 7, kPacingY = 37, kPacingWidth = 186, kPacingHeight = 8;

TransferDialog::ShownHook g_shownHook;

} // namespace

TransferDialog::TransferDialog(int mode, unsigned char* buffer, CSettings& settings,
                               MessageService& messages, QWidget* parent)
    : QDialog(parent), m_engine(mode, buffer), m_settings(settings), m_messages(messages) {
    CDialogBuilder::Build(this, kTemplateId);
    setFixedSize(size());
    relabel::RelabelDialog(this, kTemplateId, m_settings);
    if (Mode() == TransferEngine::kWrite) {
        const std::string caption = m_settings.GetText(textid::kTransferWriteCaption);
        if (!caption.empty())
            setWindowTitle(Utf8(caption));
    }

    m_pStatus = CDialogBuilder::Item<QLabel>(this, kIdStatus);
    m_pProgress = CDialogBuilder::Item<QProgressBar>(this, kIdProgress);
    m_pOk = CDialogBuilder::Item<QPushButton>(this, kIdOk);
    m_pCancel = CDialogBuilder::Item<QPushButton>(this, kIdCancel);
    if (m_pProgress) {
        m_pProgress->setRange(0, 100);
        m_pProgress->setValue(0);
    }
    m_pPacing = new QLabel(this);
    m_pPacing->setObjectName(QStringLiteral("pacing"));
    m_pPacing->setGeometry(
        CDialogBuilder::ToPixels(font(), kPacingX, kPacingY, kPacingWidth, kPacingHeight));
    m_engine.SetPacing(RadioLink::PacingOf(m_settings));
    ShowPacing();
    if (m_pOk)
        connect(m_pOk, &QPushButton::clicked, this, &TransferDialog::OnOk);
    if (m_pCancel)
        connect(m_pCancel, &QPushButton::clicked, this, &TransferDialog::reject);

    m_engine.SetEventHandler([this](int message, long lParam) { SendFromWorker(message, lParam); });
    m_engine.SetModelCheck(
        [this](int m, const std::string& identity, int reserved, unsigned char identityByte) {
            return CheckModelFromWorker(m, identity, reserved, identityByte);
        });
    m_engine.SetTuningCheck(
        [this](const unsigned char* radioTuning, const unsigned char* imageTuning) {
            return CheckTuningFromWorker(radioTuning, imageTuning);
        });
}

TransferDialog::~TransferDialog() {
    // Normally the worker has sent its last event and ends at once. If it is
    // still waiting on a send into this dialog, that send is let go unhandled.
    // Only the calls the worker can wait on are delivered here (its sends into
    // this dialog, a message box it asked the application for): other queued
    // calls may be for windows that are going away together with this one.
    m_bClosing = true;
    m_engine.Cancel();
    if (m_pThread) {
        while (!m_pThread->wait(20)) {
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        }
        delete m_pThread;
    }
}

void TransferDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

void TransferDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (g_shownHook)
            g_shownHook(this);
    }
}

// Esc, the close box and Cancel: while the radio talks they ask the transfer
// to stop before its next block; the dialog ends when the worker says it has.
void TransferDialog::reject() {
    if (m_bRunning) {
        m_bCancelAsked = true;
        m_engine.Cancel();
        if (m_pCancel)
            m_pCancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void TransferDialog::OnOk() {
    if (m_bRunning)
        return;
    // The worker of an attempt that found no port has ended or is ending.
    if (m_pThread) {
        m_pThread->wait();
        delete m_pThread;
        m_pThread = nullptr;
    }
    m_bRunning = true;
    SetButtonsEnabled(false);
    if (m_pCancel)
        m_pCancel->setEnabled(true);
    setCursor(Qt::WaitCursor);
    m_bWaitCursor = true;

    m_engine.ClearCancel();
    m_bCancelAsked = false;
    m_engine.SetVerify(TransferEngine::VerifyWanted(m_settings));
    m_pThread = QThread::create([this] { m_engine.Execute(m_settings); });
    // The end of an earlier attempt's worker may still be queued: only the
    // current one counts.
    const int attempt = ++m_nAttempt;
    connect(m_pThread, &QThread::finished, this, [this, attempt] {
        if (attempt == m_nAttempt)
            OnWorkerFinished();
    });
    m_pThread->start(QThread::NormalPriority);
}

void TransferDialog::SendFromWorker(int message, long lParam) {
    if (m_bClosing)
        return;
    QMetaObject::invokeMethod(
        this, [this, message, lParam] { OnTransferMessage(message, lParam); },
        Qt::BlockingQueuedConnection);
}

bool TransferDialog::CheckModelFromWorker(int mode, const std::string& identity, int reserved,
                                          unsigned char identityByte) {
    if (m_bClosing)
        return false;
    if (!m_modelCheck)
        return true;
    bool accepted = true;
    QMetaObject::invokeMethod(
        this,
        [&] {
            if (!m_bClosing)
                accepted = m_modelCheck(mode, identity, reserved, identityByte);
        },
        Qt::BlockingQueuedConnection);
    return accepted;
}

TransferEngine::TuningChoice
TransferDialog::CheckTuningFromWorker(const unsigned char* radioTuning,
                                      const unsigned char* imageTuning) {
    if (m_bClosing)
        return TransferEngine::kStopWrite;
    if (!m_tuningCheck)
        return TransferEngine::kKeepRadioTuning;
    TransferEngine::TuningChoice choice = TransferEngine::kKeepRadioTuning;
    QMetaObject::invokeMethod(
        this,
        [&] {
            choice =
                m_bClosing ? TransferEngine::kStopWrite : m_tuningCheck(radioTuning, imageTuning);
        },
        Qt::BlockingQueuedConnection);
    return choice;
}

void TransferDialog::OnTransferMessage(int message, long lParam) {
    if (m_bClosing)
        return;
    EndWaitCursor();
    const QString text = Utf8(m_engine.Text(m_settings, message, lParam));
    switch (message) {
    case TransferEngine::kMsgBlockRead:
    case TransferEngine::kMsgBlockWritten:
    case TransferEngine::kMsgBlockVerified:
        if (m_pStatus)
            m_pStatus->setText(text);
        ShowPacing();
        if (m_pProgress)
            m_pProgress->setValue(static_cast<int>(lParam));
        break;
    case TransferEngine::kMsgReadComplete:
    case TransferEngine::kMsgWriteComplete:
        ShowPacing();
        m_messages.Show(text, messages::kIconInformation);
        EndDialog(QDialog::Accepted);
        break;
    case TransferEngine::kMsgCancelled:
        m_messages.Show(text, messages::kIconInformation);
        EndDialog(QDialog::Rejected);
        break;
    case TransferEngine::kMsgHandshakeFailed:
        // Cancel pressed while the radio was being asked to talk: the
        // transfer stopped before any block, as the user asked.
        if (m_bCancelAsked) {
            m_messages.Show(Utf8(m_engine.Text(m_settings, TransferEngine::kMsgCancelled, 0)),
                            messages::kIconInformation);
            EndDialog(QDialog::Rejected);
            break;
        }
        [[fallthrough]];
    case TransferEngine::kMsgReadFailed:
    case TransferEngine::kMsgWriteFailed:
    case TransferEngine::kMsgWriteCancelled:
    case TransferEngine::kMsgVerifyFailed:
    case TransferEngine::kMsgVerifyReadFailed:
    case TransferEngine::kMsgVerifyCancelled:
    case TransferEngine::kMsgTuningReadFailed:
        ShowPacing();
        m_messages.Show(text);
        EndDialog(QDialog::Rejected);
        break;
    case TransferEngine::kMsgNoPort:
        // The port search has told the user; OK tries the whole start again,
        // unless Cancel was pressed while it searched.
        if (m_bCancelAsked) {
            EndDialog(QDialog::Rejected);
            break;
        }
        m_bRunning = false;
        SetButtonsEnabled(true);
        break;
    default:
        break;
    }
}

// A worker that ended without a final event: the model check stopped it.
void TransferDialog::OnWorkerFinished() {
    EndWaitCursor();
    if (!m_bRunning)
        return;
    m_bRunning = false;
    if (m_engine.LastResult() == TransferEngine::kModelRejected)
        EndDialog(QDialog::Rejected);
    else
        SetButtonsEnabled(true);
}

// Called on the user-interface thread while the worker waits for it (or
// before it starts), so the link's state is read safely.
void TransferDialog::ShowPacing() {
    if (m_pPacing)
        m_pPacing->setText(Utf8(m_engine.PacingText(m_settings)));
}

void TransferDialog::SetButtonsEnabled(bool enabled) {
    for (QPushButton* button : {m_pOk, m_pCancel})
        if (button)
            button->setEnabled(enabled);
}

void TransferDialog::EndWaitCursor() {
    if (m_bWaitCursor) {
        unsetCursor();
        m_bWaitCursor = false;
    }
}

void TransferDialog::EndDialog(int result) {
    m_bRunning = false;
    done(result);
}
