/*
 * Shows the first kFieldCount bytes of the tuning block as decimal fields and moves them to and
 * from the radio over the given link. The constructor builds the template, putting range edits and
 * spin buttons in place by control id, then fills the fields from the block. WRITE folds each
 * parseable field back into the block, handshakes, sends and reads back, updates the radio record
 * from the answer, tells any failure and keeps a backup. READ handshakes, fetches, replaces block,
 * record and fields, and keeps a backup. Both run their link work through linkjob::Run, and accept
 * and reject are refused while linkjob::Busy() holds.
 */
#include "gui/service/TuneParamDialog.h"

#include "core/link/RadioIdentity.h"
#include "core/link/ServiceCommands.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/NumericRangeEdit.h"
#include "gui/controls/RangeSpinButton.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/Utf8.h"
#include "gui/service/LinkJob.h"
#include "gui/service/ServiceReports.h"
#include "gui/service/ServiceTexts.h"

#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kIdWrite = 3550;
constexpr int kIdRead = 3551;
constexpr int kIdCancel = 2;
constexpr int kIdSpinBase = 3650;
constexpr int kMaxDigits = 3;

// Shared by every dialog: SetShownHook replaces it, and each dialog calls it once, at its first
// show.
TuneParamDialog::ShownHook g_shownHook;

// A field's text as a decimal number; false when it holds none.
bool FieldNumber(const NumericRangeEdit* field, long& value) {
    // strtol takes the leading digits, so "12x" gives 12, while "abc" leaves end at the start and
    // counts as no number.
    const std::string text = field->text().trimmed().toStdString();
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str();
}

} // namespace

TuneParamDialog::TuneParamDialog(unsigned char* tuning, RadioLink* link, const CSettings& settings,
                                 MessageService& messages, QWidget* parent)
    : QDialog(parent), m_pTuning(tuning), m_pLink(link), m_settings(settings),
      m_messages(messages) {
    CDialogBuilder::Build(this, servicetext::kTuneParamTemplate,
                          [](const DialogControl& c, QWidget* page) -> QWidget* {
                              // Only edits and spins whose ids fall in the field range get the
                              // custom widgets; every other control gets nullptr.
                              if (c.kind == ControlKind::Edit && c.id >= textid::kTuneRangeBase &&
                                  c.id < textid::kTuneRangeBase + kFieldCount)
                                  return new NumericRangeEdit(page);
                              if (c.kind == ControlKind::Spin && c.id >= kIdSpinBase &&
                                  c.id < kIdSpinBase + kFieldCount)
                                  return new RangeSpinButton(page);
                              return nullptr;
                          });
    // Fixed at the size the built template gave.
    setFixedSize(size());
    relabel::RelabelDialog(this, servicetext::kTuneParamTemplate, settings);

    for (int k = 0; k < kFieldCount; ++k) {
        NumericRangeEdit* field = Field(k);
        if (!field)
            continue;
        // Three digits only, so a field can hold up to 999; OnWrite keeps the low 8 bits, e.g. 300
        // becomes 44.
        field->setMaxLength(kMaxDigits);
        field->SetAllowed("1234567890");
        // Spin button kIdSpinBase + k drives field k.
        if (auto* spin = CDialogBuilder::Item<RangeSpinButton>(this, kIdSpinBase + k))
            spin->SetBuddy(field);
    }
    m_pWrite = CDialogBuilder::Item<QPushButton>(this, kIdWrite);
    m_pRead = CDialogBuilder::Item<QPushButton>(this, kIdRead);
    m_pCancel = CDialogBuilder::Item<QPushButton>(this, kIdCancel);
    if (m_pWrite)
        connect(m_pWrite, &QPushButton::clicked, this, &TuneParamDialog::OnWrite);
    if (m_pRead)
        connect(m_pRead, &QPushButton::clicked, this, &TuneParamDialog::OnRead);
    if (m_pCancel)
        connect(m_pCancel, &QPushButton::clicked, this, &TuneParamDialog::reject);
    ShowFields();
}

void TuneParamDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

void TuneParamDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A hidden and reshown dialog does not call the hook again.
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (g_shownHook)
            g_shownHook(this);
    }
}

void TuneParamDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The focused field normalises before accept, which does nothing while the radio talks.
        CommitFocusedField();
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Neither ends the dialog while the radio talks.
void TuneParamDialog::accept() {
    if (!linkjob::Busy())
        QDialog::accept();
}

void TuneParamDialog::reject() {
    if (!linkjob::Busy())
        QDialog::reject();
}

NumericRangeEdit* TuneParamDialog::Field(int k) const {
    return CDialogBuilder::Item<NumericRangeEdit>(this, textid::kTuneRangeBase + k);
}

void TuneParamDialog::ShowFields() {
    for (int k = 0; k < kFieldCount; ++k)
        if (NumericRangeEdit* field = Field(k))
            field->setText(QString::number(m_pTuning[k]));
}

void TuneParamDialog::CommitFocusedField() {
    for (int k = 0; k < kFieldCount; ++k) {
        NumericRangeEdit* field = Field(k);
        if (field && field->hasFocus())
            field->Normalise();
    }
}

void TuneParamDialog::Tell(int number) {
    m_messages.Show(Utf8(m_settings.GetMessage(number)));
}

bool TuneParamDialog::Handshake() {
    RadioLink* link = m_pLink;
    std::string identity;
    // The identity reaches the radio record only when the handshake succeeds.
    if (link && linkjob::Run([link, &identity] { return service::Handshake(*link, &identity); })) {
        m_pRadio->identity = identity;
        return true;
    }
    // The port is given up; the user starts again from TUNE1.
    if (link)
        link->Close();
    Tell(textid::kMsgNoAnswer);
    return false;
}

void TuneParamDialog::OnWrite() {
    CommitFocusedField();
    // Every field into the tuning block: the low 8 bits of its number. A
    // field left as shown gives back the byte it came from.
    for (int k = 0; k < kFieldCount; ++k) {
        long value = 0;
        // A field holding no number leaves its byte in the block untouched.
        if (NumericRangeEdit* field = Field(k); field && FieldNumber(field, value))
            m_pTuning[k] = static_cast<unsigned char>(value & 0xFF);
    }
    if (!Handshake())
        return;
    service::TuningBytes values{};
    // Only as many bytes as TuningBytes holds are sent, taken from the block's start.
    std::copy(m_pTuning, m_pTuning + values.size(), values.begin());
    service::TuningBytes readBack{};
    // The outcome comes from result, not from Run's return value, so a differing read back is
    // still reported below.
    service::TuneWriteResult result = service::kTuneNotAcknowledged;
    RadioLink* link = m_pLink;
    linkjob::Run([link, &values, &readBack, &result] {
        result = service::WriteAndVerifyTuning(*link, values, readBack);
        return result == service::kTuneVerified;
    });

    const bool answered = result == service::kTuneVerified || result == service::kTuneDiffers;
    // A copy, so the backup still holds the old values after the record is overwritten.
    const service::RadioTuning before = *m_pRadio;
    if (answered) // the radio holds what it answered, whatever was sent
        *m_pRadio = {before.identity, readBack, true};
    switch (result) {
    case service::kTuneVerified:
        break;
    case service::kTuneNotAcknowledged:
        Tell(servicetext::kMsgTuneWriteFailed);
        break;
    case service::kTuneNotReadBack:
        Tell(textid::kMsgTuneNotReadBack);
        break;
    case service::kTuneDiffers:
        m_messages.Show(Utf8(service::DifferenceMessage(m_settings, values, readBack)));
        break;
    }
    // A backup is kept for every result; old bytes go in only when known, the read back only when
    // the radio answered.
    servicereport::KeepTuning(TuningBackup::WriteRecord(
        radioidentity::Printable(before.identity), before.known ? &before.bytes : nullptr, values,
        answered ? &readBack : nullptr, service::ResultWord(result)));
}

void TuneParamDialog::OnRead() {
    if (!Handshake())
        return;
    service::TuningBytes bytes{};
    RadioLink* link = m_pLink;
    // On a failed read the block, fields and record keep their values and no backup is kept.
    if (!linkjob::Run([link, &bytes] { return service::ReadTuning(*link, bytes); })) {
        Tell(textid::kMsgTuneReadFailed);
        return;
    }
    // The record and block take the bytes before the fields are redrawn from the block.
    m_pRadio->bytes = bytes;
    m_pRadio->known = true;
    std::copy(bytes.begin(), bytes.end(), m_pTuning);
    ShowFields();
    servicereport::KeepTuning(
        TuningBackup::ReadRecord(radioidentity::Printable(m_pRadio->identity), bytes));
}
