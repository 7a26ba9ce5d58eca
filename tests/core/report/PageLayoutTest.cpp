#include "core/report/PageLayout.h"

#include <gtest/gtest.h>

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
