#pragma once

#include <string>
#include <vector>

// One line of the channel report: a row of cells, each with its text and a
// relative width. The page divides its usable width among the cells in
// proportion to their weights.
struct CPrintLine {
    static constexpr int kKindTitle = 1;  // drawn in the title font
    static constexpr int kKindNormal = 2; // drawn in the normal font

    int m_nKind = kKindNormal;
    std::vector<std::string> m_texts;
    std::vector<unsigned> m_weights; // one per text

    int CellCount() const { return static_cast<int>(m_texts.size()); }
    bool IsTitle() const { return m_nKind == kKindTitle; }
};
