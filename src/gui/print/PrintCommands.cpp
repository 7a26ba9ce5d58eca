/*
 * Runs the print menu commands on the printing object kept as a direct child of the main frame.
 * Print and Print View first prepare the report, and for Print that step opens the set-up dialog.
 * Print then goes through PrintPrepared, which also ends the job, and shows any failure through
 * the message service. Print View ends the job itself once its dialog closes, and if the user
 * asked to print it runs the whole Print command again.
 */
#include "gui/print/PrintCommands.h"

#include "core/document/RadioDocument.h"
#include "core/report/ReportTexts.h"
#include "core/settings/Settings.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Utf8.h"
#include "gui/print/PrintPreviewDlg.h"
#include "gui/print/ReportPrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace printcommands {

namespace {

// The language message of that number, with the detail on a line of its own when one is given.
void ShowMessage(const PrintContext& context, int number, const QString& detail = QString()) {
    QString text = Utf8(context.settings.GetMessage(number));
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    context.messages.Show(text);
}

} // namespace

CReportPrinter& ReportPrinterOf(QWidget& frame) {
    // Only a direct child counts; a new one is parented to the frame, so Qt deletes it with the
    // frame and every later call finds that same object.
    CReportPrinter* printer =
        frame.findChild<CReportPrinter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!printer)
        printer = new CReportPrinter(&frame);
    return *printer;
}

void OnFilePrint(QWidget& frame, const PrintContext& context) {
    CReportPrinter& printer = ReportPrinterOf(frame);
    if (!printer.PrepareReport(&context.document.Data(), context.settings, false, &frame))
        return; // cancelled: nothing printed, nothing said
    switch (printer.PrintPrepared()) {
    case CReportPrinter::Result::Printed:
        break;
    case CReportPrinter::Result::NoPrinter:
        ShowMessage(context, reporttext::kMsgNoPrinter);
        break;
    case CReportPrinter::Result::PrinterFailed:
        ShowMessage(context, reporttext::kMsgPrintFailed);
        break;
    case CReportPrinter::Result::FileFailed:
        // The detail is the PDF file name the dialog left on the printer.
        ShowMessage(context, reporttext::kMsgPdfFailed, printer.Printer().outputFileName());
        break;
    }
}

void OnFilePrintPreview(QWidget& frame, const PrintContext& context) {
    CReportPrinter& printer = ReportPrinterOf(frame);
    if (!printer.PrepareReport(&context.document.Data(), context.settings, true, &frame))
        return;
    bool print = false;
    {
        // Scoped so the dialog, which paints from the prepared report, is gone before EndReport
        // frees the lines.
        CPrintPreviewDlg dialog(printer, context.settings, &frame);
        dialog.exec();
        print = dialog.PrintRequested();
    }
    printer.EndReport();
    if (print)
        OnFilePrint(frame, context);
}

void OnFilePrintSetup(QWidget& frame) {
    std::unique_ptr<QPageSetupDialog> dialog = ReportPrinterOf(frame).CreateSetupDialog(&frame);
    dialog->exec();
}

std::unique_ptr<QDialog> CreateDialog(const QString& name, QWidget& frame,
                                      const PrintContext& context) {
    CReportPrinter& printer = ReportPrinterOf(frame);
    if (name == QLatin1String("print"))
        return printer.CreatePrintDialog(&frame);
    if (name == QLatin1String("printsetup"))
        return printer.CreateSetupDialog(&frame);
    if (name == QLatin1String("printpreview")) {
        if (!printer.PrepareReport(&context.document.Data(), context.settings, true, &frame))
            return nullptr;
        return std::make_unique<CPrintPreviewDlg>(printer, context.settings, &frame);
    }
    return nullptr;
}

} // namespace printcommands
