#include "core/report/PageLayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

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

INSTANTIATE_TEST_SUITE_P(Heights, PageLayoutAreaTest,
                         ::testing::Values(AreaCase{2100, 25, 31}, AreaCase{2000, 25, 29},
                                           AreaCase{2073, 36, 30}, AreaCase{2049, 49, 29},
                                           AreaCase{2970, 35, 48},
                                           // too small for the five spare lines: one line
                                           AreaCase{500, 25, 1}, AreaCase{100, 25, 1}));

TEST(PageLayoutTest, PageCountAndLineRangesCoverEveryLineOnce) {
    const PageLayout layout = PageLayout::ForPrintableArea(2970, 2100); // N = 31
    EXPECT_EQ(layout.PageCount(0), 1);
    EXPECT_EQ(layout.PageCount(1), 1);
    EXPECT_EQ(layout.PageCount(31), 1);
    EXPECT_EQ(layout.PageCount(32), 2);
    EXPECT_EQ(layout.PageCount(139), 5);
    for (std::size_t lines : {1u, 31u, 32u, 62u, 139u}) {
        std::size_t next = 0;
        for (int p = 1; p <= layout.PageCount(lines); ++p) {
            EXPECT_EQ(layout.FirstLineOfPage(p), next) << lines << " lines, page " << p;
            next = layout.EndLineOfPage(p, lines);
            EXPECT_LE(next - layout.FirstLineOfPage(p), 31u);
        }
        EXPECT_EQ(next, lines);
    }
}

TEST(PageLayoutTest, CellsShareTheUsableWidthByWeight) {
    // V = 2970 - 300 = 2670.
    const PageLayout layout = PageLayout::ForPrintableArea(2970, 2100);
    const std::vector<PageLayout::Cell> labels = layout.Cells({2, 1, 1});
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].x, 150);
    EXPECT_EQ(labels[0].width, 1335);
    EXPECT_EQ(labels[1].x, 150 + 1335);
    EXPECT_EQ(labels[1].width, 667);
    EXPECT_EQ(labels[2].x, 150 + 2002);

    // The channel tables (S = 1770 and 1800): cell edges are
    // V * (weights before) / S. The table
    // fills the width and no cell runs into the next, in both languages.
    for (const std::vector<unsigned>& weights :
         {std::vector<unsigned>{100, 210, 210, 200, 200, 110, 90, 170, 110, 160, 90, 120},
          std::vector<unsigned>{140, 210, 210, 170, 170, 110, 90, 170, 160, 160, 90, 120}}) {
        const std::vector<PageLayout::Cell> cells = layout.Cells(weights);
        ASSERT_EQ(cells.size(), weights.size());
        unsigned sum = 0;
        for (unsigned w : weights)
            sum += w;
        unsigned before = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].x, 150 + static_cast<int>(before * 2670 / sum)) << i;
            if (i + 1 < cells.size()) {
                EXPECT_EQ(cells[i].x + cells[i].width,
                          150 + static_cast<int>((before + weights[i]) * 2670 / sum));
            }
            before += weights[i];
        }
        EXPECT_EQ(cells.back().x + cells.back().width, 2970 - 150);
    }
    EXPECT_TRUE(layout.Cells({}).empty());
    EXPECT_TRUE(layout.Cells({0, 0}).empty());
}

// The cells end where the next begin, from the left margin on.
void ExpectContiguous(const std::vector<PageLayout::Cell>& cells) {
    int x = PageLayout::kMargin;
    for (const PageLayout::Cell& cell : cells) {
        EXPECT_EQ(cell.x, x);
        EXPECT_GE(cell.width, 0);
        x = cell.x + cell.width;
    }
}

TEST(PageLayoutTest, FittedCellsKeepTheWeightsWhereTheTextsFit) {
    const PageLayout layout = PageLayout::ForPrintableArea(2870, 2000);
    const std::vector<unsigned> weights = {100, 210, 210, 200, 200, 110,
                                           90,  170, 110, 160, 90,  120};
    // Needs below every share (and none at all) change nothing.
    std::vector<int> small;
    for (const PageLayout::Cell& cell : layout.Cells(weights))
        small.push_back(cell.width);
    for (const std::vector<int>& needs : {small, std::vector<int>{}}) {
        const std::vector<PageLayout::Cell> fitted = layout.FitCells(weights, needs);
        const std::vector<PageLayout::Cell> plain = layout.Cells(weights);
        ASSERT_EQ(fitted.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(fitted[i].x, plain[i].x) << i;
            EXPECT_EQ(fitted[i].width, plain[i].width) << i;
        }
    }
}

TEST(PageLayoutTest, FittedCellsOfNoWeightAreNone) {
    const PageLayout layout = PageLayout::ForPrintableArea(2870, 2000);
    EXPECT_TRUE(layout.FitCells({}, {}).empty());
    EXPECT_TRUE(layout.FitCells({0, 0}, {100, 100}).empty());
}

TEST(PageLayoutTest, FittedCellsWidenWhatDoesNotFitAndShareTheRestByWeight) {
    const PageLayout layout = PageLayout::ForPrintableArea(2870, 2000); // V = 2570
    const std::vector<unsigned> weights = {100, 210, 210, 200, 200, 110,
                                           90,  170, 110, 160, 90,  120};
    const std::vector<PageLayout::Cell> plain = layout.Cells(weights);
    // Column 6 (90 of 1770: 130 units) needs 160, column 10 needs 140.
    std::vector<int> needs(weights.size(), 60);
    needs[6] = 160;
    needs[10] = 140;
    ASSERT_LT(plain[6].width, needs[6]);
    ASSERT_LT(plain[10].width, needs[10]);
    const std::vector<PageLayout::Cell> cells = layout.FitCells(weights, needs);
    ASSERT_EQ(cells.size(), weights.size());
    ExpectContiguous(cells);
    EXPECT_EQ(cells.back().x + cells.back().width, 2870 - 150);
    EXPECT_EQ(cells[6].width, 160);
    EXPECT_EQ(cells[10].width, 140);
    // The others give up the difference in proportion to their weights.
    const int rest = 2570 - 160 - 140;
    const unsigned restWeight = 1770 - 90 - 90;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i == 6 || i == 10)
            continue;
        EXPECT_NEAR(cells[i].width, static_cast<double>(rest) * weights[i] / restWeight, 1.0) << i;
        EXPECT_LT(cells[i].width, plain[i].width) << i;
    }
}

// Random weights and needs: every cell holds its need; while the needs fit,
// the cells fill the usable width exactly, beyond it they run on.
TEST(PageLayoutTest, FittedCellsHoldEveryNeed) {
    std::mt19937 random(24);
    for (int round = 0; round < 2000; ++round) {
        const int width = 600 + static_cast<int>(random() % 3000);
        const PageLayout layout = PageLayout::ForPrintableArea(width, 2000);
        const std::size_t count = 1 + random() % 14;
        std::vector<unsigned> weights;
        std::vector<int> needs;
        long long needSum = 0;
        for (std::size_t i = 0; i < count; ++i) {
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
        if (needSum <= layout.UsableWidth())
            EXPECT_EQ(end, width - PageLayout::kMargin);
        else
            EXPECT_EQ(end, PageLayout::kMargin + needSum);
    }
}

TEST(PageLayoutTest, HeaderAndFooterStayInsideThePageAndOutsideTheBody) {
    for (int height = 400; height <= 4200; height += 7) {
        const PageLayout layout = PageLayout::ForPrintableArea(2970, height);
        const int firstTop = layout.LineTop(0);
        const int lastBottom = layout.LineTop(layout.linesPerPage - 1) - PageLayout::kLineHeight;
        const int headerTitleTop =
            layout.HeaderRuleY() + PageLayout::kHeaderGap + PageLayout::kHeaderFooterHeight;
        const int footerTextBottom =
            layout.FooterRuleY() - PageLayout::kFooterGap - PageLayout::kHeaderFooterHeight;
        EXPECT_LE(headerTitleTop, 0) << height;
        EXPECT_GT(layout.HeaderRuleY(), firstTop) << height;
        EXPECT_LT(layout.FooterRuleY(), lastBottom) << height;
        if (height >= 1000) { // a real sheet of paper: the footer fits on it
            EXPECT_GE(footerTextBottom, -height) << height;
        }
    }
}

} // namespace
