#pragma once

#include <cstddef>
#include <vector>

// Where the channel report's lines go on a page, in 0.1 mm with the y axis
// pointing up and the origin at the top-left corner of the printable area (so
// every point on the page has y <= 0). Pure arithmetic: the painter applies it.
struct PageLayout {
    static constexpr int kMargin = 150;    // left and top margin, L and T
    static constexpr int kLineHeight = 50; // one report line
    // The header title sits this far above the header rule, the footer texts
    // this far below the footer rule.
    static constexpr int kHeaderGap = 8;
    static constexpr int kFooterGap = 10;
    static constexpr int kHeaderFooterHeight = 30;

    int width = 0;        // W: printable width
    int height = 0;       // H: printable height
    int centring = 0;     // C: half the height left over by whole lines
    int linesPerPage = 1; // N

    // Layout of a printable area of width x height (0.1 mm).
    static PageLayout ForPrintableArea(int width, int height);

    // Pages that hold lineCount lines (at least one page).
    int PageCount(std::size_t lineCount) const;
    // List indexes [first, end) of the lines on page p (1-based).
    std::size_t FirstLineOfPage(int page) const;
    std::size_t EndLineOfPage(int page, std::size_t lineCount) const;
    // Top edge of the line at position row (0-based) on its page.
    int LineTop(int row) const;

    // Cells of a line with these weights: the usable width W - 2L shared in
    // proportion to the weights, each cell ending where the next begins.
    struct Cell {
        int x;
        int width;
    };
    std::vector<Cell> Cells(const std::vector<unsigned>& weights) const;
    // Cells of a block of lines whose widest text of column i needs needs[i]
    // units: a cell whose share by weight is too small for its need gets its
    // need, and the others share the rest by weight as in Cells, so a table
    // that fits keeps the weighted layout. While the needs together fit the
    // usable width every cell holds its need and the cells fill the width;
    // beyond that each cell gets its need and the line runs past the right
    // margin (the painter makes the font smaller first). No cells when the
    // weights add up to nothing, as in Cells.
    std::vector<Cell> FitCells(const std::vector<unsigned>& weights,
                               const std::vector<int>& needs) const;
    int UsableWidth() const;

    // Header: the rule below the title; footer: the rule above the page
    // number and the date. Both lie inside the printable area, the header
    // above the first line, the footer below the last line of a full page.
    int HeaderRuleY() const;
    int FooterRuleY() const;
    int RuleLeft() const { return kMargin; }
    int RuleRight() const { return width - kMargin; }
};
