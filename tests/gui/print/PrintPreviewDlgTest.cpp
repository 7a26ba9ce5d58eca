// The print preview made by hand: a report prepared from a record store and
// settings of the test's own, shown without the program around it.
#include "OwnSettings.h"

#include "core/document/RadioImage.h"
#include "core/report/ReportTexts.h"
#include "gui/print/PrintPreviewDlg.h"
#include "gui/print/ReportPrinter.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

QString Text(const OwnSettings& own, int number) {
    return QString::fromStdString(own.Text(number));
}

} // namespace

class PrintPreviewDlgTest : public QObject {
    Q_OBJECT

private slots:
    void builtByHandShowsThePreparedReportInItsLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }

    // The captions and the page line come from the settings given, the pages
    // from the printer's prepared report; Next and Print work on them.
    void builtByHandShowsThePreparedReportInItsLanguage() {
        QFETCH(int, language);
        std::string ini = OwnSettings::ShippedIni();
        ini.replace(ini.find("Language=0"), 10, "Language=" + std::to_string(language));
        OwnSettings own(ini);
        QCOMPARE(own.settings.m_nLanguage, language);
        CRadioImage radio(own.settings);
        CReportPrinter printer;
        printer.PresetPaper();
        QVERIFY(printer.PrepareReport(&radio.RadioData(), own.settings, true));

        CPrintPreviewDlg dialog(printer, own.settings);
        QCOMPARE(dialog.windowTitle(), Text(own, reporttext::kPreviewCaption));
        QCOMPARE(dialog.PrintAction()->text(), Text(own, reporttext::kPreviewPrint));
        QCOMPARE(dialog.NextAction()->text(), Text(own, reporttext::kPreviewNext));
        dialog.show();
        QTRY_VERIFY(dialog.PageCount() > 1);
        QCOMPARE(dialog.PageCount(), printer.PageCount());
        const QString pageOf = Text(own, reporttext::kPageOf);
        QCOMPARE(dialog.PageLabel()->text(),
                 CReportPrinter::PageNumberText(pageOf, 1, dialog.PageCount()));
        QVERIFY(!dialog.PreviousAction()->isEnabled());

        dialog.NextAction()->trigger();
        QCOMPARE(dialog.CurrentPage(), 2);
        QCOMPARE(dialog.PageLabel()->text(),
                 CReportPrinter::PageNumberText(pageOf, 2, dialog.PageCount()));
        QVERIFY(!dialog.PrintRequested());
        dialog.PrintAction()->trigger();
        QVERIFY(dialog.PrintRequested());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The preview leaves the job for the print that follows.
        QVERIFY(!printer.Lines().empty());
    }
};

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(PrintPreviewDlgTest)
#include "PrintPreviewDlgTest.moc"
