#pragma once

#include "core/document/RadioDocument.h"
#include "gui/view/TEVView.h"

#include <QString>

class CTEVApp;

// The File menu's side of the document: names, questions and messages around
// the core document, which holds the image, the header, the modified state
// and the history.
class CTEVDoc : public ViewHost {
public:
    CTEVDoc(CTEVApp& app, RadioDocument& document);

    // A new document; the title becomes the window title.
    bool OnNewDocument();
    // Opens the file under path (an absolute name). Any failure shows its
    // message and leaves the document as it was.
    bool OnOpenDocument(const QString& path);
    // Open editors commit, then the image is written (through a temporary
    // file, so a failed save keeps the old one). Failures show their message.
    bool OnSaveDocument(const QString& path);
    // After a complete Device > Read: the document holds image, has no file
    // name (the title names an untitled document, Save asks for a name), is
    // modified until it is saved, and starts a new history.
    void OnReadFromRadio(const MemoryImage& image);
    void LoadFromRadio(const MemoryImage& image) override { OnReadFromRadio(image); }
    MessageService& Messages() override;
    void ShowPanes() override;
    void ShowTitle() override;
    QLabel* MessagePane() override;
    TransferEngine::ModelCheck ModelCheck() override;
    TransferEngine::TuningCheck TuningCheck() override;
    // Whether the document differs from its file (or was read and never
    // saved); changes nothing.
    bool IsModified() const { return m_document.IsModified(); }
    // Open editors and typed fields become an edit of the document.
    void CommitEdits();
    // Before the document is replaced: when it is modified, asks whether to
    // save it first. True to go on (saved, or No); false on Cancel and when
    // the save was cancelled or failed.
    bool SaveModified() override;
    // Com Port > Port: the port dialog on the current port; OK stores the
    // chosen port and shows it in the port pane, Cancel changes nothing.
    void OnComPort();

    QString GetPathName() const;
    const QString& GetTitle() const { return m_strTitle; }
    const CDataFile& File() const { return m_document.File(); }
    RadioDocument& Radio() { return m_document; }

    // --- Undo and redo -------------------------------------------------------
    // An edit still open in the form becomes a step first; then the bytes from
    // before the last step (after the next one) come back and are shown, and
    // the keyboard stays where it was. False when there is nothing to undo.
    bool Undo();
    bool Redo();
    const EditHistory& History() const { return m_document.History(); }

private:
    bool ApplySnapshot(bool undo);

    CTEVApp& m_app;
    RadioDocument& m_document;
    QString m_strTitle;
};
