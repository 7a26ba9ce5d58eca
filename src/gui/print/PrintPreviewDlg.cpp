/*
 * Shows the prepared report in a QPrintPreviewWidget drawn on the report printer's own printer, so
 * the pages follow its paper and orientation. The widget asks for pages through paintRequested,
 * which RenderReport answers. Each rebuild or page step refreshes the page label and whether
 * Previous and Next are enabled. Print only sets a flag and accepts; the caller reads
 * PrintRequested after exec returns.
 */
#include "gui/print/PrintPreviewDlg.h"

#include "core/report/ReportTexts.h"
#include "core/settings/Settings.h"
#include "gui/controls/Utf8.h"
#include "gui/print/ReportPrinter.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One hook shared by every preview dialog; it stays empty unless SetShownHook sets one.
CPrintPreviewDlg::ShownHook g_shownHook;

// A language text, or the English text when the file lacks it.
QString TextOr(const CSettings& settings, int number, const char* fallback) {
    // An empty text counts as missing, so the English fallback is used instead.
    const std::string text = settings.GetText(number);
    return text.empty() ? QString::fromLatin1(fallback) : Utf8(text);
}

} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(CReportPrinter& printer, const CSettings& settings,
                                   QWidget* parent)
    : QDialog(parent), m_printer(printer) {
    setWindowTitle(TextOr(settings, reporttext::kPreviewCaption, "Print Preview"));
    m_strPageFormat = TextOr(settings, reporttext::kPageOf, "Page %d of %d");

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pPrint = toolBar->addAction(TextOr(settings, reporttext::kPreviewPrint, "&Print..."));
    m_pPrint->setShortcut(QKeySequence::Print);
    toolBar->addSeparator();
    m_pPrevious =
        toolBar->addAction(TextOr(settings, reporttext::kPreviewPrevious, "P&revious Page"));
    m_pPrevious->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_pNext = toolBar->addAction(TextOr(settings, reporttext::kPreviewNext, "&Next Page"));
    m_pNext->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_pPageLabel = new QLabel(this);
    m_pPageLabel->setContentsMargins(8, 0, 8, 0);
    toolBar->addWidget(m_pPageLabel);
    toolBar->addSeparator();
    m_pZoomIn = toolBar->addAction(TextOr(settings, reporttext::kPreviewZoomIn, "Zoom &In"));
    m_pZoomIn->setShortcut(QKeySequence::ZoomIn);
    m_pZoomOut = toolBar->addAction(TextOr(settings, reporttext::kPreviewZoomOut, "Zoom &Out"));
    m_pZoomOut->setShortcut(QKeySequence::ZoomOut);
    m_pWholePage = toolBar->addAction(TextOr(settings, reporttext::kPreviewFit, "&Whole Page"));
    toolBar->addSeparator();
    m_pClose = toolBar->addAction(TextOr(settings, reporttext::kPreviewClose, "&Close"));

    m_pPreview = new QPrintPreviewWidget(&printer.Printer(), this);
    m_pPreview->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { m_printer.RenderReport(*target); });
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this,
            &CPrintPreviewDlg::UpdatePageState);

    connect(m_pPrint, &QAction::triggered, this, [this] {
        m_bPrintRequested = true;
        // Accepting ends exec with the flag set, so the caller can run the print command after the
        // window is gone.
        accept();
    });
    connect(m_pPrevious, &QAction::triggered, this, [this] {
        m_pPreview->setCurrentPage(CurrentPage() - 1);
        UpdatePageState();
    });
    connect(m_pNext, &QAction::triggered, this, [this] {
        m_pPreview->setCurrentPage(CurrentPage() + 1);
        UpdatePageState();
    });
    connect(m_pZoomIn, &QAction::triggered, m_pPreview, [this] { m_pPreview->zoomIn(); });
    connect(m_pZoomOut, &QAction::triggered, m_pPreview, [this] { m_pPreview->zoomOut(); });
    connect(m_pWholePage, &QAction::triggered, m_pPreview, &QPrintPreviewWidget::fitInView);
    connect(m_pClose, &QAction::triggered, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_pPreview, 1);

    // Most of the screen: a landscape page is wide.
    QSize size(1000, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    // Builds the pages now, so the first UpdatePageState sees the real page count.
    m_pPreview->updatePreview();
    UpdatePageState();
}

void CPrintPreviewDlg::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

void CPrintPreviewDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base class has shown the window, so the hook gets a visible dialog.
    if (g_shownHook)
        g_shownHook(this);
}

int CPrintPreviewDlg::CurrentPage() const {
    return m_pPreview->currentPage();
}

int CPrintPreviewDlg::PageCount() const {
    return m_pPreview->pageCount();
}

void CPrintPreviewDlg::UpdatePageState() {
    m_pPageLabel->setText(
        CReportPrinter::PageNumberText(m_strPageFormat, CurrentPage(), PageCount()));
    // Pages count from 1. With page 1 of 3, the default format makes the label read "Page 1 of 3",
    // Previous is off and Next is on.
    m_pPrevious->setEnabled(CurrentPage() > 1);
    m_pNext->setEnabled(CurrentPage() < PageCount());
}
