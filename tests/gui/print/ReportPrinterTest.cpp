// The report's pages: painted into a PDF file and read back with pdftotext,
// for the sections, the channel rows, the page count, the header and footer
// and the column positions in both languages.
#include "PdfText.h"
#include "TestSupport.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/MemoryMap.h"
#include "core/codec/ViewModel.h"
#include "core/document/RadioImage.h"
#include "core/report/ChannelReport.h"
#include "core/settings/ItemList.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/print/ReportPrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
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

    // Every channel programmed, each list's texts spread over the channels,
    // the tone list walked from both ends, names of the widest letters; the
    // VHF limits out of every band and the UHF limits erased, for the notes.
    void ProgramEveryValue() {
        CRadioData& data = m_radio->RadioData();
        ViewModel model;
        data.DecodeAll(model);
        const std::vector<std::string>& tones = data.ToneList();
        const auto items = [this](int list) {
            std::vector<std::string> texts;
            for (const ListEntry& e : itemlist::BoxEntries(m_settings.GetText(list), false))
                texts.push_back(e.text);
            return texts;
        };
        const std::pair<std::string ViewRecord::*, std::vector<std::string>> lists[] = {
            {&ViewRecord::power, items(textid::kListChPower)},
            {&ViewRecord::wide, items(textid::kListChWide)},
            {&ViewRecord::bcl, items(textid::kListChBcl)},
            {&ViewRecord::txEnd, items(textid::kListChTxEnd)},
            {&ViewRecord::scrambler, items(textid::kListChScrambler)},
            {&ViewRecord::beatShift, items(textid::kListChBeatShift)}};
        const char* names[] = {"WWWWWW", "MMMMMM", "CH 99", "######", "A B C"};
        for (int i = 0; i < ViewModel::kChannelCount; ++i) {
            ViewRecord& rec = model.Channel(i);
            rec.rxFreq = i % 2 ? 0x44600625u : 0x14652500u;
            rec.txFreq = i % 3 ? rec.rxFreq : 0x43887500u;
            rec.decodeTone = tones[static_cast<std::size_t>(i) % tones.size()];
            rec.encodeTone = tones[tones.size() - 1 - static_cast<std::size_t>(i)];
            for (const auto& [field, texts] : lists)
                rec.*field = texts[static_cast<std::size_t>(i) % texts.size()];
            model.names[i] = names[i % 5];
        }
        data.EncodeAll(model);
        unsigned char* header = data.GetStore().header;
        codec::Put16(header + memmap::kVhfLow, 0x1300);
        codec::Put16(header + memmap::kVhfHigh, 0x1800);
        codec::Put16(header + memmap::kUhfLow, 0xFFFF);
        codec::Put16(header + memmap::kUhfHigh, 0xFFFF);
    }

    // The report painted into a PDF file with 5 mm printer margins; empty
    // when it could not be written. The printer stays for a look at its
    // layout.
    QString Pdf(const QString& title, bool preview, const std::string& name = "report.pdf",
                QPageSize::PageSizeId paper = QPageSize::A4,
                QPageLayout::Orientation orientation = QPageLayout::Landscape) {
        CChannelReport report;
        report.Build(m_radio->RadioData(), m_settings);
        m_pPrinter = std::make_unique<CReportPrinter>();
        QPrinter& device = m_pPrinter->Printer();
        device.setPageSize(QPageSize(paper));
        device.setPageOrientation(orientation);
        device.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        m_pPrinter->SetReport(report, m_settings, title, preview);
        const QString path = QString::fromStdString(m_dir.File(name));
        return m_pPrinter->WritePdf(path) ? path : QString();
    }
    const CReportPrinter& Printer() const { return *m_pPrinter; }

    QString Text(int number) const { return QString::fromStdString(m_settings.GetText(number)); }
    CSettings& Settings() { return m_settings; }
    std::string File(const std::string& name) const { return m_dir.File(name); }

private:
    std::string m_ini;
    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::unique_ptr<CRadioImage> m_radio;
    std::unique_ptr<CReportPrinter> m_pPrinter;
};

// x in points of the left edge of channel-table column c as the weights
// alone place it.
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

// Cells whose text, with 1 mm to spare before the next cell, is wider than
// the cell in the font, or that reach past the usable width, as
// "line,column: text". The cells and fonts come from a layout: the
// printer's own, or a control.
using CellsOf = std::function<std::vector<PageLayout::Cell>(std::size_t line)>;
using FontOf = std::function<QFont(std::size_t line)>;

QStringList Overflowing(const std::vector<CPrintLine>& lines, const PageLayout& layout,
                        const CellsOf& cellsOf, const FontOf& fontOf) {
    QStringList found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<PageLayout::Cell> cells = cellsOf(i);
        const QFontMetricsF metrics(fontOf(i));
        for (std::size_t c = 0; c < lines[i].m_texts.size(); ++c) {
            const QString text = QString::fromStdString(lines[i].m_texts[c]);
            if (text.isEmpty())
                continue;
            const int spare = c + 1 < cells.size() ? 10 : 0;
            if (c >= cells.size() || metrics.horizontalAdvance(text) + spare > cells[c].width ||
                cells[c].x + cells[c].width > layout.RuleRight())
                found.append(QStringLiteral("%1,%2: %3").arg(i).arg(c).arg(text));
        }
    }
    return found;
}

// The same on the PDF: the words pdftotext finds inside each cell's box,
// joined by blanks, are the cell's text, and none reaches past the cell's
// right edge. Words run together or cut show as a mismatch.
QStringList MisprintedCells(const PdfText& pdf, const std::vector<CPrintLine>& lines,
                            const PageLayout& layout, const CellsOf& cellsOf) {
    QStringList found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int page = static_cast<int>(i) / layout.linesPerPage + 1;
        const int row = static_cast<int>(i) % layout.linesPerPage;
        const double top = (kMarginUnits - layout.LineTop(row)) * kPointsPerUnit;
        const double bottom = top + PageLayout::kLineHeight * kPointsPerUnit;
        const std::vector<PageLayout::Cell> cells = cellsOf(i);
        for (std::size_t c = 0; c < lines[i].m_texts.size() && c < cells.size(); ++c) {
            const double left = (kMarginUnits + cells[c].x) * kPointsPerUnit;
            const double right = left + cells[c].width * kPointsPerUnit;
            QStringList words;
            bool inside = true;
            for (const PdfWord& w : pdf.words) {
                const double middleX = (w.xMin + w.xMax) / 2;
                const double middleY = (w.yMin + w.yMax) / 2;
                if (w.page != page || middleY < top || middleY > bottom || middleX < left ||
                    middleX >= right)
                    continue;
                words.append(w.text);
                inside = inside && w.xMin >= left - 1.0 && w.xMax <= right + 0.5;
            }
            const QString text = QString::fromStdString(lines[i].m_texts[c]).simplified();
            if (words.join(QLatin1Char(' ')) != text || !inside)
                found.append(QStringLiteral("%1,%2: %3 printed as %4")
                                 .arg(i)
                                 .arg(c)
                                 .arg(text, words.join(QLatin1Char('|'))));
        }
    }
    return found;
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
        const std::vector<PageLayout::Cell> cells = env.Printer().LineCells(
            static_cast<std::size_t>(kLinesWithoutChannels - 1 + 3)); // the CH3 row
        QCOMPARE(cells.size(), std::size_t(CChannelReport::kColumnCount));
        const auto edge = [&cells](int c) {
            return (kMarginUnits + cells[static_cast<std::size_t>(c)].x) * kPointsPerUnit;
        };
        int rx = 0;
        int tx = 0;
        for (const PdfWord& w : pdf.words) {
            if (w.page != ch3[0].page || qAbs(w.yMin - ch3[0].yMin) > 1.0)
                continue;
            // A glyph may start a little left of its cell's edge.
            if (w.xMin >= edge(1) - 1 && w.xMin < edge(2) - 1)
                ++rx;
            if (w.xMin >= edge(2) - 1 && w.xMin < edge(3) - 1)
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

    // The table's header row: each column's text starts at its cell's edge.
    // Where every text fits its share (the Chinese file, a few channels) the
    // edges are the language's weights; the English BeatShift needs more
    // than its share and takes it from the others.
    void columnsFollowTheLanguageWeightsWhereTheTextsFit() {
        QList<double> rxColumn;
        for (int language : {0, 1}) {
            ReportEnv env(language);
            env.Program(3);
            const PdfText pdf = PdfText::Read(env.Pdf(QString(), false));
            QVERIFY(pdf.ok);
            const std::size_t headerLine = kLinesWithoutChannels - 1;
            QCOMPARE(env.Printer().Lines()[headerLine].m_texts[0],
                     env.Settings().GetText(textid::kColChannel));
            const std::vector<PageLayout::Cell> cells = env.Printer().LineCells(headerLine);
            QCOMPARE(cells.size(), std::size_t(CChannelReport::kColumnCount));
            // The header row, found by its RX column (the channel column's
            // text is also the Chinese section title).
            const QList<PdfWord> rxHeader =
                pdf.Find(env.Text(textid::kColRxFreq).section(QLatin1Char(' '), 0, 0));
            QCOMPARE(rxHeader.size(), 1);
            const PdfWord& anchor = rxHeader[0];
            const std::vector<PageLayout::Cell> weighted =
                env.Printer().Layout().Cells(env.Printer().Lines()[headerLine].m_weights);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const double x = (kMarginUnits + cells[c].x) * kPointsPerUnit;
                if (language == 1) {
                    QCOMPARE(cells[c].x, weighted[c].x);
                    QCOMPARE(cells[c].width, weighted[c].width);
                } else if (c == 10) {
                    QVERIFY(cells[c].width > weighted[c].width);
                }
                const QString text = env.Text(textid::kGridColumns[static_cast<int>(c)])
                                         .section(QLatin1Char(' '), 0, 0);
                bool found = false;
                for (const PdfWord& w : pdf.Find(text, anchor.page))
                    if (qAbs(w.yMin - anchor.yMin) < 3.0 && qAbs(w.xMin - x) < 1.5)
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

    // Every value of every list in every column, in both languages, on the
    // A4 landscape every print starts with and on narrower paper a user may
    // choose: each text fits its cell in the font it is drawn in, and the
    // PDF holds it whole inside the cell. The weights alone (the control)
    // cut NARROW and run BeatShift into Name, so the checks can fail.
    void everyCellTextFitsItsCell_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        const std::pair<const char*, int> languages[] = {{"English", 0}, {"Chinese", 1}};
        for (const auto& [name, language] : languages) {
            QTest::addRow("%s, A4 landscape", name)
                << language << int(QPageSize::A4) << int(QPageLayout::Landscape);
            QTest::addRow("%s, A4 portrait", name)
                << language << int(QPageSize::A4) << int(QPageLayout::Portrait);
            QTest::addRow("%s, A5 portrait", name)
                << language << int(QPageSize::A5) << int(QPageLayout::Portrait);
        }
    }

    void everyCellTextFitsItsCell() {
        QFETCH(int, language);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        ReportEnv env(language);
        env.ProgramEveryValue();
        const PdfText pdf =
            PdfText::Read(env.Pdf(QString(), false, "every.pdf", QPageSize::PageSizeId(paper),
                                  QPageLayout::Orientation(orientation)));
        QVERIFY(pdf.ok);
        const CReportPrinter& printer = env.Printer();
        const std::vector<CPrintLine>& lines = printer.Lines();
        const PageLayout& layout = printer.Layout();
        QCOMPARE(pdf.PageCount(), printer.PageCount());
        const CellsOf fitted = [&printer](std::size_t i) { return printer.LineCells(i); };
        const FontOf fontOf = [&printer](std::size_t i) { return printer.LineFont(i); };
        const QStringList overflowing = Overflowing(lines, layout, fitted, fontOf);
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join(QLatin1Char('\n'))));
        const QStringList misprinted = MisprintedCells(pdf, lines, layout, fitted);
        QVERIFY2(misprinted.isEmpty(), qPrintable(misprinted.join(QLatin1Char('\n'))));

        // The table keeps the report's font on A4 landscape, and is drawn
        // smaller on A5 portrait, too narrow for it.
        const std::size_t table = lines.size() - 1;
        const int normal = printer.LineFont(2).pixelSize(); // the model line
        const bool wide = paper == QPageSize::A4 && orientation == QPageLayout::Landscape;
        if (wide)
            QCOMPARE(printer.LineFont(table).pixelSize(), normal);
        if (paper == QPageSize::A5)
            QVERIFY(printer.LineFont(table).pixelSize() < normal);

        // The notes on the limits are printed.
        const QString all = pdf.pages.join(QLatin1Char('\n'));
        QCOMPARE(all.count(env.Text(textid::kReportUnusableBand)), 2);
        QVERIFY(all.contains(QStringLiteral("130 - 180 MHz")));
        QVERIFY(all.contains(QStringLiteral("0xFFFF - 0xFFFF")));

        if (language == 0 && wide) {
            // Control: the cells of the weights alone, in the same font.
            const CellsOf weighted = [&lines, &layout](std::size_t i) {
                return layout.Cells(lines[i].m_weights);
            };
            const QStringList cut = Overflowing(lines, layout, weighted, fontOf);
            QVERIFY(cut.filter(QStringLiteral(",6: NARROW")).size() > 0);
            QVERIFY(cut.filter(QStringLiteral(",10: BeatShift")).size() > 0);
            QVERIFY(!MisprintedCells(pdf, lines, layout, weighted).isEmpty());
        }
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

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(ReportPrinterTest)
#include "ReportPrinterTest.moc"
