#include "gui/service/ServiceReports.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/app/TEVApp.h"
#include "gui/controls/Utf8.h"
#include "gui/frame/MainFrame.h"

#include <QLabel>

namespace servicereport {

namespace {

QLabel* MessagePane() {
    CTEVApp* app = CTEVApp::Get();
    return app && app->MainFrame() ? app->MainFrame()->MessagePane() : nullptr;
}

QString NoteText() {
    const std::string note = CSettings::Instance().GetText(textid::kAdjustModeNote);
    return note.empty() ? QStringLiteral("The radio may still be in adjustment mode: switch it "
                                         "off and on.")
                        : Utf8(note);
}

} // namespace

void ShowAdjustModeNote() {
    if (QLabel* pane = MessagePane()) {
        pane->setText(NoteText());
        pane->setToolTip(pane->text());
    }
}

void ClearAdjustModeNote() {
    QLabel* pane = MessagePane();
    if (!pane || pane->text() != NoteText())
        return;
    const std::string ready = CSettings::Instance().GetText(textid::kStatusReady);
    pane->setText(ready.empty() ? QStringLiteral("Ready") : Utf8(ready));
    pane->setToolTip(QString());
}

bool AdjustModeNoteShown() {
    const QLabel* pane = MessagePane();
    return pane && pane->text() == NoteText();
}

bool KeepTuning(const TuningBackup::Record& record) {
    if (!TuningBackup::Write(record).empty())
        return true;
    CTEVApp::DoMessageBox(Utf8(TuningBackup::FailureMessage(CSettings::Instance())));
    return false;
}

void ShowMessage(int number) {
    CTEVApp::DoMessageBox(Utf8(CSettings::Instance().GetMessage(number)));
}

} // namespace servicereport
