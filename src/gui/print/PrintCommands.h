#pragma once

#include <QString>
#include <memory>

class CMainFrame;
class CReportPrinter;
class QDialog;

// File > Print, Print View and Print Setup. The printing object lives with
// the main frame, so the printer the user chose stays chosen while the
// program runs.
namespace printcommands {

// The printing object of the main frame, created on first use.
CReportPrinter& ReportPrinterOf(CMainFrame& frame);

// Print: commits the form into the record store and the image, opens the
// set-up dialog preset to A4 landscape and prints the report (or writes the
// PDF file chosen there); a failure shows its message.
void OnFilePrint(CMainFrame& frame);
// Print View: the report in a preview window; its Print button runs OnFilePrint.
void OnFilePrintPreview(CMainFrame& frame);
// Print Setup: paper and orientation of the printer.
void OnFilePrintSetup(CMainFrame& frame);

// The commands' dialogs built but not shown, for pictures of them: "print"
// (the set-up dialog of Print), "printsetup" and "printpreview" (with the
// report of the current record store). nullptr for another name.
std::unique_ptr<QDialog> CreateDialog(const QString& name, CMainFrame& frame);

} // namespace printcommands
