// The report's pages: painted into a PDF file and read back with pdftotext,
// for the sections, the channel rows, the page count, the header and footer
// and the column positions in both languages.
#include "PdfText.h"
#include "TestSupport.h"

#include "core/codec/ViewModel.h"
#include "core/document/RadioImage.h"
#include "core/report/ChannelReport.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/print/ReportPrinter.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

std::string Ini(int language) {
    return "[Setting]\nCompany=Tessaline\nModelName=KV240\nLanguage=" + std::to_string(language) +
           "\nFreqRange=2\n[FreqNums]\nNumber=3\nFreq0=136,174,136,174,0,VHF\n"
           "Freq1=400,470,400,470,1,UHF\nFreq2=136,174,400,470,2,VHF + UHF\n";
}

// Printable area of A4 landscape with 5 mm printer margins: 287 x 200 mm,
// so 29 lines a page (U = 1700) and a usable width of 2570.
constexpr int kMarginUnits = 50;
constexpr int kWidth = 2870;
constexpr int kLinesPerPage = 29;
// Radio section (range 2) 7 lines, options 30, channel title pair and header 3.
constexpr int kLinesWithoutChannels = 40;

// A record store with the first n channels programmed: VHF frequencies, the
// third channel without a TX frequency.
class ReportEnv {
public:
    explicit ReportEnv(int language = 0)
        : m_ini(Ini(language)), m_dir(m_ini.c_str()), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
        m_settings.m_strTitle = m_settings.ComposeTitle();
        m_radio = std::make_unique<CRadioImage>(m_settings);
        m_radio->NewDocument();
        Program(0);
    }

    void Program(int count) {
        ViewModel model;
        m_radio->RadioData().DecodeAll(model);
        for (int i = 0; i < ViewModel::kChannelCount; ++i) {
            const std::uint32_t rx =
                i < count ? 0x14500000u + static_cast<std::uint32_t>(i) * 0x1000u : kNoFrequency;
            model.Channel(i).rxFreq = rx;
            model.Channel(i).txFreq = i == 2 ? kNoFrequency : rx;
        }
        m_radio->RadioData().EncodeAll(model);
    }

    // The report painted into a PDF file; empty when it could not be written.
    QString Pdf(const QString& title, bool preview, const std::string& name = "report.pdf") {
        CChannelReport report;
        report.Build(m_radio->RadioData(), m_settings);
        CReportPrinter printer;
        printer.Printer().setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        printer.SetReport(report, m_settings, title, preview);
        const QString path = QString::fromStdString(m_dir.File(name));
        return printer.WritePdf(path) ? path : QString();
    }

    QString Text(int number) const { return QString::fromStdString(m_settings.GetText(number)); }
    CSettings& Settings() { return m_settings; }
    std::string File(const std::string& name) const { return m_dir.File(name); }

private:
    std::string m_ini;
    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::unique_ptr<CRadioImage> m_radio;
};

// x in points of the left edge of channel-table column c.
double ColumnX(int language, int column) {
    const CChannelReport::ColumnWeights w = CChannelReport::ChannelColumnWeights(language);
    unsigned sum = 0;
    unsigned before = 0;
    for (int i = 0; i < CChannelReport::kColumnCount; ++i) {
        sum += w[i];
        if (i < column)
            before += w[i];
    }
    const int usable = kWidth - 300;
    return (kMarginUnits + 150 + static_cast<int>(before * usable / sum)) * kPointsPerUnit;
}

// Lines of the -layout text that start with the channel label and a number.
QStringList ChannelRows(const PdfText& pdf, const QString& label) {
    const QRegularExpression row(QStringLiteral("^\\s*") + QRegularExpression::escape(label) +
                                 QStringLiteral("\\d+\\s"));
    QStringList rows;
    for (const QString& page : pdf.pages)
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (row.match(line).hasMatch())
                rows.append(line.trimmed());
    return rows;
}

const QRegularExpression kDateTime(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));

} // namespace

class ReportPrinterTest : public QObject {
    Q_OBJECT

private slots:
    void pagesHoldTheLinesWithAFooterOnEach_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("pages");
        QTest::newRow("no channel") << 0 << 2;
        QTest::newRow("1 channel") << 1 << 2;
        QTest::newRow("40 channels") << 40 << 3;
        QTest::newRow("99 channels") << 99 << 5;
    }

    void pagesHoldTheLinesWithAFooterOnEach() {
        QFETCH(int, channels);
        QFETCH(int, pages);
        QCOMPARE((kLinesWithoutChannels + channels + kLinesPerPage - 1) / kLinesPerPage, pages);
        ReportEnv env;
        env.Program(channels);
        const PdfText pdf = PdfText::Read(env.Pdf(QStringLiteral("Title"), false));
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.PageCount(), pages);
        QCOMPARE(qRound(pdf.pageWidth), 842); // A4 landscape
        QCOMPARE(qRound(pdf.pageHeight), 595);
        for (int p = 1; p <= pages; ++p) {
            QVERIFY2(pdf.pages[p - 1].contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)),
                     qPrintable(QString::number(p)));
            QVERIFY(kDateTime.match(pdf.pages[p - 1]).hasMatch());
            // The footer lies below the last line of a full page.
            const QList<PdfWord> page = pdf.Find(QStringLiteral("Page"), p);
            QCOMPARE(page.size(), 1);
            QVERIFY(page[0].yMin > (kMarginUnits + 75 + kLinesPerPage * 50) * kPointsPerUnit);
        }
        // One row per programmed channel, in channel order.
        const QStringList rows = ChannelRows(pdf, env.Text(textid::kColChannel));
        QCOMPARE(rows.size(), channels);
        for (int i = 0; i < channels; ++i)
            QVERIFY(rows[i].startsWith(QStringLiteral("CH%1 ").arg(i + 1)));
        // A full page holds exactly N lines: the first page ends inside the
        // option section, with the 29th line (options title + 2 + 20 options).
        QVERIFY(pdf.pages[0].contains(env.Text(1335))); // PRIO, the 20th option
        QVERIFY(!pdf.pages[0].contains(env.Text(1331)));
        QVERIFY(pdf.pages[1].contains(env.Text(1331)));
    }

    void sectionsShowTheirLabelsAndValues() {
        ReportEnv env;
        env.Program(5);
        const PdfText pdf = PdfText::Read(env.Pdf(QString(), false));
        QVERIFY(pdf.ok);
        const QString all = pdf.pages.join(QLatin1Char('\n'));
        const QRegularExpression uhf(QStringLiteral("UHF FREQ\\s+400 - 470 MHz"));
        const QRegularExpression vhf(QStringLiteral("VHF FREQ\\s+136 - 174 MHz"));
        QVERIFY(uhf.match(all).hasMatch());
        QVERIFY(vhf.match(all).hasMatch());
        QVERIFY(all.indexOf(uhf) < all.indexOf(vhf));
        QVERIFY(QRegularExpression(QStringLiteral("Model\\s+KV240")).match(all).hasMatch());
        QVERIFY(
            QRegularExpression(QStringLiteral("BATT SAVE\\s+(ON|OFF)\\n")).match(all).hasMatch());
        for (int title : {textid::kReportRadio, textid::kReportOptions, textid::kReportChannels})
            QVERIFY(all.contains(env.Text(title)));
        const QStringList rows = ChannelRows(pdf, QStringLiteral("CH"));
        QCOMPARE(rows.size(), 5);
        QVERIFY(rows[0].startsWith(QStringLiteral("CH1 ")));
        QVERIFY(rows[0].contains(QStringLiteral("145.00000")));

        // Channel 3 has no TX frequency: its TX cell holds no word.
        const QList<PdfWord> ch3 = pdf.Find(QStringLiteral("CH3"));
        QCOMPARE(ch3.size(), 1);
        int rx = 0;
        int tx = 0;
        for (const PdfWord& w : pdf.words) {
            if (w.page != ch3[0].page || qAbs(w.yMin - ch3[0].yMin) > 1.0)
                continue;
            // A glyph may start a little left of its cell's edge.
            if (w.xMin >= ColumnX(0, 1) - 1 && w.xMin < ColumnX(0, 2) - 1)
                ++rx;
            if (w.xMin >= ColumnX(0, 2) - 1 && w.xMin < ColumnX(0, 3) - 1)
                ++tx;
        }
        QCOMPARE(rx, 1);
        QCOMPARE(tx, 0);
    }

    void headerTitleOnlyWhenPrinted() {
        ReportEnv env;
        env.Program(40);
        const QString title = QString::fromStdString(env.Settings().m_strTitle);
        QVERIFY(title.contains(QStringLiteral("Tessaline")));
        // Everything above the header rule is the header title.
        const double headerRule = (kMarginUnits + 45) * kPointsPerUnit;
        const PdfText printed = PdfText::Read(env.Pdf(title, false, "printed.pdf"));
        const PdfText preview = PdfText::Read(env.Pdf(QString(), true, "preview.pdf"));
        QVERIFY(printed.ok && preview.ok);
        QCOMPARE(printed.PageCount(), preview.PageCount());
        for (int p = 1; p <= printed.PageCount(); ++p) {
            QStringList header;
            for (const PdfWord& w : printed.Above(p, headerRule))
                header.append(w.text);
            QCOMPARE(header.join(QLatin1Char(' ')), title);
            QVERIFY(preview.Above(p, headerRule).isEmpty());
        }
    }

    void longTitleIsClippedToTheHeader() {
        ReportEnv env;
        QString title;
        for (int i = 0; i < 40; ++i)
            title += QStringLiteral("WORD%1 ").arg(i);
        const PdfText pdf = PdfText::Read(env.Pdf(title, false));
        QVERIFY(pdf.ok);
        const QList<PdfWord> header = pdf.Above(1, (kMarginUnits + 45) * kPointsPerUnit);
        QVERIFY(header.size() > 5);
        QVERIFY(header.size() < 40);
        const double right = (kMarginUnits + kWidth - 150) * kPointsPerUnit;
        for (const PdfWord& w : header)
            QVERIFY2(w.xMax <= right + 0.5, qPrintable(w.text));
        // An empty title leaves the header empty and the page as it is.
        const PdfText empty = PdfText::Read(env.Pdf(QString(), false, "empty.pdf"));
        QVERIFY(empty.Above(1, (kMarginUnits + 45) * kPointsPerUnit).isEmpty());
        QCOMPARE(empty.PageCount(), pdf.PageCount());
    }

    // The table's header row: each column's text starts at its cell's edge,
    // and the edges follow the language's weights.
    void columnsFollowTheLanguageWeights() {
        QList<double> rxColumn;
        for (int language : {0, 1}) {
            ReportEnv env(language);
            env.Program(3);
            const PdfText pdf = PdfText::Read(env.Pdf(QString(), false));
            QVERIFY(pdf.ok);
            // The header row, found by its RX column (the channel column's
            // text is also the Chinese section title).
            const QList<PdfWord> rxHeader =
                pdf.Find(env.Text(textid::kColRxFreq).section(QLatin1Char(' '), 0, 0));
            QCOMPARE(rxHeader.size(), 1);
            const PdfWord& anchor = rxHeader[0];
            for (int c = 0; c < CChannelReport::kColumnCount; ++c) {
                const QString text =
                    env.Text(textid::kGridColumns[c]).section(QLatin1Char(' '), 0, 0);
                bool found = false;
                for (const PdfWord& w : pdf.Find(text, anchor.page))
                    if (qAbs(w.yMin - anchor.yMin) < 3.0 &&
                        qAbs(w.xMin - ColumnX(language, c)) < 1.5)
                        found = true;
                QVERIFY2(found, qPrintable(QStringLiteral("language %1 column %2 (%3)")
                                               .arg(language)
                                               .arg(c)
                                               .arg(text)));
            }
            rxColumn.append(ColumnX(language, 1));
        }
        // The Chinese channel column is wider (140 against 100 of 1800 and 1770).
        QVERIFY(rxColumn[1] > rxColumn[0] + 5);
    }

    void chineseReportEmbedsACjkFont() {
        ReportEnv env(1);
        env.Program(2);
        const QString path = env.Pdf(QString(), false);
        const PdfText pdf = PdfText::Read(path);
        QVERIFY(pdf.ok);
        const QString all = pdf.pages.join(QLatin1Char('\n'));
        for (int number : {textid::kReportRadio, textid::kReportOptions, 1466, 1712})
            QVERIFY2(all.contains(env.Text(number)), qPrintable(env.Text(number)));
        const testsupport::RunResult fonts =
            testsupport::Run("pdffonts " + testsupport::Quote(path.toStdString()));
        QVERIFY(QString::fromStdString(fonts.out).contains(QStringLiteral("WenQuanYi")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral("第 1 页，共 2 页")));
        // The English file needs no CJK font: a control that the check can fail.
        ReportEnv english(0);
        const QString enPath = english.Pdf(QString(), false);
        const testsupport::RunResult enFonts =
            testsupport::Run("pdffonts " + testsupport::Quote(enPath.toStdString()));
        QVERIFY(!QString::fromStdString(enFonts.out).contains(QStringLiteral("WenQuanYi")));
        QVERIFY(QString::fromStdString(enFonts.out).contains(QStringLiteral("LiberationSans")));
    }

    void unwritablePdfLeavesNothingBehind() {
        ReportEnv env;
        CChannelReport report;
        CReportPrinter printer;
        printer.SetReport(report, env.Settings(), QStringLiteral("T"), false);
        QVERIFY(!printer.WritePdf(QString::fromStdString(env.File("missing/folder/report.pdf"))));
        QVERIFY(!QFile::exists(QString::fromStdString(env.File("missing/folder/report.pdf"))));
        // A read-only file keeps its content.
        const std::string kept = env.File("kept.pdf");
        testsupport::WriteText(kept, "old");
        QFile::setPermissions(QString::fromStdString(kept), QFile::ReadOwner);
        QVERIFY(!printer.WritePdf(QString::fromStdString(kept)));
        QFile::setPermissions(QString::fromStdString(kept), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(testsupport::ReadText(kept), std::string("old"));
        // A good path gets the file.
        QVERIFY(printer.WritePdf(QString::fromStdString(env.File("good.pdf"))));
        QVERIFY(PdfText::Read(QString::fromStdString(env.File("good.pdf"))).ok);
    }

    void pageNumberTextNeverReadsArguments() {
        QCOMPARE(CReportPrinter::PageNumberText(QStringLiteral("Page %d of %d"), 2, 5),
                 QStringLiteral("Page 2 of 5"));
        QCOMPARE(CReportPrinter::PageNumberText(QStringLiteral("%s %d %n %d %d"), 1, 3),
                 QStringLiteral("%s 1 %n 3 %d"));
        QCOMPARE(CReportPrinter::PageNumberText(QString(), 1, 3), QString());
    }

    void endReportFreesTheJob() {
        ReportEnv env;
        CRadioImage radio(env.Settings());
        CReportPrinter printer;
        QVERIFY(!printer.PrepareReport(nullptr, env.Settings(), true));
        QVERIFY(printer.PrepareReport(&radio.RadioData(), env.Settings(), true));
        QVERIFY(printer.IsPreview());
        QVERIFY(printer.HeaderTitle().isEmpty());
        QVERIFY(!printer.Lines().empty());
        printer.BeginReport(nullptr, &printer.Printer()); // no painter: nothing happens
        QCOMPARE(printer.PageCount(), 0);
        QVERIFY(printer.WritePdf(QString::fromStdString(env.File("job.pdf"))));
        QVERIFY(printer.PageCount() > 0);
        printer.EndReport();
        QVERIFY(printer.Lines().empty());
        QVERIFY(!printer.IsPreview());
        QCOMPARE(printer.PageCount(), 0);
    }
};

QTEST_MAIN(ReportPrinterTest)
#include "ReportPrinterTest.moc"
