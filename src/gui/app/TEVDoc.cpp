#include "gui/app/TEVDoc.h"

#include "core/codec/RadioData.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/app/TEVApp.h"
#include "gui/dialogs/ComPortDialog.h"
#include "gui/frame/MainFrame.h"
#include "gui/frame/Utf8.h"
#include "gui/view/TEVView.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A failed save names the file, so the user knows which one was left as it
// was.
void ShowFailure(DataFileResult result, const QString& path = QString()) {
    const std::string text = CDataFile::MessageText(result, CSettings::Instance());
    CTEVApp::DoMessageBox(path.isEmpty() ? Utf8(text) : Utf8(text) + QStringLiteral("\n") + path,
                          messages::kOk);
}

// The record store as PackImage puts it into the memory image, packed into
// a scratch image so the application's image stays as it is.
bool PackStore(MemoryImage& image) {
    CTEVApp* app = CTEVApp::Get();
    if (!app || !app->GetRadioData())
        return false;
    app->GetRadioData()->PackImage(image);
    return true;
}

} // namespace

bool CTEVDoc::OnNewDocument() {
    CTEVApp* app = CTEVApp::Get();
    m_strPathName.clear();
    app->GetRadioData()->SetDefaults();
    m_strTitle = QString::fromUtf8(CSettings::Instance().m_strTitle.c_str());
    return true;
}

bool CTEVDoc::OnOpenDocument(const QString& path) {
    CTEVApp* app = CTEVApp::Get();
    // Read into a copy, so that a file that fails at any point changes nothing.
    MemoryImage image = *app->m_pImage;
    const DataFileResult result = m_file.Read(LocalPath(path), image);
    if (result != DataFileResult::Ok) {
        ShowFailure(result);
        return false;
    }
    *app->m_pImage = image;
    app->UnpackImage();
    if (CTEVView* view = app->View())
        view->ReloadAfterTransfer();
    return true;
}

bool CTEVDoc::OnSaveDocument(const QString& path) {
    CTEVApp* app = CTEVApp::Get();
    app->SyncImage();
    const DataFileResult result =
        m_file.Write(LocalPath(path), *app->m_pImage, CSettings::Instance().m_strModelName);
    if (result != DataFileResult::Ok) {
        ShowFailure(result, path);
        return false;
    }
    SetClean();
    return true;
}

void CTEVDoc::SetClean() {
    m_bHasCleanImage = PackStore(m_cleanImage);
    m_bUnsaved = false;
}

void CTEVDoc::OnReadFromRadio() {
    m_strPathName.clear();
    m_strTitle = Utf8(CSettings::Instance().GetText(textid::kUntitled));
    SetClean();
    m_bUnsaved = true;
    ResetHistory();
}

bool CTEVDoc::IsModified(bool commitEditors) {
    if (!m_bHasCleanImage)
        return false;
    CTEVApp* app = CTEVApp::Get();
    CTEVView* view = app ? app->View() : nullptr;
    MemoryImage scratch{};
    if (!commitEditors) {
        // A look that changes nothing (the title asks while the user edits):
        // the record store with the form's values so far, in a scratch store.
        if (m_bUnsaved)
            return true;
        if (!app || !app->GetRadioData())
            return false;
        CRadioData look(CSettings::Instance(), app->m_toneList);
        look.GetStore() = app->GetRadioData()->GetStore();
        if (view)
            look.EncodeAll(view->Model());
        look.PackImage(scratch);
        return scratch != m_cleanImage;
    }
    if (view) {
        view->CommitEditors();
        view->StoreToRadioData();
        view->StoreVfoToRadioData();
    }
    return (PackStore(scratch) && scratch != m_cleanImage) || m_bUnsaved;
}

bool CTEVDoc::SaveModified() {
    if (!IsModified())
        return true;
    const std::string text = CSettings::Instance().GetMessage(textid::kMsgSaveChanges);
    switch (CTEVApp::DoMessageBox(Utf8(text), messages::kYesNoCancel | messages::kIconQuestion)) {
    case messages::kAnswerYes:
        return CTEVApp::Get()->OnFileSave();
    case messages::kAnswerNo:
        return true;
    default:
        return false;
    }
}

void CTEVDoc::OnComPort() {
    CSettings& settings = CSettings::Instance();
    CMainFrame* frame = CTEVApp::Get() ? CTEVApp::Get()->MainFrame() : nullptr;
    ComPortDialog dialog(settings.m_nComPort, settings, frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.m_nComPort = dialog.Selection() + 1;
    if (frame)
        frame->SetPortPane(settings.m_nComPort);
}

// --- Undo and redo ---------------------------------------------------------------

// The image a save would write: the record store packed over the memory
// image, so that the bytes no region covers are in every step as well.
MemoryImage CTEVDoc::PackedStore() const {
    CTEVApp* app = CTEVApp::Get();
    MemoryImage image{};
    if (app && app->m_pImage)
        image = *app->m_pImage;
    PackStore(image);
    return image;
}

void CTEVDoc::ResetHistory() {
    m_history.Reset(PackedStore());
    if (CTEVApp* app = CTEVApp::Get(); app && app->MainFrame())
        app->MainFrame()->UpdateEditActions();
}

bool CTEVDoc::NoteEdit(const std::string& description) {
    const bool noted = m_history.Note(PackedStore(), description);
    if (CTEVApp* app = CTEVApp::Get(); noted && app->MainFrame())
        app->MainFrame()->UpdateEditActions();
    return noted;
}

bool CTEVDoc::Undo() {
    return ApplySnapshot(true);
}

bool CTEVDoc::Redo() {
    return ApplySnapshot(false);
}

bool CTEVDoc::ApplySnapshot(bool undo) {
    CTEVApp* app = CTEVApp::Get();
    if (!app || !app->m_pImage)
        return false;
    CTEVView* view = app->View();
    // The keyboard goes back where it was, unless that field closed.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // An edit still open in the form is a step of its own, taken back first.
    if (view) {
        view->CommitEditors();
        view->NoteEdit(std::string());
    }
    // The service values (tuning block, Manual Tune) stay as they are now.
    MemoryImage image = PackedStore();
    if (!(undo ? m_history.Undo(image) : m_history.Redo(image)))
        return false;
    // The image itself too: the bytes outside the record store's regions and
    // the model and range an unpack reads come back as they were.
    *app->m_pImage = image;
    app->UnpackImage();
    if (view)
        view->ShowRecordStore();
    if (CMainFrame* frame = app->MainFrame()) {
        frame->UpdatePanes();
        frame->UpdateEditActions();
    }
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    return true;
}
