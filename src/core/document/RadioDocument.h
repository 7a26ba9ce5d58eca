#pragma once

#include "core/codec/RadioData.h"
#include "core/document/DataFile.h"
#include "core/document/EditHistory.h"
#include "core/document/RadioImage.h"

#include <functional>
#include <string>
#include <vector>

class CSettings;

// What changed in the document, for its observers.
struct DocumentChange {
    enum Kind {
        Channel,    // index: 0 to 98
        Options,    // the option functions
        Vfo,        // index: 0 A, 1 B
        BandLimits, // band byte and limits
        AniGroup,   // index: the ANI group
        FmPresets,
        Everything, // new, open, read, undo, redo, an import or a row command
        State,      // file name or modified state only; no value changed
    };
    Kind kind = Everything;
    int index = -1;

    static DocumentChange All() { return {Everything, -1}; }
};

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void DocumentChanged(const DocumentChange& change) = 0;
};

// The open document: the memory image (the one copy of the radio's data), the
// data-file header, the file name, the modified state and the edit history.
// The record store inside is a cache of the image's known regions that only
// the document changes; every change is one call here, made of codec edits,
// and becomes one named undo step. The service values (tuning block, Manual
// Tune) change through EditServiceValues and stay outside the history.
class RadioDocument {
public:
    using Change = std::function<void(CRadioData& data)>;

    explicit RadioDocument(CSettings& settings);
    RadioDocument(const RadioDocument&) = delete;
    RadioDocument& operator=(const RadioDocument&) = delete;

    // --- What it holds ---------------------------------------------------
    const MemoryImage& Image() const { return m_radio.Image(); }
    const CRadioData& Data() const { return m_radio.RadioData(); }
    const CDataFile& File() const { return m_radio.DataFile(); }
    const std::vector<std::string>& ToneList() const { return m_radio.ToneList(); }
    // Empty for a document that is in no file (a new one, a read radio).
    const std::string& PathName() const { return m_strPathName; }

    // --- Whole documents -------------------------------------------------
    // A new document: the new-image defaults of the settings' model and range.
    void New();
    // Reads a data file and takes path as its name. On failure nothing
    // changes: not the image, the header, the name or the history.
    DataFileResult Open(const std::string& path);
    // Writes the image with the settings' model name; on success the document
    // is clean and named path. On failure nothing changes.
    DataFileResult Save(const std::string& path);
    // After a complete read: what the radio holds is in no file yet, so the
    // document has no name and is modified until it is saved.
    void LoadFromRadio(const MemoryImage& image);

    // --- Edits -------------------------------------------------------------
    // Runs change on the record store and puts the result into the image.
    // True when a byte outside the service values changed: that is one undo
    // step named description, and the observers hear of it as what.
    bool Edit(const std::string& description, const Change& change,
              const DocumentChange& what = DocumentChange::All());
    // Replaces the whole image by image (an imported configuration) but for
    // the service values, which keep the document's: one undo step named
    // description when a byte changed, heard as Everything.
    bool ReplaceImage(const std::string& description, const MemoryImage& image);
    // The same for the tuning block and Manual Tune: no undo step.
    void EditServiceValues(const Change& change);
    // The bytes from before the last step (after the next one), with the
    // service values as they are now; false when there is none.
    bool Undo();
    bool Redo();
    const EditHistory& History() const { return m_history; }

    // A document read from the radio and not saved since is modified whatever
    // it holds; otherwise it is when the image differs from the one last
    // opened, saved or made new.
    bool IsModified() const;

    // The band limits the editors use (the default band in place of limits
    // that make no usable band); changes nothing.
    BandLimits ShownBandLimits() const;
    // Moves the document's band and limits into the settings' range index and
    // active range, as the editors and the range pane take them.
    void ApplyBandLimitsToSettings();

    // --- Observers ---------------------------------------------------------
    // An observer stays registered until removed; it must outlive that.
    void AddObserver(DocumentObserver* observer);
    void RemoveObserver(DocumentObserver* observer);

private:
    CRadioData& Store() { return m_radio.RadioData(); }
    void Restart(); // clean, no history, everyone told
    void Notify(const DocumentChange& change);

    CSettings& m_settings;
    CRadioImage m_radio;
    std::string m_strPathName;
    MemoryImage m_cleanImage{};
    bool m_bUnsaved = false; // read from the radio, saved in no file
    EditHistory m_history;
    std::vector<DocumentObserver*> m_observers;
};
