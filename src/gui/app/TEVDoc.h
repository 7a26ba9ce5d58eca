#pragma once

#include "core/codec/MemoryMap.h"
#include "core/document/DataFile.h"
#include "core/document/EditHistory.h"

#include <QString>

// The document: the persistence of the memory image as a data file. It holds
// only the data file's header buffer; the image belongs to the application
// and the channel data to the record store.
class CTEVDoc {
public:
    CTEVDoc() = default;

    // Record store defaults; the title becomes the window title.
    bool OnNewDocument();
    // Reads the file; on success spreads the image into the record store and
    // shows it. Any failure shows its message and leaves the image, the
    // record store and what the form shows as they were.
    bool OnOpenDocument(const QString& path);
    // Gathers the form into the record store, packs the image and writes the
    // file (through a temporary file, so a failed save keeps the old one).
    // Failures show their message.
    bool OnSaveDocument(const QString& path);
    // The document is clean: the record store as it is now, packed, is what
    // later edits are compared with (after New, Open and Save).
    void SetClean();
    // After a complete Device > Read: what the radio holds is in no file yet.
    // The document has no file name (the title names an untitled document,
    // Save asks for a name), is modified until it is saved, and starts a new
    // history.
    void OnReadFromRadio();
    // Gathers the form into the record store and compares it, packed into a
    // scratch image, with the clean state; the application's image is left
    // alone. A document read from the radio and not saved since is modified
    // whatever it holds; one never made clean is not. Without commitEditors,
    // open editors and the VFO fields are not gathered and nothing of the
    // form or the record store changes.
    bool IsModified(bool commitEditors = true);
    // Before the document is replaced: when it is modified, asks whether to
    // save it first. True to go on (saved, or No); false on Cancel and when
    // the save was cancelled or failed.
    bool SaveModified();
    // Com Port > Port: the port dialog on the current port; OK stores the
    // chosen port and shows it in the port pane, Cancel changes nothing.
    void OnComPort();

    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path) { m_strPathName = path; }
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    const CDataFile& File() const { return m_file; }

    // --- Undo and redo -------------------------------------------------------
    // The record store as it is now starts a new history (New, Open, Read).
    void ResetHistory();
    // The record store as it is now, packed over the memory image, becomes
    // an undo step when it differs from the last one the history saw. The
    // caller has gathered the form into the record store.
    bool NoteEdit(const std::string& description);
    // Puts the bytes back from before the last step (after the next one) and
    // shows them; false when there is nothing to undo (redo).
    bool Undo();
    bool Redo();
    const EditHistory& History() const { return m_history; }

private:
    MemoryImage PackedStore() const;
    bool ApplySnapshot(bool undo);

    CDataFile m_file; // keeps the header buffer from one read or write to the next
    QString m_strPathName;
    QString m_strTitle;
    MemoryImage m_cleanImage{}; // the record store packed when the document was clean
    bool m_bHasCleanImage = false;
    bool m_bUnsaved = false; // read from the radio, saved in no file
    EditHistory m_history;
};
