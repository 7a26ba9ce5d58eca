// File > Print, Print View and Print Setup in the running program: the set-up
// dialog preset to A4 landscape, the header title, the preview window, the
// failures with their messages, and the same pages as tevcli's PDF.
#include "FormDriver.h"
#include "GuiSession.h"
#include "PdfText.h"

#include "core/report/ReportTexts.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/print/PrintCommands.h"
#include "gui/print/PrintPreviewDlg.h"
#include "gui/print/ReportPrinter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace formdriver;

namespace {

// A data file with channels 1 to count programmed (VHF + UHF range).
std::unique_ptr<GuiSession> SessionWithChannels(int count) {
    auto maker = std::make_unique<GuiSession>(GuiSession::ShippedIni().c_str(), false);
    std::vector<std::string> sets;
    // Channel c is written as "c rx=F tx=F", where F is 140 + c % 30 MHz plus .12500: for example,
    // channel 1 gives 141.12500 and channel 30 gives 140.12500, so the frequencies cycle through
    // 140 to 169 MHz.
    for (int c = 1; c <= count; ++c) {
        if (c == 50)
            continue; // the VHF + UHF range has no channel 50
        sets.push_back(std::to_string(c) + " rx=" + std::to_string(140 + c % 30) +
                       ".12500 tx=" + std::to_string(140 + c % 30) + ".12500");
    }
    // A failed MakeFile returns null, which is why every caller checks "s && s->started" before
    // using the session.
    if (!MakeFile(*maker, "radio.dat", 2, sets))
        return nullptr;
    const std::string data = testsupport::ReadText(maker->Path("radio.dat"));
    // The file is built in one session and copied into the folder of a fresh session, so the
    // session under test opens it through InitInstance the way the program would.
    maker.reset();
    auto s = std::make_unique<GuiSession>(GuiSession::ShippedIni().c_str(), false);
    testsupport::WriteText(s->Path("radio.dat"), data);
    // started keeps the result of InitInstance for the test to verify; the session is returned
    // even when opening failed.
    s->started = s->app->InitInstance(s->QPath("radio.dat"));
    return s;
}

// What the print set-up dialog saw and how the test answered it.
struct DialogAnswer {
    // Counts how often the hook ran; each print command is expected to open the set-up dialog
    // exactly once.
    int calls = 0;
    // The defaults are Custom and Portrait, so a hook that never ran cannot satisfy a comparison
    // against A4 or Landscape.
    QPageSize::PageSizeId pageSize = QPageSize::Custom;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Returned from the hook as the dialog's answer; false stands for Cancel.
    bool accept = true;
    QPrinter::OutputFormat format = QPrinter::PdfFormat;
    // An empty path leaves the printer with no output file name, the case the "no printer" message
    // covers.
    QString pdfPath;
};

void AnswerPrintDialog(DialogAnswer& answer) {
    // The lambda captures answer by reference, so answer must outlive the hook; cleanup() clears
    // the hook after each test function for this reason.
    CReportPrinter::SetPrintDialogHook([&answer](QPrinter& printer) {
        ++answer.calls;
        // The layout is read before the format and file name are changed, so it records what the
        // dialog would have opened on.
        answer.pageSize = printer.pageLayout().pageSize().id();
        answer.orientation = printer.pageLayout().orientation();
        printer.setOutputFormat(answer.format);
        printer.setOutputFileName(answer.pdfPath);
        return answer.accept;
    });
}

MemoryImage ImageOf(GuiSession& s) {
    return s.app->Image();
}

QString WithoutDates(const QString& page) {
    // The pattern is compiled once; it matches a stamp such as 05/03/2024 14:07:09.
    static const QRegularExpression date(
        QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    QString text = page;
    // The stamps are removed so that two PDFs written a second apart still compare equal.
    return text.remove(date);
}

} // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs cleanup() after every test function; both hooks capture locals of the finished
    // test by reference and must not survive it.
    void cleanup() {
        CReportPrinter::SetPrintDialogHook(nullptr);
        CPrintPreviewDlg::SetShownHook(nullptr);
    }

    void commandsAreOffered() {
        GuiSession s(GuiSession::ShippedIni().c_str());
        QVERIFY(s.started);
        CMainFrame* frame = s.app->MainFrame();
        for (int id :
             {commandid::kFilePrint, commandid::kFilePrintPreview, commandid::kFilePrintSetup})
            QVERIFY2(frame->MenuAction(id) && frame->MenuAction(id)->isEnabled(),
                     qPrintable(QString::number(id)));
        // The toolbar's print action is found by the object name "tool" followed by the command
        // id.
        QAction* tool =
            frame->findChild<QAction*>(QStringLiteral("tool%1").arg(commandid::kFilePrint));
        QVERIFY(tool && tool->isEnabled());
    }

    // Another paper chosen before: the dialog still opens on A4 landscape.
    void printPresetsA4LandscapeAndKeepsTheDocument() {
        std::unique_ptr<GuiSession> s = SessionWithChannels(12);
        QVERIFY(s && s->started);
        CMainFrame* frame = s->app->MainFrame();
        CReportPrinter& printer = printcommands::ReportPrinterOf(*frame);
        // Letter portrait is set first, so the A4 landscape checks below show that the print
        // command presets the paper itself.
        printer.Printer().setPageSize(QPageSize(QPageSize::Letter));
        printer.Printer().setPageOrientation(QPageLayout::Portrait);
        const MemoryImage imageBefore = ImageOf(*s);
        const auto storeBefore = Packed(*s);

        DialogAnswer answer;
        answer.pdfPath = s->QPath("printed.pdf");
        AnswerPrintDialog(answer);
        frame->findChild<QAction*>(QStringLiteral("tool%1").arg(commandid::kFilePrint))->trigger();
        QCOMPARE(answer.calls, 1);
        // The layout is compared inside the hook, that is, as the dialog was about to open.
        QCOMPARE(answer.pageSize, QPageSize::A4);
        QCOMPARE(answer.orientation, QPageLayout::Landscape);
        // An empty boxes list means no message box was shown.
        QVERIFY(s->boxes.isEmpty());

        const PdfText pdf = PdfText::Read(answer.pdfPath);
        QVERIFY(pdf.ok);
        // 842 points is the long side of A4, so a landscape page has this width.
        QCOMPARE(qRound(pdf.pageWidth), 842);
        const QString title = QString::fromStdString(s->settings->m_strTitle);
        QVERIFY(!title.isEmpty());
        for (int p = 1; p <= pdf.PageCount(); ++p)
            QVERIFY(pdf.pages[p - 1].trimmed().startsWith(title));
        const QString all = pdf.pages.join(QLatin1Char('\n'));
        for (int c = 1; c <= 12; ++c)
            QVERIFY(all.contains(QRegularExpression(QStringLiteral("\\nCH%1\\s").arg(c))));
        QVERIFY(!all.contains(QRegularExpression(QStringLiteral("\\nCH13\\s"))));

        // Printing changed no byte and left the job's lines freed.
        QVERIFY(ImageOf(*s) == imageBefore);
        // The packed record store must match its state before printing, with no difference at all.
        QVERIFY(Differences(Packed(*s), storeBefore).empty());
        QVERIFY(!s->app->Document()->IsModified());
        QVERIFY(printer.Lines().empty());
    }

    void printShowsWhatTheFormHolds() {
        std::unique_ptr<GuiSession> s = SessionWithChannels(1);
        QVERIFY(s && s->started);
        QVERIFY(Activate(*s));
        const int battSave = 1466;
        const bool wasOn = Control<QAbstractButton>(*s, battSave)->isChecked();
        // The check box is toggled without saving, so the report must reflect the form's current
        // state rather than the file's.
        Click(*s, battSave);
        QCOMPARE(Control<QAbstractButton>(*s, battSave)->isChecked(), !wasOn);

        DialogAnswer answer;
        answer.pdfPath = s->QPath("form.pdf");
        AnswerPrintDialog(answer);
        QVERIFY(s->app->MainFrame()->OnCommand(commandid::kFilePrint));
        const PdfText pdf = PdfText::Read(answer.pdfPath);
        QVERIFY(pdf.ok);
        const QString expected = QString::fromStdString(s->settings->GetText(wasOn ? 21 : 20));
        // \s+ allows for the gap that pdftotext's layout leaves between the label and its value;
        // the \n requires the value to end the line.
        QVERIFY(
            QRegularExpression(QStringLiteral("BATT SAVE\\s+") + expected + QStringLiteral("\\n"))
                .match(pdf.pages.join(QLatin1Char('\n')))
                .hasMatch());
    }

    void ctrlPPrints() {
        GuiSession s(GuiSession::ShippedIni().c_str());
        QVERIFY(s.started);
        QVERIFY(Activate(s));
        DialogAnswer answer;
        // Cancelling is enough here: reaching the dialog once shows that Ctrl+P is routed to the
        // print command.
        answer.accept = false;
        AnswerPrintDialog(answer);
        QTest::keyClick(s.app->MainFrame(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(answer.calls, 1);
    }

    void cancelPrintsNothing() {
        GuiSession s(GuiSession::ShippedIni().c_str());
        QVERIFY(s.started);
        DialogAnswer answer;
        answer.accept = false;
        answer.pdfPath = s.QPath("cancelled.pdf");
        AnswerPrintDialog(answer);
        QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFilePrint));
        QCOMPARE(answer.calls, 1);
        // After a cancel, no file exists, no message box was shown and the job's lines are freed.
        QVERIFY(!QFile::exists(answer.pdfPath));
        QVERIFY(s.boxes.isEmpty());
        QVERIFY(printcommands::ReportPrinterOf(*s.app->MainFrame()).Lines().empty());
    }

    void failuresShowTheirMessage_data() {
        QTest::addColumn<QString>("pdfName");
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("pathInMessage");
        // Each row gives the output file, the expected message number and whether the message
        // should contain the path.
        QTest::newRow("folder missing")
            << "missing/report.pdf" << reporttext::kMsgPdfFailed << true;
        QTest::newRow("no printer, no file") << "" << reporttext::kMsgNoPrinter << false;
    }

    void failuresShowTheirMessage() {
        QFETCH(QString, pdfName);
        QFETCH(int, message);
        QFETCH(bool, pathInMessage);
        GuiSession s(GuiSession::ShippedIni().c_str());
        QVERIFY(s.started);
        const auto storeBefore = Packed(s);
        DialogAnswer answer;
        // An empty name means no output file at all, which takes the "no printer" path rather than
        // the "PDF failed" path.
        answer.pdfPath = pdfName.isEmpty() ? QString() : s.QPath(pdfName.toStdString());
        AnswerPrintDialog(answer);
        QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFilePrint));
        QCOMPARE(s.boxes.size(), 1);
        const QString text = QString::fromStdString(s.settings->GetMessage(message));
        QVERIFY(!text.isEmpty());
        QVERIFY(s.boxes[0].text.startsWith(text));
        // The isEmpty guard matters because QString::contains with an empty string returns true,
        // which would wrongly report the path as shown for the row that has none.
        QCOMPARE(s.boxes[0].text.contains(answer.pdfPath) && !answer.pdfPath.isEmpty(),
                 pathInMessage);
        if (!answer.pdfPath.isEmpty())
            QVERIFY(!QFile::exists(answer.pdfPath));
        // A failed print must leave the store and the modified flag unchanged.
        QVERIFY(Differences(Packed(s), storeBefore).empty());
        QVERIFY(!s.app->Document()->IsModified());
    }

    void previewNavigatesZoomsAndPrints() {
        std::unique_ptr<GuiSession> s = SessionWithChannels(99);
        QVERIFY(s && s->started);
        CMainFrame* frame = s->app->MainFrame();
        CReportPrinter& printer = printcommands::ReportPrinterOf(*frame);
        DialogAnswer answer;
        answer.pdfPath = s->QPath("from-preview.pdf");
        AnswerPrintDialog(answer);

        bool checked = false;
        // The shown hook fires as the dialog appears. The checks are posted with singleShot(0, d,
        // ...) so they run in the dialog's own event loop, and the timer is dropped if d is
        // destroyed first.
        CPrintPreviewDlg::SetShownHook([&](CPrintPreviewDlg* d) {
            QTimer::singleShot(0, d, [&, d] {
                // While previewing, the printer is in preview mode and has no header title.
                QVERIFY(printer.IsPreview());
                QVERIFY(printer.HeaderTitle().isEmpty());
                QVERIFY(d->PageCount() > 1);
                QCOMPARE(d->PageCount(), printer.PageCount());
                QCOMPARE(d->CurrentPage(), 1);
                QCOMPARE(d->PageLabel()->text(),
                         QStringLiteral("Page 1 of %1").arg(d->PageCount()));
                // On page 1 there is no previous page, so Previous is disabled.
                QVERIFY(!d->PreviousAction()->isEnabled());
                d->NextAction()->trigger();
                QCOMPARE(d->CurrentPage(), 2);
                QVERIFY(d->PreviousAction()->isEnabled());
                QCOMPARE(d->PageLabel()->text(),
                         QStringLiteral("Page 2 of %1").arg(d->PageCount()));
                d->PreviousAction()->trigger();
                QCOMPARE(d->CurrentPage(), 1);
                const qreal zoom = d->Preview()->zoomFactor();
                d->ZoomInAction()->trigger();
                QVERIFY(d->Preview()->zoomFactor() > zoom);
                d->ZoomOutAction()->trigger();
                // Two steps out from the zoomed-in view fall below the starting zoom.
                d->ZoomOutAction()->trigger();
                QVERIFY(d->Preview()->zoomFactor() < zoom);
                // The print dialog must not have opened before Print is pressed in the preview.
                QCOMPARE(answer.calls, 0);
                checked = true;
                // Print is triggered last because it ends the preview; after that, OnCommand
                // continues into the print command.
                d->PrintAction()->trigger();
            });
        });
        QVERIFY(frame->OnCommand(commandid::kFilePrintPreview));
        // checked is true only if the posted checks ran before OnCommand returned.
        QVERIFY(checked);
        // Print in the preview ran the print command: set-up dialog, title.
        QCOMPARE(answer.calls, 1);
        const PdfText pdf = PdfText::Read(answer.pdfPath);
        QVERIFY(pdf.ok);
        QVERIFY(pdf.pages[0].trimmed().startsWith(QString::fromStdString(s->settings->m_strTitle)));
        QVERIFY(printer.Lines().empty());
        // After the job, the preview mode is reset along with the lines.
        QVERIFY(!printer.IsPreview());
    }

    void closingThePreviewPrintsNothing() {
        GuiSession s(GuiSession::ShippedIni().c_str());
        QVERIFY(s.started);
        DialogAnswer answer;
        AnswerPrintDialog(answer);
        bool shown = false;
        CPrintPreviewDlg::SetShownHook([&](CPrintPreviewDlg* d) {
            QTimer::singleShot(0, d, [&, d] {
                shown = true;
                // Escape closes the preview without a print request, so no set-up dialog follows
                // and the lines are freed.
                QTest::keyClick(d, Qt::Key_Escape);
            });
        });
        QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFilePrintPreview));
        QVERIFY(shown);
        QCOMPARE(answer.calls, 0);
        QVERIFY(printcommands::ReportPrinterOf(*s.app->MainFrame()).Lines().empty());
    }

    void printSetupOpensThePageSetup() {
        GuiSession s(GuiSession::ShippedIni().c_str());
        QVERIFY(s.started);
        bool pageSetup = false;
        // The timer has no context object and fires once the page set-up dialog's modal loop runs.
        // It records which modal widget is active and rejects it, so OnCommand can return.
        QTimer::singleShot(0, [&pageSetup] {
            QWidget* modal = QApplication::activeModalWidget();
            pageSetup = qobject_cast<QPageSetupDialog*>(modal) != nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFilePrintSetup));
        QVERIFY(pageSetup);
    }

    // What a screenshot of each dialog starts from.
    void dialogsAreBuiltByName() {
        std::unique_ptr<GuiSession> s = SessionWithChannels(3);
        QVERIFY(s && s->started);
        CMainFrame* frame = s->app->MainFrame();
        // The context is built from the running program's radio, settings and messages, the same
        // sources the menu commands use.
        const printcommands::PrintContext context{*s->app->Radio(), *s->settings,
                                                  s->app->Messages()};
        std::unique_ptr<QDialog> print =
            printcommands::CreateDialog(QStringLiteral("print"), *frame, context);
        QVERIFY(qobject_cast<QPrintDialog*>(print.get()));
        // Creating the "print" dialog also presets the shared printer to landscape.
        QCOMPARE(printcommands::ReportPrinterOf(*frame).Printer().pageLayout().orientation(),
                 QPageLayout::Landscape);
        std::unique_ptr<QDialog> setup =
            printcommands::CreateDialog(QStringLiteral("printsetup"), *frame, context);
        QVERIFY(qobject_cast<QPageSetupDialog*>(setup.get()));
        std::unique_ptr<QDialog> preview =
            printcommands::CreateDialog(QStringLiteral("printpreview"), *frame, context);
        auto* previewDlg = qobject_cast<CPrintPreviewDlg*>(preview.get());
        QVERIFY(previewDlg);
        // Three channels give a two-page report in the preview.
        QCOMPARE(previewDlg->PageCount(), 2);
        QVERIFY(!previewDlg->grab().isNull());
        // An unknown name yields a null dialog.
        QVERIFY(!printcommands::CreateDialog(QStringLiteral("other"), *frame, context));
    }

    // tevcli's PDF and the desktop program's PDF: the same text on the same
    // pages, in both languages (the time in the footer aside).
    void tevcliWritesTheSamePages_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "0";
        QTest::newRow("Chinese") << "1";
    }

    void tevcliWritesTheSamePages() {
        QFETCH(QString, language);
        std::unique_ptr<GuiSession> maker = SessionWithChannels(45);
        QVERIFY(maker && maker->started);
        const std::string data = testsupport::ReadText(maker->Path("radio.dat"));
        maker.reset();
        // The session is started on an ini whose Language key holds the row's value, so the
        // desktop print and tevcli share one language.
        const std::string ini = GuiSession::ShippedIniWith("Language", language.toStdString());
        GuiSession s(ini.c_str(), false);
        testsupport::WriteText(s.Path("radio.dat"), data);
        QVERIFY(s.app->InitInstance(s.QPath("radio.dat")));

        DialogAnswer answer;
        answer.pdfPath = s.QPath("desktop.pdf");
        AnswerPrintDialog(answer);
        QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFilePrint));
        const testsupport::RunResult cli =
            s.Cli("report " + testsupport::Quote(s.Path("radio.dat")) + " --pdf " +
                  testsupport::Quote(s.Path("cli.pdf")));
        QCOMPARE(cli.status, 0);
        QVERIFY2(cli.err.empty(), cli.err.c_str());

        const PdfText desktop = PdfText::Read(answer.pdfPath);
        const PdfText tool = PdfText::Read(s.QPath("cli.pdf"));
        QVERIFY(desktop.ok && tool.ok);
        // 45 channels fill exactly three pages.
        QCOMPARE(desktop.PageCount(), 3);
        QCOMPARE(tool.PageCount(), desktop.PageCount());
        for (int p = 0; p < desktop.PageCount(); ++p)
            QCOMPARE(WithoutDates(tool.pages[p]), WithoutDates(desktop.pages[p]));
        // A control: the other language gives other pages.
        const std::string other =
            GuiSession::ShippedIniWith("Language", language == "0" ? "1" : "0");
        testsupport::WriteText(s.Path("other.ini"), other);
        // The control runs tevcli directly with a settings file in the other language, so the
        // comparison above can actually fail.
        QCOMPARE(testsupport::Run(std::string(TEV_BIN_DIR) + "/tevcli --settings " +
                                  testsupport::Quote(s.Path("other.ini")) + " report " +
                                  testsupport::Quote(s.Path("radio.dat")) + " --pdf " +
                                  testsupport::Quote(s.Path("other.pdf")))
                     .status,
                 0);
        const PdfText otherPdf = PdfText::Read(s.QPath("other.pdf"));
        QVERIFY(otherPdf.ok);
        // A different first page shows that the language setting reaches the output.
        QVERIFY(WithoutDates(otherPdf.pages[0]) != WithoutDates(desktop.pages[0]));
    }
};

#include "GuiTestMain.h"
// The macro supplies main for this test class; the .moc include that follows it is needed by
// Q_OBJECT.
TEV_GUI_TEST_MAIN(PrintCommandsTest)
#include "PrintCommandsTest.moc"
