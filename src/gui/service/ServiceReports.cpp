/*
 * Keeps the status-bar note about adjustment mode and the backups of tuning reads, using what
 * SetUp stores in one global outlet. Without SetUp the note functions do nothing, and KeepTuning
 * writes without telling of a failure.
 */
#include "gui/service/ServiceReports.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Utf8.h"

#include <QLabel>

namespace servicereport {

namespace {

// What SetUp gave; all null until then and again once the pane is gone.
struct Outlet {
    const CSettings* settings = nullptr;
    MessageService* messages = nullptr;
    QLabel* pane = nullptr;
};
Outlet g_outlet;

QString NoteText() {
    const std::string note =
        g_outlet.settings ? g_outlet.settings->GetText(textid::kAdjustModeNote) : std::string();
    // With no settings or an empty text, the built-in English note is used, both for showing and
    // for comparing.
    return note.empty() ? QStringLiteral("The radio may still be in adjustment mode: switch it "
                                         "off and on.")
                        : Utf8(note);
}

} // namespace

void SetUp(const CSettings& settings, MessageService& messages, QLabel* pane) {
    g_outlet = {&settings, &messages, pane};
    // The set-up ends with its pane (the main window's, when the program ends).
    if (pane)
        QObject::connect(pane, &QObject::destroyed, [pane] {
            // This clears only when the destroyed pane is still the one set up, so a later SetUp
            // with another pane keeps its outlet.
            if (g_outlet.pane == pane)
                g_outlet = {};
        });
}

void ShowAdjustModeNote() {
    if (QLabel* pane = g_outlet.pane) {
        pane->setText(NoteText());
        pane->setToolTip(pane->text());
    }
}

void ClearAdjustModeNote() {
    QLabel* pane = g_outlet.pane;
    // Other status text stays; only the note itself is replaced by the ready text.
    if (!pane || pane->text() != NoteText())
        return;
    // settings is set whenever pane is, since SetUp sets both.
    const std::string ready = g_outlet.settings->GetText(textid::kStatusReady);
    pane->setText(ready.empty() ? QStringLiteral("Ready") : Utf8(ready));
    pane->setToolTip(QString());
}

bool AdjustModeNoteShown() {
    const QLabel* pane = g_outlet.pane;
    return pane && pane->text() == NoteText();
}

bool KeepTuning(const TuningBackup::Record& record, const CSettings& settings,
                MessageService& messages) {
    // Write answering an empty string counts as a failure.
    if (!TuningBackup::Write(record).empty())
        return true;
    messages.Show(Utf8(TuningBackup::FailureMessage(settings)));
    return false;
}

bool KeepTuning(const TuningBackup::Record& record) {
    if (g_outlet.settings && g_outlet.messages)
        return KeepTuning(record, *g_outlet.settings, *g_outlet.messages);
    // Without an outlet, a failed write is not told to the user.
    return !TuningBackup::Write(record).empty();
}

} // namespace servicereport
