#include "core/report/PageLayout.h"

#include <algorithm>
#include <numeric>

PageLayout PageLayout::ForPrintableArea(int width, int height) {
    PageLayout layout;
    layout.width = std::max(width, 0);
    layout.height = std::max(height, 0);
    // U is the height between the top margin and a bottom margin of the same
    // size. Five lines of it are kept free: the first line starts four lines
    // below the top margin's end, and one line stays empty at the bottom.
    const int usable = std::max(layout.height - 2 * kMargin, 0);
    layout.centring = (usable % kLineHeight + kLineHeight) / 2;
    layout.linesPerPage = std::max(usable / kLineHeight - 5, 1);
    return layout;
}

int PageLayout::PageCount(std::size_t lineCount) const {
    const std::size_t n = static_cast<std::size_t>(linesPerPage);
    return std::max(1, static_cast<int>((lineCount + n - 1) / n));
}

std::size_t PageLayout::FirstLineOfPage(int page) const {
    return static_cast<std::size_t>(std::max(page - 1, 0)) * static_cast<std::size_t>(linesPerPage);
}

std::size_t PageLayout::EndLineOfPage(int page, std::size_t lineCount) const {
    return std::min(FirstLineOfPage(page) + static_cast<std::size_t>(linesPerPage), lineCount);
}

int PageLayout::LineTop(int row) const {
    return -(4 * kLineHeight + centring + kMargin - 2 * kMargin) - row * kLineHeight;
}

std::vector<PageLayout::Cell> PageLayout::Cells(const std::vector<unsigned>& weights) const {
    std::vector<Cell> cells;
    unsigned sum = 0;
    for (unsigned w : weights)
        sum += w;
    if (sum == 0)
        return cells;
    // Edges from the running sum of the weights, so that the cells fill the
    // usable width and each ends where the next begins.
    const long long usable = std::max(width - 2 * kMargin, 0);
    unsigned before = 0;
    for (unsigned w : weights) {
        const int left = kMargin + static_cast<int>(before * usable / sum);
        const int right = kMargin + static_cast<int>((before + w) * usable / sum);
        cells.push_back({left, right - left});
        before += w;
    }
    return cells;
}

int PageLayout::UsableWidth() const {
    return std::max(width - 2 * kMargin, 0);
}

std::vector<PageLayout::Cell> PageLayout::FitCells(const std::vector<unsigned>& weights,
                                                   const std::vector<int>& needs) const {
    const std::size_t count = weights.size();
    if (std::accumulate(weights.begin(), weights.end(), 0ULL) == 0)
        return {};
    const auto need = [&needs](std::size_t i) {
        return i < needs.size() ? std::max(needs[i], 0) : 0;
    };
    // Fixing a cell at its need leaves less for the others, so their shares
    // only shrink: each pass fixes at least one more cell or ends.
    std::vector<bool> fixed(count, false);
    std::vector<long long> widths(count, 0);
    for (;;) {
        long long rest = UsableWidth();
        unsigned long long freeWeight = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (fixed[i])
                rest -= widths[i];
            else
                freeWeight += weights[i];
        }
        rest = std::max(rest, 0LL);
        bool changed = false;
        unsigned long long before = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (fixed[i])
                continue;
            const long long left =
                freeWeight ? static_cast<long long>(before * rest / freeWeight) : 0;
            const long long right =
                freeWeight ? static_cast<long long>((before + weights[i]) * rest / freeWeight) : 0;
            before += weights[i];
            widths[i] = right - left;
            if (widths[i] < need(i)) {
                widths[i] = need(i);
                fixed[i] = true;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    // Room nobody shares (every cell fixed) goes to the last cell.
    long long used = 0;
    for (long long w : widths)
        used += w;
    if (count > 0 && used < UsableWidth())
        widths.back() += UsableWidth() - used;

    std::vector<Cell> cells;
    long long x = kMargin;
    for (long long w : widths) {
        cells.push_back({static_cast<int>(x), static_cast<int>(w)});
        x += w;
    }
    return cells;
}

int PageLayout::HeaderRuleY() const {
    // Title (30 high) with its bottom 8 above the rule, 7 below the top edge.
    return -(7 + kHeaderFooterHeight + kHeaderGap);
}

int PageLayout::FooterRuleY() const {
    // Mirror of the header at the bottom edge, but never above the bottom of
    // a full page's last line.
    const int mirrored = -(height - 7 - kHeaderFooterHeight - kFooterGap);
    const int lastLineBottom = LineTop(linesPerPage - 1) - kLineHeight;
    return std::min(mirrored, lastLineBottom - kFooterGap);
}
