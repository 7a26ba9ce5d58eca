#pragma once

#include "core/codec/MemoryMap.h"
#include "core/settings/Messages.h"
#include "gui/app/TEVDoc.h"
#include "gui/controls/MessageService.h"

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CSettings;
class CRadioData;
class CTEVView;
class QApplication;
class QDate;
namespace bulkedit {
struct Result;
}

// The application object: owns the QApplication, the document and the shared
// tone and FM lists; starts the program (main frame, form
// view, document), runs the commands of the File menu and of About, and shows
// every message box of the program.
class CTEVApp {
public:
    // Answers a message box in place of the user: gets the text, the type with
    // its icon and the caption, answers the button (messages::kAnswer*).
    using MessageBoxHook =
        std::function<int(const QString& text, unsigned type, const QString& caption)>;
    // Answers a file dialog: save or open, the name proposed; an empty name
    // stands for Cancel.
    using FileDialogHook = std::function<QString(bool save, const QString& proposed)>;

    // Creates the QApplication unless one exists (tests bring their own).
    // settings: the program's settings, made by main (or a test) and kept by
    // the caller; every part the application makes gets them from here.
    CTEVApp(int& argc, char** argv, CSettings& settings);
    virtual ~CTEVApp();
    CTEVApp(const CTEVApp&) = delete;
    CTEVApp& operator=(const CTEVApp&) = delete;

    static CTEVApp* Get();
    CSettings& Settings() const { return m_settings; }

    // Start-up: locale, language, tone and FM lists, recent files, main frame
    // with the form, then a new document or the data file named. False when
    // that file cannot be opened (its message has been shown).
    bool InitInstance(const QString& dataFile = QString());
    int Run();
    // Closes the main window and frees the record store and the image.
    int ExitInstance();

    // Opens a data file: reads it even when it is the open one, so choosing
    // the open file again reloads it from disk.
    virtual bool OpenDocumentFile(const QString& path);
    // Every message box: caption m_strTitle, the exclamation icon when the type
    // names none.
    static int DoMessageBox(const QString& prompt, unsigned type = messages::kOk,
                            unsigned helpPromptId = 0);

    static void SetMessageBoxHook(MessageBoxHook hook);
    static void SetFileDialogHook(FileDialogHook hook);
    // A file name from the file dialog (or the hook) for files of filter;
    // empty on Cancel.
    static QString PromptFile(bool save, const QString& proposed, const QString& filter);

    // The open document; null before InitInstance.
    RadioDocument* Radio() const { return m_pRadio.get(); }
    const CRadioData* GetRadioData() const { return m_pRadio ? &m_pRadio->Data() : nullptr; }
    const MemoryImage& Image() const { return m_pRadio->Image(); }

    // File and application commands. New, Open and a recent file first ask
    // whether to save a modified document (CTEVDoc::SaveModified).
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnOpenRecentFile(int index);
    void OnAppAbout();
    // Edit > Set Field... and Fill Series... on the channels selected in the
    // grid: one undo step each; the channels left as they were are listed.
    void OnSetField();
    void OnFillSeries();
    // View > Language: 0 English, 1 Chinese, at once and kept at the end.
    void SetLanguage(int language);
    // Closing the main window: with unsaved edits, Save (Yes), Discard (No)
    // or Cancel (message 2008); without, message 816 with Yes and No. True
    // to close.
    bool QueryClose();

    QStringList RecentFiles() const;
    // "KV240 data files (*.dat)": the file dialogs' filter, with the model.
    QString DataFileFilter() const;
    // What Save As proposes for a document in no file: "KV240-2026-12-13.dat".
    QString ProposedFileName(const QDate& date) const;

    // The message boxes and file dialogs above, for the parts the
    // application makes.
    MessageService& Messages() { return m_messages; }

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    CTEVDoc* Document() { return m_pDoc.get(); }
    CTEVView* View() const { return m_pView; }

    // Lays the main window out at size and paints it; null when there is none.
    QPixmap GrabMainWindow(const QSize& size);
    // GrabMainWindow, written as a PNG.
    bool SaveScreenshot(const QString& path, const QSize& size);

    std::vector<std::string> m_toneList;
    std::vector<std::string> m_fmList;
    char m_chDecimalPoint = '.';

    static constexpr int kRecentFileCount = 4;

private:
    void RegisterCommands();
    void RegisterEditCommands();
    void RegisterBulkAndLanguageCommands();
    std::vector<int> SelectedChannels() const;
    void ShowBulkResult(const bulkedit::Result& result);
    // Open editors commit before a command that uses the document.
    void CommitEdits();
    void AddToRecentFileList(const QString& path);
    void RemoveFromRecentFileList(int index);
    void WriteRecentFiles(const QStringList& files) const;
    QString PromptFileName(bool save, const QString& proposed) const;
    void InitialUpdate();

    class AppMessages : public MessageService {
    public:
        int Show(const QString& text, unsigned type) override { return DoMessageBox(text, type); }
        QString PromptFile(bool save, const QString& proposed, const QString& filter) override {
            return CTEVApp::PromptFile(save, proposed, filter);
        }
    };

    CSettings& m_settings;
    std::unique_ptr<QApplication> m_pQtApp;
    AppMessages m_messages;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    CTEVView* m_pView = nullptr;
    std::unique_ptr<RadioDocument> m_pRadio;
    std::unique_ptr<CTEVDoc> m_pDoc;
};
