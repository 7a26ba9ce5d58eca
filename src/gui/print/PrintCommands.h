#pragma once

#include <QString>
#include <memory>

class CReportPrinter;
class CSettings;
class MessageService;
class QDialog;
class QWidget;
class RadioDocument;

// File > Print, Print View and Print Setup. The printing object lives with
// the main frame, so the printer the user chose stays chosen while the
// program runs.
namespace printcommands {

// What the commands print and whom they tell.
struct PrintContext {
    const RadioDocument& document;
    const CSettings& settings;
    MessageService& messages;
};

// The printing object of the main frame, created on first use.
CReportPrinter& ReportPrinterOf(QWidget& frame);

// Print: opens the set-up dialog preset to A4 landscape and prints the
// report of the document (or writes the PDF file chosen there); a failure
// shows its message.
void OnFilePrint(QWidget& frame, const PrintContext& context);
// Print View: the report in a preview window; its Print button runs OnFilePrint.
void OnFilePrintPreview(QWidget& frame, const PrintContext& context);
// Print Setup: paper and orientation of the printer.
void OnFilePrintSetup(QWidget& frame);

// The commands' dialogs built but not shown, for pictures of them: "print"
// (the set-up dialog of Print), "printsetup" and "printpreview" (with the
// report of the document). nullptr for another name.
std::unique_ptr<QDialog> CreateDialog(const QString& name, QWidget& frame,
                                      const PrintContext& context);

} // namespace printcommands
