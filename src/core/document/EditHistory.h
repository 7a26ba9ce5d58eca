#pragma once

#include "core/codec/MemoryMap.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// Undo and redo of the document's edits. Each step keeps the packed image
// before and after one action of the user, with a short text for the menu;
// undoing puts back the "before" bytes exactly. The history measures every
// step from the image it saw last, so an action that changed nothing makes no
// step, and the oldest steps go when the depth is reached.
//
// The service values stay outside the history: the tuning block (the radio's
// power and tuning calibration) and the Manual Tune flag change only through
// the service dialogs, a read or an open. A change of them alone is no step,
// and undo and redo leave them as they are in the document.
class EditHistory {
public:
    static constexpr std::size_t kDefaultDepth = 100;
    // Manual Tune: bit 0 of option byte 0x08A1 (stored inverted).
    static constexpr std::size_t kManualTuneAddress = memmap::kOptions + 1;
    static constexpr unsigned char kManualTuneBit = 0x01;

    // Copies the service values of from into into; every other byte stays.
    static void CopyServiceValues(const MemoryImage& from, MemoryImage& into);
    // Whether a and b hold the same bytes apart from the service values.
    static bool SameOutsideServiceValues(const MemoryImage& a, const MemoryImage& b);

    explicit EditHistory(std::size_t depth = kDefaultDepth);

    // A new document, an opened file or a read radio: no steps, and current
    // is what the next edit is measured from.
    void Reset(const MemoryImage& current);
    // The image after an action; true when it differs from the current one
    // outside the service values and became a step (which drops every step
    // that could be redone).
    bool Note(const MemoryImage& now, const std::string& description);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Texts of the steps Undo and Redo would take back; empty when none.
    std::string UndoDescription() const;
    std::string RedoDescription() const;
    std::size_t UndoCount() const { return m_undo.size(); }
    std::size_t RedoCount() const { return m_redo.size(); }

    // image: the document's image as it is now; receives the image of the
    // step, with the service values it had. False (image untouched) when
    // there is no step.
    bool Undo(MemoryImage& image);
    bool Redo(MemoryImage& image);

    const MemoryImage& Current() const { return m_current; }

private:
    struct Step {
        MemoryImage before;
        MemoryImage after;
        std::string description;
    };

    std::size_t m_nDepth;
    MemoryImage m_current{};
    std::deque<Step> m_undo;  // oldest first
    std::vector<Step> m_redo; // the next step to redo last
};
