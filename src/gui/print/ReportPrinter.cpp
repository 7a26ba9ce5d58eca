/*
 * Turns the report's line list into painted pages on any paged device: a printer, a PDF writer or
 * a preview. PrepareReport or SetReport fills in the lines, the title and the page format.
 * RenderReport then runs BeginReport, which makes the fonts, page geometry, page count and
 * per-line cells for that device, and calls PrintPage for each page under the 0.1 mm, y-up
 * mapping. PrintPrepared either prints or writes a PDF built in memory, and ends with EndReport on
 * every outcome.
 */
#include "gui/print/ReportPrinter.h"

#include "core/platform/Files.h"
#include "core/report/ReportTexts.h"
#include "core/settings/Settings.h"
#include "gui/controls/Utf8.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Shared by all printing objects; when it is set, PrepareReport asks it instead of showing the
// set-up dialog.
CReportPrinter::PrintDialogHook g_printDialogHook;

// Font heights in 0.1 mm (the height of a line of text, ascent plus
// descent) and weights of the header and footer, the lines and the titles.
constexpr int kHeaderFontHeight = 30;
constexpr int kNormalFontHeight = 35;
constexpr int kTitleFontHeight = 50;
// Pen width of the header and footer rules in page units, which is 0.2 mm.
constexpr int kRuleWidth = 2;
// Room between a cell's text and the next cell's: 2.5 mm, three blanks.
constexpr int kCellGap = 25;

// Printers report their resolution per inch; the page works in 0.1 mm.
constexpr double kTenthMmPerInch = 254.0;

// A font whose text line (ascent plus descent) is height units high.
QFont ReportFont(int height, QFont::Weight weight) {
    QFont font;
    font.setFamilies(CReportPrinter::FontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(weight);
    // Measured at a large probe size and then scaled. If ascent plus descent is 1150 at size 1000,
    // a height of 35 gives a pixel size of qRound(35 * 1000 / 1150) = 30.
    QFont probe = font;
    probe.setPixelSize(1000);
    const QFontMetricsF metrics(probe);
    const qreal line = metrics.ascent() + metrics.descent();
    // A font without usable metrics falls back to the height itself, and the pixel size never
    // drops below 1.
    font.setPixelSize(line > 0 ? qMax(1, qRound(height * 1000.0 / line)) : height);
    return font;
}

// Units a cell needs for a text: its advance in the font and the gap that
// keeps it off the next cell's text.
int TextNeed(const QFont& font, const QString& text) {
    // An empty text needs nothing, not even the gap, so a column empty in every line of a block
    // takes no room.
    if (text.isEmpty())
        return 0;
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + kCellGap;
}

} // namespace

void CReportPrinter::SetPrintDialogHook(PrintDialogHook hook) {
    g_printDialogHook = std::move(hook);
}

CReportPrinter::CReportPrinter(QObject* parent)
    : QObject(parent), m_pPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    PresetPaper();
}

CReportPrinter::~CReportPrinter() = default;

QStringList CReportPrinter::FontFamilies() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("WenQuanYi Micro Hei")};
}

void CReportPrinter::PresetPaper() {
    m_pPrinter->setPageSize(QPageSize(QPageSize::A4));
    m_pPrinter->setPageOrientation(QPageLayout::Landscape);
}

std::unique_ptr<QPrintDialog> CReportPrinter::CreatePrintDialog(QWidget* parent) {
    // Reset before each Print dialog, so a print starts on A4 landscape whatever Print Setup chose
    // earlier.
    PresetPaper();
    auto dialog = std::make_unique<QPrintDialog>(m_pPrinter.get(), parent);
    // Printer, paper, orientation and copies; always the whole report, and
    // printing to a PDF file for a machine without a printer.
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog->setPrintRange(QAbstractPrintDialog::AllPages);
    return dialog;
}

std::unique_ptr<QPageSetupDialog> CReportPrinter::CreateSetupDialog(QWidget* parent) {
    return std::make_unique<QPageSetupDialog>(m_pPrinter.get(), parent);
}

bool CReportPrinter::PrepareReport(const CRadioData* radioData, const CSettings& settings,
                                   bool preview, QWidget* parent) {
    if (!radioData)
        return false;
    m_bPreview = preview;
    // Cleared before the dialog, so a cancelled print leaves no lines from an earlier job.
    m_lines.clear();
    QString title;
    if (!preview) {
        bool accepted = false;
        if (g_printDialogHook) {
            PresetPaper();
            accepted = g_printDialogHook(*m_pPrinter);
        } else {
            std::unique_ptr<QPrintDialog> dialog = CreatePrintDialog(parent);
            accepted = dialog->exec() == QDialog::Accepted;
        }
        if (!accepted)
            return false;
        title = Utf8(settings.m_strTitle);
    }
    CChannelReport report;
    report.Build(*radioData, settings);
    SetReport(report, settings, title, preview);
    return true;
}

void CReportPrinter::SetReport(const CChannelReport& report, const CSettings& settings,
                               const QString& title, bool preview) {
    const std::string pageFormat = settings.GetText(reporttext::kPageOf);
    // An empty language text falls back to the English format, which PageNumberText fills without
    // printf.
    m_strPageFormat = pageFormat.empty() ? QStringLiteral("Page %d of %d") : Utf8(pageFormat);
    m_lines = report.Lines();
    m_strTitle = title;
    m_bPreview = preview;
}

void CReportPrinter::BeginReport(QPainter* painter, QPagedPaintDevice* device) {
    if (!painter || !device)
        return;
    m_pHeaderFont = std::make_unique<QFont>(ReportFont(kHeaderFontHeight, QFont::Normal));
    m_pNormalFont = std::make_unique<QFont>(ReportFont(kNormalFontHeight, QFont::Normal));
    m_pTitleFont = std::make_unique<QFont>(ReportFont(kTitleFontHeight, QFont::Black));
    // The printable area in whole millimetres, as printers report it.
    const QRectF area = device->pageLayout().paintRect(QPageLayout::Millimeter);
    // Millimetres are truncated before the change to 0.1 mm: a printable width of 277.3 mm becomes
    // 2770.
    m_layout = PageLayout::ForPrintableArea(static_cast<int>(area.width()) * 10,
                                            static_cast<int>(area.height()) * 10);
    // Counted from this device's geometry, so a preview and a print on different paper each get
    // their own count.
    m_nPageCount = m_layout.PageCount(m_lines.size());
    FitColumns();
    m_strDateTime = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

std::vector<int> CReportPrinter::ColumnNeeds(const QFont& font, std::size_t first,
                                             std::size_t end) const {
    std::vector<int> needs;
    // The list grows to the longest line's text count; a shorter line leaves the later columns
    // alone. Lines with widths {300, 800} and {500} give needs of {500, 800}.
    for (std::size_t i = first; i < end; ++i) {
        const std::vector<std::string>& texts = m_lines[i].m_texts;
        if (needs.size() < texts.size())
            needs.resize(texts.size(), 0);
        for (std::size_t c = 0; c < texts.size(); ++c)
            needs[c] = std::max(needs[c], TextNeed(font, Utf8(texts[c])));
    }
    return needs;
}

// Neighbouring lines of one kind and one set of weights form a block (the
// channel table with its header, the option list): their columns line up,
// each as wide as its widest text needs, across page breaks too. A block
// whose texts together are wider than the paper gets a smaller font.
void CReportPrinter::FitColumns() {
    // Reset on every pass, so LineCells and LineFont match the current device's usable width.
    m_lineCells.assign(m_lines.size(), {});
    m_lineFonts.assign(m_lines.size(), *m_pNormalFont);
    const int usable = m_layout.UsableWidth();
    for (std::size_t first = 0; first < m_lines.size();) {
        // A block ends at the first line whose kind or weights differ from those of the block's
        // first line.
        std::size_t end = first + 1;
        while (end < m_lines.size() && m_lines[end].m_nKind == m_lines[first].m_nKind &&
               m_lines[end].m_weights == m_lines[first].m_weights)
            ++end;
        QFont font = m_lines[first].IsTitle() ? *m_pTitleFont : *m_pNormalFont;
        std::vector<int> needs = ColumnNeeds(font, first, end);
        long long total = std::accumulate(needs.begin(), needs.end(), 0LL);
        if (total > usable && usable > 0) {
            // Text widths follow the font size; the gaps do not, and glyph
            // widths round, so step down until the block fits.
            int size = std::max(1, static_cast<int>(font.pixelSize() * usable / total));
            for (;;) {
                font.setPixelSize(size);
                needs = ColumnNeeds(font, first, end);
                total = std::accumulate(needs.begin(), needs.end(), 0LL);
                if (total <= usable || size == 1)
                    break;
                --size;
            }
        }
        // The cells come from the first line's weights and the fitted needs; every line of the
        // block shares them and the font.
        const std::vector<PageLayout::Cell> cells =
            m_layout.FitCells(m_lines[first].m_weights, needs);
        for (std::size_t i = first; i < end; ++i) {
            m_lineCells[i] = cells;
            m_lineFonts[i] = font;
        }
        first = end;
    }
}

std::vector<PageLayout::Cell> CReportPrinter::LineCells(std::size_t line) const {
    return line < m_lineCells.size() ? m_lineCells[line] : std::vector<PageLayout::Cell>();
}

QFont CReportPrinter::LineFont(std::size_t line) const {
    if (line < m_lineFonts.size())
        return m_lineFonts[line];
    // Outside the fitted lines this is the normal font, or a default font before BeginReport and
    // after EndReport.
    return m_pNormalFont ? *m_pNormalFont : QFont();
}

void CReportPrinter::ApplyPageMapping(QPainter& painter, const QPagedPaintDevice& device) {
    // Device dots per 0.1 mm: at 1200 dpi that is 1200 / 254, about 4.72. The negative y scale
    // makes y grow upwards, and setWorldTransform replaces the old transform, so repeated calls do
    // not stack.
    const double dotsPerUnit = device.logicalDpiY() / kTenthMmPerInch;
    painter.setWorldTransform(QTransform::fromScale(dotsPerUnit, -dotsPerUnit));
}

QString CReportPrinter::FitText(const QFont& font, const QString& text, int width) const {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The longest start of the text that fits; a character pair outside the
    // basic plane is never split.
    int fits = 0;
    // Binary search for the longest prefix whose advance fits. For 10 characters it tries 5, then
    // 8 or 2, and so on; fits ends as the longest length that passed, possibly 0.
    int lo = 0;
    int hi = static_cast<int>(text.size());
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width) {
            fits = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return text.left(fits);
}

void CReportPrinter::DrawText(QPainter& painter, const QFont& font, int x, int yTop, int width,
                              int height, const QString& text, Qt::Alignment align) {
    if (text.isEmpty() || width <= 0)
        return;
    painter.save();
    painter.setFont(font);
    // Upright text: y turned downwards again, so the cell's top edge yTop
    // becomes -yTop.
    painter.setWorldTransform(QTransform(1, 0, 0, -1, 0, 0), true);
    const QRectF cell(x, -yTop, width, height);
    // The clip keeps glyph overhang inside the cell, even after FitText has shortened the text.
    painter.setClipRect(cell);
    painter.drawText(cell, int(align | Qt::TextSingleLine), FitText(font, text, width));
    painter.restore();
}

QString CReportPrinter::PageNumberText(QString format, int page, int count) {
    for (int value : {page, count}) {
        // Each pass replaces the next remaining "%d", so "Page %d of %d" with 2 and 5 gives "Page
        // 2 of 5". With one "%d" only the page goes in, and with none the format is left as it is.
        const int at = format.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        format.replace(at, 2, QString::number(value));
    }
    return format;
}

void CReportPrinter::PrintPage(QPainter& painter, int page) {
    // Without fonts from BeginReport nothing is drawn; pages count from 1.
    if (!m_pNormalFont || page < 1)
        return;
    const QFont remembered = painter.font();
    const int left = m_layout.RuleLeft();
    const int right = m_layout.RuleRight();
    const int textWidth = right - left;
    QPen pen(Qt::black);
    pen.setWidth(kRuleWidth);
    painter.setPen(pen);

    const int header = m_layout.HeaderRuleY();
    painter.drawLine(left, header, right, header);
    // The title's cell sits above the header rule: its bottom edge is kHeaderGap above the rule,
    // it is kHeaderFooterHeight tall, and the text is bottom-aligned.
    DrawText(painter, *m_pHeaderFont, left,
             header + PageLayout::kHeaderGap + PageLayout::kHeaderFooterHeight, textWidth,
             PageLayout::kHeaderFooterHeight, m_strTitle, Qt::AlignLeft | Qt::AlignBottom);

    const int footer = m_layout.FooterRuleY();
    painter.drawLine(left, footer, right, footer);
    const int footerTop = footer - PageLayout::kFooterGap;
    DrawText(painter, *m_pHeaderFont, left, footerTop, textWidth / 2,
             PageLayout::kHeaderFooterHeight, PageNumberText(m_strPageFormat, page, m_nPageCount),
             Qt::AlignLeft | Qt::AlignTop);
    // The right half takes the rest, so an odd width is covered whole: 2771 splits into 1385 and
    // 1386.
    DrawText(painter, *m_pHeaderFont, left + textWidth / 2, footerTop, textWidth - textWidth / 2,
             PageLayout::kHeaderFooterHeight, m_strDateTime, Qt::AlignRight | Qt::AlignTop);

    const std::size_t first = m_layout.FirstLineOfPage(page);
    const std::size_t end = m_layout.EndLineOfPage(page, m_lines.size());
    for (std::size_t i = first; i < end && i < m_lineCells.size(); ++i) {
        const CPrintLine& line = m_lines[i];
        // Line tops count from the page's first line, so each page's body starts at the same
        // place.
        const int top = m_layout.LineTop(static_cast<int>(i - first));
        const std::vector<PageLayout::Cell>& cells = m_lineCells[i];
        for (std::size_t c = 0; c < cells.size() && c < line.m_texts.size(); ++c)
            DrawText(painter, m_lineFonts[i], cells[c].x, top, cells[c].width,
                     PageLayout::kLineHeight, Utf8(line.m_texts[c]),
                     Qt::AlignLeft | Qt::AlignVCenter);
    }
    painter.setFont(remembered);
}

void CReportPrinter::EndReport() {
    // The printer, title, page format and layout stay; only the job's lines, fitted cells and
    // fonts are dropped.
    m_lines.clear();
    m_lineCells.clear();
    m_lineFonts.clear();
    m_pHeaderFont.reset();
    m_pNormalFont.reset();
    m_pTitleFont.reset();
    m_bPreview = false;
    m_nPageCount = 0;
}

bool CReportPrinter::RenderReport(QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    BeginReport(&painter, &device);
    for (int page = 1; page <= m_nPageCount; ++page) {
        // Page 1 uses the page the painter opened on. Each later page asks the device for a new
        // one, and if the device refuses, the painter is ended and the pass fails.
        if (page > 1 && !device.newPage()) {
            painter.end();
            return false;
        }
        // Set on every page, so each page starts from the same mapping.
        ApplyPageMapping(painter, device);
        PrintPage(painter, page);
    }
    return painter.end();
}

CReportPrinter::Result CReportPrinter::PrintPrepared() {
    Result result = Result::Printed;
    // In PDF output format the file is written by WritePdf instead of painting the printer.
    if (m_pPrinter->outputFormat() == QPrinter::PdfFormat) {
        // A machine without a printer offers only the PDF file; without a
        // file name there is nowhere to print.
        const QString path = m_pPrinter->outputFileName();
        if (path.isEmpty())
            result = Result::NoPrinter;
        else if (!WritePdf(path))
            result = Result::FileFailed;
    } else if (!m_pPrinter->isValid() || !RenderReport(*m_pPrinter) ||
               m_pPrinter->printerState() == QPrinter::Error) {
        result = Result::PrinterFailed;
    }
    // Ends the job on every outcome, so the next command has to prepare again.
    EndReport();
    return result;
}

bool CReportPrinter::WritePdf(const QString& path) {
    // The whole PDF is built in memory first, so a failed rendering writes nothing to the path.
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&buffer);
        // The writer takes the printer's resolution and page layout, so the file matches what the
        // printer would print.
        writer.setResolution(m_pPrinter->resolution());
        writer.setPageLayout(m_pPrinter->pageLayout());
        writer.setTitle(m_strTitle);
        writer.setCreator(QStringLiteral("TEV"));
        if (!RenderReport(writer))
            return false;
    }
    // Read after the block, once the writer has been destroyed.
    const QByteArray& bytes = buffer.data();
    return files::WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.constData(),
                                      static_cast<std::size_t>(bytes.size()));
}
