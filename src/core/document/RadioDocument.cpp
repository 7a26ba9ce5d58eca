/*
 * Ties the packed image, the record store, the edit history and the observers into one document.
 * Every edit runs on the record store, is packed into the image and is then noted in the history.
 * Loading a whole document unpacks instead and restarts the history. The clean image kept at open,
 * save or new decides the modified state, and observers hear of each change only after the image
 * and history show it.
 */
#include "core/document/RadioDocument.h"

#include "core/settings/Settings.h"

#include <algorithm>

RadioDocument::RadioDocument(CSettings& settings) : m_settings(settings), m_radio(settings) {
    // The record store holds the new-image defaults while the image is still 0xFF, so packing
    // first makes the image, the clean copy and the history start from the same bytes.
    m_radio.PackImage();
    m_cleanImage = Image();
    m_history.Reset(Image());
}

void RadioDocument::New() {
    // NewDocument leaves the image as it was, so this pack is what puts the defaults into it.
    m_radio.NewDocument();
    m_radio.PackImage();
    m_strPathName.clear();
    m_bUnsaved = false;
    Restart();
}

DataFileResult RadioDocument::Open(const std::string& path) {
    const DataFileResult result = m_radio.Open(path);
    if (result != DataFileResult::Ok)
        return result;
    m_strPathName = path;
    m_bUnsaved = false;
    Restart();
    return result;
}

DataFileResult RadioDocument::Save(const std::string& path) {
    const DataFileResult result = m_radio.Save(path);
    if (result != DataFileResult::Ok)
        return result;
    m_strPathName = path;
    m_bUnsaved = false;
    m_cleanImage = Image();
    Notify({DocumentChange::State, -1});
    return result;
}

void RadioDocument::LoadFromRadio(const MemoryImage& image) {
    m_radio.Image() = image;
    m_radio.UnpackImage();
    m_strPathName.clear();
    // Marked unsaved, so IsModified stays true even while the image equals the clean one.
    m_bUnsaved = true;
    Restart();
}

void RadioDocument::Restart() {
    m_cleanImage = Image();
    m_history.Reset(Image());
    Notify(DocumentChange::All());
}

bool RadioDocument::Edit(const std::string& description, const Change& change,
                         const DocumentChange& what) {
    const MemoryImage before = Image();
    change(Store());
    m_radio.PackImage();
    // The whole image is compared here, service bytes included, so a change only to them still
    // tells the observers while Note returns false.
    if (Image() == before)
        return false;
    const bool step = m_history.Note(Image(), description);
    // Observers hear what first, then one State change unless what already was one.
    Notify(what);
    if (what.kind != DocumentChange::State)
        Notify({DocumentChange::State, -1});
    return step;
}

bool RadioDocument::ReplaceImage(const std::string& description, const MemoryImage& image) {
    const MemoryImage before = Image();
    MemoryImage next = image;
    // The imported image's tuning block and Manual Tune bit are replaced by the document's before
    // the comparison.
    EditHistory::CopyServiceValues(before, next);
    if (next == before)
        return false;
    m_radio.Image() = next;
    m_radio.UnpackImage();
    const bool step = m_history.Note(Image(), description);
    Notify(DocumentChange::All());
    Notify({DocumentChange::State, -1});
    return step;
}

void RadioDocument::EditServiceValues(const Change& change) {
    const MemoryImage before = Image();
    change(Store());
    m_radio.PackImage();
    if (Image() == before)
        return;
    // The history takes the new service values as its current image, so
    // the next step does not fold them in.
    m_history.Note(Image(), std::string());
    Notify({DocumentChange::State, -1});
}

bool RadioDocument::Undo() {
    if (!m_history.Undo(m_radio.Image()))
        return false;
    // The model and range an unpack reads come back with the bytes.
    m_radio.UnpackImage();
    Notify(DocumentChange::All());
    return true;
}

bool RadioDocument::Redo() {
    if (!m_history.Redo(m_radio.Image()))
        return false;
    m_radio.UnpackImage();
    Notify(DocumentChange::All());
    return true;
}

bool RadioDocument::IsModified() const {
    return m_bUnsaved || Image() != m_cleanImage;
}

BandLimits RadioDocument::ShownBandLimits() const {
    return Data().ShownBandLimits();
}

void RadioDocument::ApplyBandLimitsToSettings() {
    Store().ApplyBandLimits();
}

void RadioDocument::AddObserver(DocumentObserver* observer) {
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void RadioDocument::RemoveObserver(DocumentObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void RadioDocument::Notify(const DocumentChange& change) {
    // An observer may add or remove observers while it is told.
    const std::vector<DocumentObserver*> observers = m_observers;
    // An observer removed during this round is skipped, though it is still in the copy.
    for (DocumentObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->DocumentChanged(change);
}
