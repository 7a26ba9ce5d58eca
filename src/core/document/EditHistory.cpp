/*
 * Keeps undo and redo steps as whole before and after images. Every comparison and every restore
 * takes the tuning block and Manual Tune bit from the document. Note, Undo and Redo all update
 * m_current, the image the next Note is measured from.
 */
#include "core/document/EditHistory.h"

#include <algorithm>

// A depth of 0 becomes 1, so the latest step is always kept.
EditHistory::EditHistory(std::size_t depth) : m_nDepth(std::max<std::size_t>(depth, 1)) {}

void EditHistory::CopyServiceValues(const MemoryImage& from, MemoryImage& into) {
    std::copy_n(from.begin() + memmap::kTuning, memmap::kTuningBytes,
                into.begin() + memmap::kTuning);
    // Only bit 0 of this byte comes from from: into 0xF0 and from 0x01 give 0xF1.
    into[kManualTuneAddress] = static_cast<unsigned char>(
        (into[kManualTuneAddress] & ~kManualTuneBit) | (from[kManualTuneAddress] & kManualTuneBit));
}

bool EditHistory::SameOutsideServiceValues(const MemoryImage& a, const MemoryImage& b) {
    MemoryImage bWithServiceOfA = b;
    CopyServiceValues(a, bWithServiceOfA);
    return a == bWithServiceOfA;
}

void EditHistory::Reset(const MemoryImage& current) {
    m_current = current;
    m_undo.clear();
    m_redo.clear();
}

bool EditHistory::Note(const MemoryImage& now, const std::string& description) {
    // A service session is never folded into the next edit's step.
    if (SameOutsideServiceValues(now, m_current)) {
        // A change only to the service values becomes current without clearing redo.
        m_current = now;
        return false;
    }
    m_undo.push_back({m_current, now, description});
    // With depth 100, the 101st step drops the oldest one.
    if (m_undo.size() > m_nDepth)
        m_undo.pop_front();
    m_redo.clear();
    m_current = now;
    return true;
}

std::string EditHistory::UndoDescription() const {
    return m_undo.empty() ? std::string() : m_undo.back().description;
}

std::string EditHistory::RedoDescription() const {
    return m_redo.empty() ? std::string() : m_redo.back().description;
}

bool EditHistory::Undo(MemoryImage& image) {
    if (m_undo.empty())
        return false;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    MemoryImage back = m_redo.back().before;
    // The restored bytes keep the document's present service values.
    CopyServiceValues(image, back);
    image = m_current = back;
    return true;
}

bool EditHistory::Redo(MemoryImage& image) {
    if (m_redo.empty())
        return false;
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    MemoryImage again = m_undo.back().after;
    CopyServiceValues(image, again);
    image = m_current = again;
    return true;
}
