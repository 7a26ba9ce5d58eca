/*
 * Wraps the core RadioDocument for the GUI. New, Open, Save and Read from Radio update the core
 * document and then m_strTitle, and every failure is shown through the application's
 * MessageService. The ViewHost hooks pass requests on to the main frame and fall back to a neutral
 * answer when there is no frame. CommitEdits runs before saving, before asking about unsaved
 * changes and before undo or redo, so that a field still being typed becomes part of the document
 * first.
 */
#include "gui/app/TEVDoc.h"

#include "core/link/ComPorts.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/app/TEVApp.h"
#include "gui/controls/Utf8.h"
#include "gui/dialogs/ComPortDialog.h"
#include "gui/frame/HelpWindow.h"
#include "gui/frame/MainFrame.h"
#include "gui/view/TEVView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

std::string LocalPath(const QString& path) {
    // Converts to the file system's local 8-bit encoding, which the core document's std::string
    // paths use; GetPathName converts back with decodeName.
    return QFile::encodeName(path).toStdString();
}

} // namespace

CTEVDoc::CTEVDoc(CTEVApp& app, RadioDocument& document) : m_app(app), m_document(document) {}

MessageService& CTEVDoc::Messages() {
    return m_app.Messages();
}

void CTEVDoc::ShowPanes() {
    if (CMainFrame* frame = m_app.MainFrame())
        frame->UpdatePanes();
}

void CTEVDoc::ShowTitle() {
    if (CMainFrame* frame = m_app.MainFrame())
        frame->UpdateFrameTitle();
}

QLabel* CTEVDoc::MessagePane() {
    CMainFrame* frame = m_app.MainFrame();
    return frame ? frame->MessagePane() : nullptr;
}

TransferEngine::ModelCheck CTEVDoc::ModelCheck() {
    CMainFrame* frame = m_app.MainFrame();
    // The frame is captured when the check is built, not when it runs; with no main frame, every
    // model check passes.
    return [frame](int mode, const std::string& identity, int reserved, unsigned char byte) {
        return frame ? frame->CheckModel(mode, identity, reserved, byte) : true;
    };
}

TransferEngine::TuningCheck CTEVDoc::TuningCheck() {
    CMainFrame* frame = m_app.MainFrame();
    // With no main frame, the answer is always to keep the radio's tuning.
    return [frame](const unsigned char* radioTuning, const unsigned char* imageTuning) {
        return frame ? frame->CheckTuning(radioTuning, imageTuning)
                     : TransferEngine::kKeepRadioTuning;
    };
}

QString CTEVDoc::GetPathName() const {
    return QFile::decodeName(QByteArray::fromStdString(m_document.PathName()));
}

bool CTEVDoc::OnNewDocument() {
    m_document.New();
    m_strTitle = Utf8(m_app.Settings().m_strTitle);
    return true;
}

bool CTEVDoc::OnOpenDocument(const QString& path) {
    const DataFileResult result = m_document.Open(LocalPath(path));
    // On failure the title is left unchanged, and the message text is chosen by
    // CDataFile::MessageText from the result code.
    if (result != DataFileResult::Ok) {
        m_app.Messages().Show(Utf8(CDataFile::MessageText(result, m_app.Settings())));
        return false;
    }
    m_strTitle = QFileInfo(path).fileName();
    return true;
}

bool CTEVDoc::OnSaveDocument(const QString& path) {
    // Commits first so that text typed but not yet committed is written into the saved file.
    CommitEdits();
    const DataFileResult result = m_document.Save(LocalPath(path));
    if (result != DataFileResult::Ok) {
        // A failed save names the file, so the user knows which one was left
        // as it was.
        m_app.Messages().Show(Utf8(CDataFile::MessageText(result, m_app.Settings())) +
                              QStringLiteral("\n") + path);
        return false;
    }
    m_strTitle = QFileInfo(path).fileName();
    return true;
}

void CTEVDoc::OnReadFromRadio(const MemoryImage& image) {
    m_document.LoadFromRadio(image);
    // The core document now has no path, so the title becomes the untitled text taken from the
    // language settings.
    m_strTitle = Utf8(m_app.Settings().GetText(textid::kUntitled));
}

void CTEVDoc::CommitEdits() {
    if (CTEVView* view = m_app.View())
        view->CommitEdits();
}

bool CTEVDoc::SaveModified() {
    // Committing can itself modify the document, so IsModified is checked only after the commit.
    CommitEdits();
    if (!IsModified())
        return true;
    const std::string text = m_app.Settings().GetMessage(textid::kMsgSaveChanges);
    // Yes goes through OnFileSave, which may ask for a name, and its result decides. No goes on
    // without saving. Cancel, or any other answer, stops.
    switch (m_app.Messages().Show(Utf8(text), messages::kYesNoCancel | messages::kIconQuestion)) {
    case messages::kAnswerYes:
        return m_app.OnFileSave();
    case messages::kAnswerNo:
        return true;
    default:
        return false;
    }
}

void CTEVDoc::OnComPort() {
    CSettings& settings = m_app.Settings();
    CMainFrame* frame = m_app.MainFrame();
    ComPortDialog dialog(settings.m_nComPort, settings, frame);
    dialog.SetHelp([] { CHelpWindow::ShowHelp(ComPortDialog::kTemplateId); });
    dialog.SetMessageService(&m_app.Messages());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A device typed or chosen for the port is kept in [Ports] of
    // Settings.ini, where every transfer looks the port up.
    if (dialog.DevicePort() > 0 &&
        !ComPorts::SetDevicePath(settings, dialog.DevicePort(), dialog.DeviceChosen()))
        m_app.Messages().Show(
            Utf8(settings.FileMessage(textid::kMsgSettingsNotSaved, settings.m_strIniPath)));
    // Selection is zero-based and port numbers are one-based, so selection 0 stores port 1. This
    // runs even when the device path could not be stored.
    settings.m_nComPort = dialog.Selection() + 1;
    if (frame)
        frame->SetPortPane(settings.m_nComPort);
}

// --- Undo and redo ---------------------------------------------------------------

bool CTEVDoc::Undo() {
    return ApplySnapshot(true);
}

bool CTEVDoc::Redo() {
    return ApplySnapshot(false);
}

bool CTEVDoc::ApplySnapshot(bool undo) {
    // The keyboard goes back where it was, unless that field closed.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // An edit still open in the form is a step of its own, taken back first.
    CommitEdits();
    // The view, the panes and the edit actions hear of it from the document.
    if (!(undo ? m_document.Undo() : m_document.Redo()))
        return false;
    // Focus is restored only to a widget that still exists and is shown.
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    return true;
}
