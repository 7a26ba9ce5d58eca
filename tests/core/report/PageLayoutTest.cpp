/*
 * Checks how PageLayout turns a printable area into print geometry. The printable height fixes a
 * vertical centring offset and a number of lines per page, and from these follow line tops, page
 * counts and each page's range of lines. The printable width, less a margin on each side, is split
 * among cells by weight: Cells does this strictly, and FitCells first widens cells whose text
 * needs more room. Header and footer rules are checked against the body lines over a sweep of
 * heights. Vertical positions are negative and fall as lines go down the page, with 50 units from
 * one line to the next.
 */
#include "core/report/PageLayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// One printable height with the centring and lines per page it must give; the width stays 2970 in
// every case.
struct AreaCase {
    int height;
    int centring;
    int linesPerPage;
};

// U = H - 300; C = (U mod 50 + 50) div 2; N = U div 50 - 5.
class PageLayoutAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PageLayoutAreaTest, CentringAndLinesPerPageFollowThePrintableHeight) {
    const AreaCase c = GetParam();
    const PageLayout layout = PageLayout::ForPrintableArea(2970, c.height);
    EXPECT_EQ(layout.centring, c.centring);
    EXPECT_EQ(layout.linesPerPage, c.linesPerPage);
    EXPECT_EQ(layout.LineTop(0), -(50 + c.centring));
    EXPECT_EQ(layout.LineTop(3), -(50 + c.centring) - 150);
}

// For H = 500, U = 200 gives N = 4 - 5 = -1, which the layout raises to one line; the centring
// stays 25 because U is a multiple of 50.
INSTANTIATE_TEST_SUITE_P(Heights, PageLayoutAreaTest,
                         ::testing::Values(AreaCase{2100, 25, 31}, AreaCase{2000, 25, 29},
                                           AreaCase{2073, 36, 30}, AreaCase{2049, 49, 29},
                                           AreaCase{2970, 35, 48},
                                           // too small for the five spare lines: one line
                                           AreaCase{500, 25, 1}, AreaCase{100, 25, 1}));

TEST(PageLayoutTest, PageCountAndLineRangesCoverEveryLineOnce) {
    const PageLayout layout = PageLayout::ForPrintableArea(2970, 2100); // N = 31
    // An empty report still counts as one page; otherwise the page count is the line count divided
    // by 31, rounded up, so 139 lines give 5.
    EXPECT_EQ(layout.PageCount(0), 1);
    EXPECT_EQ(layout.PageCount(1), 1);
    EXPECT_EQ(layout.PageCount(31), 1);
    EXPECT_EQ(layout.PageCount(32), 2);
    EXPECT_EQ(layout.PageCount(139), 5);
    // 31 lines to a page: each page's first line and the line after its last.
    const struct {
        std::size_t lines;
        std::vector<std::size_t> first;
        std::vector<std::size_t> end;
    } cases[] = {
        {1, {0}, {1}},
        {31, {0}, {31}},
        {32, {0, 31}, {31, 32}},
        {62, {0, 31}, {31, 62}},
        {139, {0, 31, 62, 93, 124}, {31, 62, 93, 124, 139}},
    };
    // Page p starts at (p - 1) * 31 and ends at the smaller of p * 31 and the line count, so the
    // ranges touch without overlap and the last page may be short, as 124 to 139 shows.
    for (const auto& c : cases) {
        ASSERT_EQ(layout.PageCount(c.lines), static_cast<int>(c.first.size())) << c.lines;
        for (int p = 1; p <= layout.PageCount(c.lines); ++p) {
            const std::size_t k = static_cast<std::size_t>(p - 1);
            EXPECT_EQ(layout.FirstLineOfPage(p), c.first[k]) << c.lines << " lines, page " << p;
            EXPECT_EQ(layout.EndLineOfPage(p, c.lines), c.end[k])
                << c.lines << " lines, page " << p;
        }
    }
}

TEST(PageLayoutTest, CellsShareTheUsableWidthByWeight) {
    // V = 2970 - 300 = 2670.
    const PageLayout layout = PageLayout::ForPrintableArea(2970, 2100);
    // Weights 2, 1, 1 sum to 4, so the edges sit at 150, 150 + 2670 * 2 / 4 = 1485 and 150 + 2670
    // * 3 / 4 = 2152 (2002.5 rounded down), and the last cell gets the leftover 668 rather than
    // 667.
    const std::vector<PageLayout::Cell> labels = layout.Cells({2, 1, 1});
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].x, 150);
    EXPECT_EQ(labels[0].width, 1335);
    EXPECT_EQ(labels[1].x, 150 + 1335);
    EXPECT_EQ(labels[1].width, 667);
    EXPECT_EQ(labels[2].x, 150 + 2002);

    // The channel tables, English (S = 1770) and Chinese (S = 1800): cell
    // edges at 150 + V * (weights before) / S, rounded down, so the table
    // fills the width and no cell runs into the next.
    const struct {
        std::vector<unsigned> weights;
        std::vector<int> x;
        std::vector<int> width;
    } tables[] = {
        {{100, 210, 210, 200, 200, 110, 90, 170, 110, 160, 90, 120},
         {150, 300, 617, 934, 1236, 1537, 1703, 1839, 2095, 2261, 2503, 2638},
         {150, 317, 317, 302, 301, 166, 136, 256, 166, 242, 135, 182}},
        {{140, 210, 210, 170, 170, 110, 90, 170, 160, 160, 90, 120},
         {150, 357, 669, 980, 1232, 1485, 1648, 1781, 2033, 2271, 2508, 2642},
         {207, 312, 311, 252, 253, 163, 133, 252, 238, 237, 134, 178}},
    };
    for (const auto& table : tables) {
        const std::vector<PageLayout::Cell> cells = layout.Cells(table.weights);
        ASSERT_EQ(cells.size(), table.weights.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].x, table.x[i]) << i;
            EXPECT_EQ(cells[i].width, table.width[i]) << i;
        }
        // Widths come from rounded edges rather than rounded shares, so the last cell ends exactly
        // at the right margin, 2970 - 150.
        EXPECT_EQ(cells.back().x + cells.back().width, 2970 - 150);
    }
    // A weight sum of zero, whether from no weights or only zero weights, yields no cells at all.
    EXPECT_TRUE(layout.Cells({}).empty());
    EXPECT_TRUE(layout.Cells({0, 0}).empty());
}

// The cells end where the next begin, from the left margin on.
void ExpectContiguous(const std::vector<PageLayout::Cell>& cells) {
    // Starts at the left margin; each cell must begin where the one before it ended and have no
    // negative width.
    int x = PageLayout::kMargin;
    for (const PageLayout::Cell& cell : cells) {
        EXPECT_EQ(cell.x, x);
        EXPECT_GE(cell.width, 0);
        x = cell.x + cell.width;
    }
}

// The English channel table on a page with V = 2570: cell edges at 150 +
// 2570 * (weights before) / 1770.
const std::vector<unsigned> kEnglishWeights = {100, 210, 210, 200, 200, 110,
                                               90,  170, 110, 160, 90,  120};
// First width: 2570 * 100 / 1770 = 145.2, rounded down to 145; each later width is the difference
// of two rounded edges.
const std::vector<int> kEnglishWidths2570 = {145, 305, 305, 290, 290, 160,
                                             131, 247, 159, 233, 130, 175};

TEST(PageLayoutTest, FittedCellsKeepTheWeightsWhereTheTextsFit) {
    const PageLayout layout = PageLayout::ForPrintableArea(2870, 2000);
    // Needs at every share (and none at all) change nothing.
    for (const std::vector<int>& needs : {kEnglishWidths2570, std::vector<int>{}}) {
        // Needs equal to the plain weighted widths, or an empty list of needs, must give exactly
        // the layout that Cells gives.
        const std::vector<PageLayout::Cell> fitted = layout.FitCells(kEnglishWeights, needs);
        ASSERT_EQ(fitted.size(), kEnglishWidths2570.size());
        ExpectContiguous(fitted);
        for (std::size_t i = 0; i < fitted.size(); ++i)
            EXPECT_EQ(fitted[i].width, kEnglishWidths2570[i]) << i;
    }
}

TEST(PageLayoutTest, FittedCellsOfNoWeightAreNone) {
    const PageLayout layout = PageLayout::ForPrintableArea(2870, 2000);
    EXPECT_TRUE(layout.FitCells({}, {}).empty());
    EXPECT_TRUE(layout.FitCells({0, 0}, {100, 100}).empty());
}

TEST(PageLayoutTest, FittedCellsWidenWhatDoesNotFitAndShareTheRestByWeight) {
    const PageLayout layout = PageLayout::ForPrintableArea(2870, 2000); // V = 2570
    // Column 6 (90 of 1770: 131 units) needs 160, column 10 (130 units) 140.
    std::vector<int> needs(kEnglishWeights.size(), 60);
    needs[6] = 160;
    needs[10] = 140;
    const std::vector<PageLayout::Cell> cells = layout.FitCells(kEnglishWeights, needs);
    ASSERT_EQ(cells.size(), kEnglishWeights.size());
    ExpectContiguous(cells);
    // The others share the remaining 2570 - 160 - 140 = 2270 units by their
    // weights (1590 in all): edges at 2270 * (free weights before) / 1590.
    const std::vector<int> widths = {142, 300, 300, 285, 286, 157, 160, 243, 157, 228, 140, 172};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].width, widths[i]) << i;
        if (i != 6 && i != 10) {
            // The room given to the two widened columns must come out of every other column.
            EXPECT_LT(cells[i].width, kEnglishWidths2570[i]) << i;
        }
    }
    EXPECT_EQ(cells.back().x + cells.back().width, 2870 - 150);
}

// Random weights and needs: every cell holds its need; while the needs fit,
// the cells fill the usable width exactly, beyond it they run on.
TEST(PageLayoutTest, FittedCellsHoldEveryNeed) {
    // A fixed seed makes every run check the same 2000 layouts, so a failing round number can be
    // replayed.
    std::mt19937 random(24);
    for (int round = 0; round < 2000; ++round) {
        const int width = 600 + static_cast<int>(random() % 3000);
        const PageLayout layout = PageLayout::ForPrintableArea(width, 2000);
        const std::size_t count = 1 + random() % 14;
        std::vector<unsigned> weights;
        std::vector<int> needs;
        long long needSum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Weights start at 1, so no round has a zero weight sum and FitCells must return count
            // cells.
            weights.push_back(1 + random() % 300);
            needs.push_back(static_cast<int>(random() % 400));
            needSum += needs.back();
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<PageLayout::Cell> cells = layout.FitCells(weights, needs);
        ASSERT_EQ(cells.size(), count);
        ExpectContiguous(cells);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_GE(cells[i].width, needs[i]) << i;
        const int end = cells.back().x + cells.back().width;
        // When the needs overflow, contiguity plus an end at kMargin + needSum means each cell is
        // exactly its need.
        if (needSum <= layout.UsableWidth())
            EXPECT_EQ(end, width - PageLayout::kMargin);
        else
            EXPECT_EQ(end, PageLayout::kMargin + needSum);
    }
}

TEST(PageLayoutTest, HeaderAndFooterStayInsideThePageAndOutsideTheBody) {
    // Heights step by 7 from 400 to 4200, so the remainder U mod 50, and with it the centring,
    // takes many values.
    for (int height = 400; height <= 4200; height += 7) {
        const PageLayout layout = PageLayout::ForPrintableArea(2970, height);
        const int firstTop = layout.LineTop(0);
        const int lastBottom = layout.LineTop(layout.linesPerPage - 1) - PageLayout::kLineHeight;
        // The header text sits above its rule and must not rise above the top of the printable
        // area at y = 0.
        const int headerTitleTop =
            layout.HeaderRuleY() + PageLayout::kHeaderGap + PageLayout::kHeaderFooterHeight;
        const int footerTextBottom =
            layout.FooterRuleY() - PageLayout::kFooterGap - PageLayout::kHeaderFooterHeight;
        EXPECT_LE(headerTitleTop, 0) << height;
        // The header rule must lie above the first line's top and the footer rule below the last
        // line's bottom, so neither crosses the body.
        EXPECT_GT(layout.HeaderRuleY(), firstTop) << height;
        EXPECT_LT(layout.FooterRuleY(), lastBottom) << height;
        if (height >= 1000) { // a real sheet of paper: the footer fits on it
            EXPECT_GE(footerTextBottom, -height) << height;
        }
    }
}

} // namespace
