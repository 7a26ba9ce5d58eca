/*
 * Runs the service login that unlocks the tuning dialogs. The password field enables the TUNE
 * buttons and the Manual Tune box. Each TUNE press connects to and reads the radio through
 * ConnectRadio, records what the radio holds in m_radio, then runs TuneParamDialog or AdjustDialog
 * modally on the same tuning block and link, and closes the link when that dialog returns.
 * HoldsUnwrittenTuning compares m_radio with the tuning block to decide whether to ask before a
 * new read overwrites it. The Manual Tune state is only kept in m_bManualTune, for the caller to
 * read after exec.
 */
#include "gui/service/AdjustLoginDialog.h"

#include "core/link/RadioIdentity.h"
#include "core/link/ServiceCommands.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/FilteredEdit.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/Utf8.h"
#include "gui/service/AdjustDialog.h"
#include "gui/service/LinkJob.h"
#include "gui/service/ServiceReports.h"
#include "gui/service/ServiceTexts.h"
#include "gui/service/TuneParamDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// Control ids of the login template.
constexpr int kIdCancel = 2;
constexpr int kIdPassword = 3131;
constexpr int kIdTune1 = 3132;
constexpr int kIdTune2 = 3133;
constexpr int kIdManualTune = 3134;
constexpr int kIdKillList = 3136;
constexpr int kPasswordLength = 6;

// Shared by every login; each one calls it on its first show.
AdjustLoginDialog::ShownHook g_shownHook;

} // namespace

AdjustLoginDialog::AdjustLoginDialog(unsigned char* tuning, RadioLink* link, bool manualTune,
                                     const ServiceContext& context, QWidget* parent)
    : QDialog(parent), m_pTuning(tuning), m_pLink(link), m_context(context),
      m_bManualTune(manualTune) {
    const CSettings& settings = m_context.settings;
    CDialogBuilder::Build(this, servicetext::kLoginTemplate,
                          [](const DialogControl& c, QWidget* page) -> QWidget* {
                              if (c.kind != ControlKind::Edit || c.id != kIdPassword)
                                  return nullptr;
                              auto* edit = new FilteredEdit(page);
                              edit->setEchoMode(QLineEdit::Password);
                              return edit;
                          });
    relabel::RelabelDialog(this, servicetext::kLoginTemplate, settings);

    m_pPassword = CDialogBuilder::Item<FilteredEdit>(this, kIdPassword);
    m_pManualTune = CDialogBuilder::Item<QCheckBox>(this, kIdManualTune);
    m_pTune1 = CDialogBuilder::Item<QPushButton>(this, kIdTune1);
    m_pTune2 = CDialogBuilder::Item<QPushButton>(this, kIdTune2);
    m_pCancel = CDialogBuilder::Item<QPushButton>(this, kIdCancel);

    // Room under the buttons to say that the radio is being reached.
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("connectStatus"));
    if (m_pTune1 && m_pCancel) {
        // The status label reaches from 4 pixels below TUNE1 to the bottom of Cancel, and from
        // TUNE1's left edge to 4 pixels short of Cancel, with a width of at least 1.
        const int top = m_pTune1->geometry().bottom() + 4;
        m_pStatus->setGeometry(m_pTune1->x(), top, std::max(1, m_pCancel->x() - m_pTune1->x() - 4),
                               m_pCancel->geometry().bottom() - top + 1);
    }
    m_pStatus->setWordWrap(true);
    setFixedSize(size());

    if (auto* kill = CDialogBuilder::Item<QComboBox>(this, kIdKillList); kill && kill->count() > 0)
        kill->setCurrentIndex(0);
    if (m_pPassword) {
        // At most six characters, and the edit accepts only digits.
        m_pPassword->setMaxLength(kPasswordLength);
        m_pPassword->SetAllowed("0123456789");
        // Only what is typed runs the check (a paste waits for the next key).
        connect(m_pPassword, &FilteredEdit::characterAccepted, this, [this] {
            if (m_pPassword->hasFocus())
                CheckPassword();
        });
    }
    if (m_pManualTune) {
        // The box starts at the caller's state. clicked is not emitted by setChecked, so only the
        // user's clicks change m_bManualTune.
        m_pManualTune->setChecked(m_bManualTune);
        connect(m_pManualTune, &QCheckBox::clicked, this,
                [this] { m_bManualTune = m_pManualTune->isChecked(); });
    }
    if (m_pTune1)
        connect(m_pTune1, &QPushButton::clicked, this, [this] { OnTune(true); });
    if (m_pTune2)
        connect(m_pTune2, &QPushButton::clicked, this, [this] { OnTune(false); });
    if (m_pCancel)
        connect(m_pCancel, &QPushButton::clicked, this, &AdjustLoginDialog::reject);
}

void AdjustLoginDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

void AdjustLoginDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (m_pPassword)
            m_pPassword->setFocus();
        if (g_shownHook)
            g_shownHook(this);
    }
}

// Not while the radio is being reached.
void AdjustLoginDialog::reject() {
    if (!linkjob::Busy())
        QDialog::reject();
}

void AdjustLoginDialog::CheckPassword() {
    // The whole text must equal the password, so a prefix or an extra digit disables the controls
    // again. With no password edit nothing unlocks.
    const bool unlocked =
        m_pPassword && m_pPassword->text().toStdString() == m_context.settings.m_strTPassword;
    for (QWidget* w : {static_cast<QWidget*>(m_pTune1), static_cast<QWidget*>(m_pTune2),
                       static_cast<QWidget*>(m_pManualTune)})
        if (w)
            w->setEnabled(unlocked);
}

bool AdjustLoginDialog::ConnectRadio(bool reload) {
    CSettings& settings = m_context.settings;
    if (!m_pLink) {
        m_context.messages.Show(Utf8(settings.GetMessage(textid::kMsgNoPort)));
        return false;
    }
    RadioLink* link = m_pLink;
    int port = 0;
    service::TuningBytes bytes{};
    std::string identity;
    // This starts at kNoPort, so a job that Run refuses because another one is running is reported
    // the same way as no port.
    service::ConnectResult result = service::kNoPort;
    const QString connecting = Utf8(settings.GetText(servicetext::kConnecting));
    linkjob::Run(
        [&] {
            // This runs on the worker thread and writes port, bytes, identity and result by
            // reference; Run returns only after it has ended.
            result = service::Connect(settings, *link, port, bytes, &identity);
            return result == service::kConnected;
        },
        [this, connecting] { m_pStatus->setText(connecting); });
    // Cleared whether or not the slow text was shown.
    m_pStatus->clear();
    // A port that was found is kept and shown even when the radio then did not answer.
    if (port > 0) {
        settings.m_nComPort = port;
        if (m_context.showPort)
            m_context.showPort(port);
    }
    if (result != service::kConnected) {
        // A result with message number 0 shows no box.
        if (const int message = service::MessageOf(result))
            m_context.messages.Show(Utf8(settings.GetMessage(message)));
        return false;
    }
    // m_radio records what the radio holds even when reload is false. The tuning block then still
    // differs from it, so the question comes again on the next press.
    m_radio = {identity, bytes, true};
    // Bytes 16 to 21 of the block stay as they are.
    if (reload)
        std::copy(bytes.begin(), bytes.end(), m_pTuning);
    // Every read is kept as a backup under the radio's printable identity, whether or not it went
    // into the tuning block. A failed backup only shows a message, and the login goes on.
    servicereport::KeepTuning(TuningBackup::ReadRecord(radioidentity::Printable(identity), bytes),
                              settings, m_context.messages);
    return true;
}

bool AdjustLoginDialog::HoldsUnwrittenTuning() const {
    // False before the first read; only as many bytes as a read returns are compared.
    return m_radio.known && !std::equal(m_radio.bytes.begin(), m_radio.bytes.end(), m_pTuning);
}

void AdjustLoginDialog::OnTune(bool tuneParams) {
    bool reload = true;
    if (HoldsUnwrittenTuning()) {
        const std::string question = m_context.settings.GetMessage(textid::kMsgReloadTuning);
        // The second button is the default, so Enter answers No and the adjusted values stay.
        reload = m_context.messages.Show(Utf8(question),
                                         messages::kYesNo | messages::kIconQuestion |
                                             messages::kDefaultSecond) == messages::kAnswerYes;
    }
    // After a failed connect no dialog opens and the link is not closed here.
    if (!ConnectRadio(reload))
        return;
    if (tuneParams) {
        TuneParamDialog dialog(m_pTuning, m_pLink, m_context.settings, m_context.messages, this);
        dialog.SetRadio(&m_radio);
        dialog.exec();
    } else {
        AdjustDialog dialog(m_pTuning, m_pLink, m_context.settings, m_context.messages, this);
        dialog.exec();
    }
    // The link closes after either dialog, however it ended.
    m_pLink->Close();
}
