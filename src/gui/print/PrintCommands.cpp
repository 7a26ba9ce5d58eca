#include "gui/print/PrintCommands.h"

#include "core/report/ReportTexts.h"
#include "core/settings/Settings.h"
#include "gui/app/TEVApp.h"
#include "gui/frame/MainFrame.h"
#include "gui/frame/Utf8.h"
#include "gui/print/PrintPreviewDlg.h"
#include "gui/print/ReportPrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace printcommands {

namespace {

void ShowMessage(int number, const QString& detail = QString()) {
    QString text = Utf8(CSettings::Instance().GetMessage(number));
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    CTEVApp::DoMessageBox(text);
}

} // namespace

CReportPrinter& ReportPrinterOf(CMainFrame& frame) {
    CReportPrinter* printer =
        frame.findChild<CReportPrinter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!printer)
        printer = new CReportPrinter(&frame);
    return *printer;
}

void OnFilePrint(CMainFrame& frame) {
    CTEVApp* app = CTEVApp::Get();
    if (!app)
        return;
    app->SyncImage();
    CReportPrinter& printer = ReportPrinterOf(frame);
    if (!printer.PrepareReport(app->GetRadioData(), CSettings::Instance(), false, &frame))
        return; // cancelled: nothing printed, nothing said
    switch (printer.PrintPrepared()) {
    case CReportPrinter::Result::Printed:
        break;
    case CReportPrinter::Result::NoPrinter:
        ShowMessage(reporttext::kMsgNoPrinter);
        break;
    case CReportPrinter::Result::PrinterFailed:
        ShowMessage(reporttext::kMsgPrintFailed);
        break;
    case CReportPrinter::Result::FileFailed:
        ShowMessage(reporttext::kMsgPdfFailed, printer.Printer().outputFileName());
        break;
    }
}

void OnFilePrintPreview(CMainFrame& frame) {
    CTEVApp* app = CTEVApp::Get();
    if (!app)
        return;
    app->SyncImage();
    CReportPrinter& printer = ReportPrinterOf(frame);
    if (!printer.PrepareReport(app->GetRadioData(), CSettings::Instance(), true, &frame))
        return;
    bool print = false;
    {
        CPrintPreviewDlg dialog(printer, CSettings::Instance(), &frame);
        dialog.exec();
        print = dialog.PrintRequested();
    }
    printer.EndReport();
    if (print)
        OnFilePrint(frame);
}

void OnFilePrintSetup(CMainFrame& frame) {
    std::unique_ptr<QPageSetupDialog> dialog = ReportPrinterOf(frame).CreateSetupDialog(&frame);
    dialog->exec();
}

std::unique_ptr<QDialog> CreateDialog(const QString& name, CMainFrame& frame) {
    CReportPrinter& printer = ReportPrinterOf(frame);
    if (name == QLatin1String("print"))
        return printer.CreatePrintDialog(&frame);
    if (name == QLatin1String("printsetup"))
        return printer.CreateSetupDialog(&frame);
    if (name == QLatin1String("printpreview")) {
        CTEVApp* app = CTEVApp::Get();
        if (!app)
            return nullptr;
        app->SyncImage();
        if (!printer.PrepareReport(app->GetRadioData(), CSettings::Instance(), true, &frame))
            return nullptr;
        return std::make_unique<CPrintPreviewDlg>(printer, CSettings::Instance(), &frame);
    }
    return nullptr;
}

} // namespace printcommands
