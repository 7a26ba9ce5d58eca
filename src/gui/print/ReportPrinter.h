#pragma once

#include "core/report/ChannelReport.h"
#include "core/report/PageLayout.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class CRadioData;
class CSettings;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPageSetupDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

// The printing object: the program's printer settings, the report's line list
// of the current job and the painting of its pages. One job runs
// PrepareReport, BeginReport, PrintPage for each page and EndReport; a preview
// paints the same pages into its window.
//
// While a page is painted the painter works in 0.1 mm with the y axis
// pointing up and the origin at the top-left corner of the printable area
// (PageLayout); the texts are drawn upright through a flip of that mapping.
// No value is cut: the columns of a table widen to their widest text, and a
// table too wide for the paper is drawn in a smaller font.
class CReportPrinter : public QObject {
    Q_OBJECT

public:
    // Answers the print set-up dialog in place of the user: gets the printer
    // as the dialog would show it, may change it, answers true for Print.
    using PrintDialogHook = std::function<bool(QPrinter& printer)>;
    static void SetPrintDialogHook(PrintDialogHook hook);

    // What a job ended with.
    enum class Result { Printed, NoPrinter, PrinterFailed, FileFailed };

    explicit CReportPrinter(QObject* parent = nullptr);
    ~CReportPrinter() override;

    // The printer settings the commands share: the printer, its paper and
    // orientation as the set-up dialogs leave them.
    QPrinter& Printer() { return *m_pPrinter; }
    // A4 paper in landscape orientation, where every print starts.
    void PresetPaper();

    // The dialogs of the print commands, built but not shown: Print (set-up
    // only, preset to A4 landscape) and Print Setup.
    std::unique_ptr<QPrintDialog> CreatePrintDialog(QWidget* parent);
    std::unique_ptr<QPageSetupDialog> CreateSetupDialog(QWidget* parent);

    // Builds the line list of a job from the record store. A print first
    // shows the set-up dialog (answers false when the user cancels) and puts
    // the window title into the page header; a preview leaves the header
    // title empty. False without a record store.
    bool PrepareReport(const CRadioData* radioData, const CSettings& settings, bool preview,
                       QWidget* parent = nullptr);
    // The line list, header title and footer text of a job built elsewhere
    // (tevcli's PDF).
    void SetReport(const CChannelReport& report, const CSettings& settings, const QString& title,
                   bool preview);

    // Fonts, page geometry and page count for the device; nothing without a
    // painter or a device.
    void BeginReport(QPainter* painter, QPagedPaintDevice* device);
    // The 0.1 mm, y-up mapping on a painter of a printing device.
    static void ApplyPageMapping(QPainter& painter, const QPagedPaintDevice& device);
    void PrintPage(QPainter& painter, int page);
    // Frees the lines and the fonts and clears the preview flag.
    void EndReport();

    // Paints every page of the prepared job onto the device (a printer, a
    // PDF writer or a preview's printer); false when the device cannot be
    // painted on. The lines stay for another pass (a preview repaints).
    bool RenderReport(QPagedPaintDevice& device);
    // Prints the prepared job on the printer chosen in the dialog, or writes
    // the PDF file chosen there through a temporary file; ends the job.
    Result PrintPrepared();
    // Writes the prepared job as a PDF file with the printer's paper through
    // a temporary file and a rename; false when the file cannot be written.
    bool WritePdf(const QString& path);

    const std::vector<CPrintLine>& Lines() const { return m_lines; }
    // Where the cells of a line lie and the font its texts are drawn in, from
    // BeginReport to EndReport (empty and the normal font before).
    std::vector<PageLayout::Cell> LineCells(std::size_t line) const;
    QFont LineFont(std::size_t line) const;
    const QString& HeaderTitle() const { return m_strTitle; }
    bool IsPreview() const { return m_bPreview; }
    int PageCount() const { return m_nPageCount; }
    const PageLayout& Layout() const { return m_layout; }

    // A page text: the first "%d" of the format becomes the page, the second
    // the page count. A language text is never used as a printf format.
    static QString PageNumberText(QString format, int page, int count);

    // The font family list of the report: a metric match of Arial for Latin
    // text, then a CJK font for the Chinese language file.
    static QStringList FontFamilies();

private:
    void FitColumns();
    std::vector<int> ColumnNeeds(const QFont& font, std::size_t first, std::size_t end) const;
    void DrawText(QPainter& painter, const QFont& font, int x, int yTop, int width, int height,
                  const QString& text, Qt::Alignment align);
    QString FitText(const QFont& font, const QString& text, int width) const;

    std::unique_ptr<QPrinter> m_pPrinter;
    bool m_bPreview = false;
    std::vector<CPrintLine> m_lines;
    QString m_strTitle;
    QString m_strPageFormat;
    QString m_strDateTime;
    std::unique_ptr<QFont> m_pHeaderFont;
    std::unique_ptr<QFont> m_pNormalFont;
    std::unique_ptr<QFont> m_pTitleFont;
    PageLayout m_layout;
    int m_nPageCount = 0;
    // Per line: its cells, fitted to the widest text of each column among
    // the neighbouring lines of its shape, and its font.
    std::vector<std::vector<PageLayout::Cell>> m_lineCells;
    std::vector<QFont> m_lineFonts;
};
