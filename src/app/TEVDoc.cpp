/*
 * Document handlers of the application. Opening reads a data file into a copy of the application's
 * memory image; only on success does it replace the image, unpack it into the radio data and
 * reload the view. Saving first pushes the view's editors into the radio data, then packs that
 * into the image and writes it with the settings' model name. A failed read or write shows the
 * data file's message text and returns false.
 */
#include "app/TEVDoc.h"

#include "app/Settings.h"
#include "app/TEVApp.h"
#include "codec/RadioData.h"
#include "link/ComPortDialog.h"
#include "shell/MainFrame.h"
#include "view/TEVView.h"

#include <QFileInfo>

namespace {

std::string LocalPath(const QString& path) {
    // The path in the local 8-bit file name encoding, which the std::string file code takes.
    return QFile::encodeName(path).toStdString();
}

void ShowFailure(DataFileResult result) {
    const std::string text = CDataFile::MessageText(result, CSettings::Instance());
    CTEVApp::DoMessageBox(QString::fromUtf8(text.c_str()), messages::kOk);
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
    if (CTEVView* view = app->View()) {
        view->CommitEditors();
        view->StoreToRadioData();
        view->StoreVfoToRadioData();
    }
    app->PackImage();
    const DataFileResult result =
        m_file.Write(LocalPath(path), *app->m_pImage, CSettings::Instance().m_strModelName);
    if (result != DataFileResult::Ok) {
        ShowFailure(result);
        return false;
    }
    return true;
}

void CTEVDoc::OnComPort() {
    CSettings& settings = CSettings::Instance();
    CMainFrame* frame = CTEVApp::Get() ? CTEVApp::Get()->MainFrame() : nullptr;
    ComPortDialog dialog(settings.m_nComPort, frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's selection counts from 0 and the setting from 1: selection 0 stores 1.
    settings.m_nComPort = dialog.Selection() + 1;
    if (frame)
        frame->SetPortPane(settings.m_nComPort);
}
