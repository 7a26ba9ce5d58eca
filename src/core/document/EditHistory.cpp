#include "core/document/EditHistory.h"

#include <algorithm>

EditHistory::EditHistory(std::size_t depth) : m_nDepth(std::max<std::size_t>(depth, 1)) {}

void EditHistory::Reset(const MemoryImage& current) {
    m_current = current;
    m_undo.clear();
    m_redo.clear();
}

bool EditHistory::Note(const MemoryImage& now, const std::string& description) {
    if (now == m_current)
        return false;
    m_undo.push_back({m_current, now, description});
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
    m_current = m_redo.back().before;
    image = m_current;
    return true;
}

bool EditHistory::Redo(MemoryImage& image) {
    if (m_redo.empty())
        return false;
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    m_current = m_undo.back().after;
    image = m_current;
    return true;
}
