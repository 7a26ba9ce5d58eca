// The channel grid of the form, driven with real clicks on its cells and keys
// in its editors: new and deleted channels, corrected frequencies, flag flips,
// the two banks of the VHF + UHF range, Tab/Enter/Escape, the name rules, and
// grid edits arriving in a saved data file byte for byte.
#include "GridDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/MemoryMap.h"
#include "core/settings/TextIds.h"
#include "gui/controls/FilteredEdit.h"
#include "gui/controls/TextTable.h"
#include "gui/view/ChannelGrid.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

using namespace formdriver;

namespace {

using griddriver::kColDecode;
using griddriver::kColName;
using griddriver::kColPower;
using griddriver::kColRx;
using griddriver::kColTx;
using griddriver::kLastCol;
using griddriver::kVfoA;
using griddriver::kVfoB;

int g_nBeeps = 0;
void CountBeep() {
    ++g_nBeeps;
}

using Form = griddriver::GridForm;
using griddriver::FileSession;

} // namespace

class ChannelGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void gridLooksFinished_data();
    void gridLooksFinished();
    void rxInAnEmptyRowFillsTheRow();
    void emptyingFrequencies_data();
    void emptyingFrequencies();
    void frequenciesAreCorrected_data();
    void frequenciesAreCorrected();
    void rxEditCarriesTx_data();
    void rxEditCarriesTx();
    void flagCellOfAnEmptyChannelOpensTheRxEditor();
    void flippingAFlagTwiceRestoresTheStore_data();
    void flippingAFlagTwiceRestoresTheStore();
    void secondBankWithVfoB();
    void tabAndEnterAdvanceAndScroll();
    void escapeCancelsTheToneEditor();
    void namesAreUpperCaseAndFiltered();
    void editorsCommitIntoTheCellTheyWereOpenedOn();
    void gridEditsReachTheSavedFileByteForByte();
    void storingKeepsChannelsTheGridDoesNotShow();

private:
    QTemporaryDir m_config;
};

void ChannelGridTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
    FilteredEdit::SetBeepHook(&CountBeep);
}

void ChannelGridTest::init() {
    g_nBeeps = 0;
}

void ChannelGridTest::gridLooksFinished_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("rows");
    QTest::newRow("VHF") << 0 << 99;
    QTest::newRow("VHF + UHF") << 2 << 49;
}

void ChannelGridTest::gridLooksFinished() {
    QFETCH(int, range);
    const std::string ini = IniWithRange(range);
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.grid);
    QCOMPARE(f.grid->Cols(), 12);
    QTEST(f.grid->Rows() - 1, "rows");
    QCOMPARE(f.Cell(f.grid->Rows() - 1, 0), QString::number(f.grid->Rows() - 1));
    QCOMPARE(f.grid->RowHeight(0), 33);
    const int widths[] = {46, 83, 83, 80, 80, 56, 66, 56, 56, 66, 56, 56};
    const QFontMetrics header(f.grid->horizontalHeader()->font());
    const QFontMetrics cells(f.grid->font());
    for (int col = 0; col < 12; ++col) {
        const QString id = QString::number(textid::kGridColumns[col]);
        const QString text = QString::fromStdString(s.settings->GetText(textid::kGridColumns[col]));
        QVERIFY2(!text.isEmpty(), qPrintable(id));
        QCOMPARE(f.Cell(0, col), text);
        // The table's width at least, and never less than the texts need.
        QVERIFY2(f.grid->ColWidth(col) >= widths[col], qPrintable(id));
        QVERIFY2(header.horizontalAdvance(text) < f.grid->columnWidth(col), qPrintable(id));
        QVERIFY2(cells.horizontalAdvance(f.Cell(1, col)) < f.grid->columnWidth(col),
                 qPrintable(id));
        QCOMPARE(f.grid->ColAlignment(col), int(CTextTable::kCenterCenter));
    }
    QCOMPARE(Qt::Alignment(f.grid->item(0, kColRx)->textAlignment()), Qt::AlignCenter);
    // A new image's channel 1 and nothing else.
    QCOMPARE(f.Cell(1, kColRx), QStringLiteral("136.00000"));
    QCOMPARE(f.Cell(1, kColName), QStringLiteral("CH 01"));
    QCOMPARE(f.Cell(2, kColRx), QString());
    QCOMPARE(f.Cell(2, kColPower), QString());
}

void ChannelGridTest::rxInAnEmptyRowFillsTheRow() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    const ViewRecord slot = Decoded(s).Channel(2);
    QLineEdit* editor = f.Type(3, kColRx, QStringLiteral("145.5"));
    QVERIFY(!editor->isHidden());
    // Laid over the cell it edits.
    const QPoint center = f.grid->viewport()->mapTo(f.grid->parentWidget(), f.Center(3, kColRx));
    QVERIFY(editor->geometry().contains(center));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(editor->isHidden());
    QVERIFY(f.grid->hasFocus());

    QCOMPARE(f.Cell(3, kColRx), QStringLiteral("145.50000"));
    QCOMPARE(f.Cell(3, kColTx), QStringLiteral("145.50000"));
    QCOMPARE(f.Cell(3, kColDecode).toStdString(), slot.decodeTone);
    QCOMPARE(f.Cell(3, kColPower).toStdString(), slot.power);
    QVERIFY(!slot.power.empty());
    // The commit stored the grid into the view model.
    QCOMPARE(codec::BcdToFrequencyText(s.app->View()->Model().Channel(2).txFreq),
             std::string("145.50000"));
    s.app->View()->CommitEdits();
    QCOMPARE(f.StoredRx(2), 0x14550000u);
    QCOMPARE(f.StoredTx(2), 0x14550000u);
}

void ChannelGridTest::emptyingFrequencies_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("rx"); // cells afterwards
    QTest::addColumn<QString>("tx");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("storedRx");
    QTest::addColumn<uint>("storedTx");
    QTest::newRow("RX of row 1 refused") << 1 << kColRx << "136.00000"
                                         << "136.00000"
                                         << "CH 01" << 0x13600000u << 0x13600000u;
    QTest::newRow("TX of row 1 refused") << 1 << kColTx << "136.00000"
                                         << "136.00000"
                                         << "CH 01" << 0x13600000u << 0x13600000u;
    QTest::newRow("RX of row 2 deletes the channel") << 2 << kColRx << ""
                                                     << ""
                                                     << "" << 0xFFFFFFFFu << 0x14560000u;
    QTest::newRow("TX of row 2 leaves RX only") << 2 << kColTx << "145.00000"
                                                << ""
                                                << "AB" << 0x14500000u << 0xFFFFFFFFu;
}

void ChannelGridTest::emptyingFrequencies() {
    QFETCH(int, row);
    QFETCH(int, col);
    FileSession fs(0, {"2 rx=145.00000 tx=145.60000 name=AB"});
    QVERIFY(fs.ok);
    Form f(fs.s);
    QVERIFY(f.active);
    QCOMPARE(f.Cell(2, kColTx), QStringLiteral("145.60000"));
    QLineEdit* editor = f.Type(row, col, QString());
    QCOMPARE(editor->text(), QString());
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(editor->isHidden());
    QTEST(f.Cell(row, kColRx), "rx");
    QTEST(f.Cell(row, kColTx), "tx");
    QTEST(f.Cell(row, kColName), "name");
    fs.s.app->View()->CommitEdits();
    QTEST(uint(f.StoredRx(row - 1)), "storedRx");
    QTEST(uint(f.StoredTx(row - 1)), "storedTx");
}

void ChannelGridTest::frequenciesAreCorrected_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("note"); // the status note's text number; 0 for none
    QTest::newRow("between the bands, nearer VHF") << "200"
                                                   << "174.00000" << textid::kNoteIntoBands;
    QTest::newRow("between the bands, nearer UHF") << "300.0125"
                                                   << "400.00000" << textid::kNoteIntoBands;
    QTest::newRow("below VHF") << "100"
                               << "136.00000" << textid::kNoteIntoBands;
    QTest::newRow("above UHF") << "480"
                               << "470.00000" << textid::kNoteIntoBands;
    QTest::newRow("off the raster") << "145.5031"
                                    << "145.50000" << textid::kNoteOntoRaster;
    QTest::newRow("5 kHz raster") << "145.125"
                                  << "145.12500" << 0;
    QTest::newRow("6.25 kHz raster") << "446.00625"
                                     << "446.00625" << 0;
}

// The cell shows the corrected value and the status bar says what was typed
// and what was stored; a value stored as typed takes an earlier note away.
void ChannelGridTest::frequenciesAreCorrected() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, note);
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    QLabel* pane = s.app->MainFrame()->MessagePane();
    const QString ready = pane->text();
    f.Enter(2, kColRx, typed);
    QCOMPARE(f.Cell(2, kColRx), shown);
    QCOMPARE(f.Cell(2, kColTx), shown);
    s.app->View()->CommitEdits();
    QCOMPARE(f.StoredRx(1), codec::FrequencyTextToBcd(shown.toStdString()));

    const QString text = QString::fromStdString(s.settings->GetText(note));
    if (note == textid::kNoteIntoBands)
        QCOMPARE(pane->text(), text.arg(typed, QStringLiteral("136-174, 400-470 MHz"), shown));
    else if (note == textid::kNoteOntoRaster)
        QCOMPARE(pane->text(), text.arg(typed, shown));
    else
        QCOMPARE(pane->text(), ready);
    f.Enter(3, kColRx, QStringLiteral("146.5"));
    QCOMPARE(pane->text(), ready);
}

void ChannelGridTest::rxEditCarriesTx_data() {
    QTest::addColumn<QString>("set"); // channel 2 before, as tevcli set arguments
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<bool>("kept"); // the status bar says TX stayed
    QTest::newRow("simplex") << "rx=144.075 tx=144.075"
                             << "145.1"
                             << "145.10000" << false;
    QTest::newRow("simplex into UHF") << "rx=144.075 tx=144.075"
                                      << "440"
                                      << "440.00000" << false;
    QTest::newRow("split") << "rx=145.0 tx=145.6"
                           << "146"
                           << "146.60000" << false;
    QTest::newRow("split leaving the band") << "rx=173.0 tx=173.6"
                                            << "174"
                                            << "173.60000" << true;
    QTest::newRow("receive-only") << "rx=145.0 tx="
                                  << "146"
                                  << "" << false;
    QTest::newRow("new channel") << ""
                                 << "146"
                                 << "146.00000" << false;
}

// Retuning a channel's RX in the grid takes its TX along, as one undo step.
void ChannelGridTest::rxEditCarriesTx() {
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(QString, tx);
    QFETCH(bool, kept);
    std::vector<std::string> sets;
    if (!set.isEmpty())
        sets.push_back("2 " + set.toStdString());
    FileSession fs(2, sets);
    QVERIFY(fs.ok);
    GuiSession& s = fs.s;
    Form f(s);
    QVERIFY(f.active);
    const QString oldTx = f.Cell(2, kColTx);
    const Image before = Packed(s);
    f.Enter(2, kColRx, typed);
    QCOMPARE(f.Cell(2, kColTx), tx);
    QCOMPARE(f.StoredTx(1), codec::FrequencyTextToBcd(tx.toStdString()));
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));

    const QString pane = s.app->MainFrame()->MessagePane()->text();
    if (kept) {
        QCOMPARE(pane, QString::fromStdString(s.settings->GetText(textid::kNoteTxOutOfBands))
                           .arg(oldTx, QStringLiteral("174.60000"),
                                QStringLiteral("136-174, 400-470 MHz")));
    } else {
        QCOMPARE(pane, QString::fromStdString(s.settings->GetText(textid::kStatusReady)));
    }
    s.app->Document()->Undo();
    QVERIFY(Packed(s) == before);
    QCOMPARE(f.Cell(2, kColTx), oldTx);
}

void ChannelGridTest::flagCellOfAnEmptyChannelOpensTheRxEditor() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    const Image before = Packed(s);
    f.ClickCell(6, kColPower);
    FrequencyEdit* editor = f.channels->FrequencyEditor();
    QVERIFY(!editor->isHidden());
    QVERIFY(editor->hasFocus());
    QCOMPARE(f.grid->Col(), kColRx);
    QVERIFY(editor->geometry().contains(
        f.grid->viewport()->mapTo(f.grid->parentWidget(), f.Center(6, kColRx))));
    QCOMPARE(f.Cell(6, kColPower), QString());
    QVERIFY(Differences(before, Packed(s)).empty());
    // A click on a header or a row label does nothing.
    QTest::keyClick(editor, Qt::Key_Escape);
    f.ClickCell(7, 0);
    QVERIFY(editor->isHidden());
    QVERIFY(Differences(before, Packed(s)).empty());
}

void ChannelGridTest::flippingAFlagTwiceRestoresTheStore_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("bit");
    QTest::newRow("power") << 5 << 0x10;
    QTest::newRow("wide") << 6 << 0x08;
    QTest::newRow("BCL") << 7 << 0x01;
    QTest::newRow("TX end") << 8 << 0x04;
    QTest::newRow("scrambler") << 9 << 0x20;
    QTest::newRow("beat shift") << 10 << 0x02;
}

void ChannelGridTest::flippingAFlagTwiceRestoresTheStore() {
    QFETCH(int, col);
    QFETCH(int, bit);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    const Image before = Packed(s);
    const QString first = f.Cell(1, col);
    f.ClickCell(1, col);
    QVERIFY(f.Cell(1, col) != first);
    const std::vector<int> changed = Differences(before, Packed(s));
    QCOMPARE(changed.size(), std::size_t(1));
    QCOMPARE(changed[0], memmap::kChannels + memmap::kRecFlags);
    QCOMPARE(before[changed[0]] ^ Packed(s)[changed[0]], bit);
    // The cell shows what the record store now holds.
    QCOMPARE(f.Cell(1, col).toStdString(),
             Decoded(s).Channel(0).*fields::kFlags[fields::kChannelColumns[col - 1].flag].text);
    f.ClickCell(1, col);
    QCOMPARE(f.Cell(1, col), first);
    QVERIFY(Differences(before, Packed(s)).empty());
}

void ChannelGridTest::secondBankWithVfoB() {
    FileSession fs(2, {"51 rx=440.00000 tx=440.00000 name=B51"});
    QVERIFY(fs.ok);
    Form f(fs.s);
    QVERIFY(f.active);
    QCOMPARE(f.grid->Rows(), 50);
    QCOMPARE(f.Cell(1, kColRx), QStringLiteral("136.00000"));
    Click(fs.s, kVfoB);
    QVERIFY(!fs.s.app->View()->IsVfoAShown());
    QCOMPARE(f.grid->Rows(), 50);
    // The row is labelled with the radio's channel number.
    QCOMPARE(f.Cell(1, 0), QStringLiteral("51"));
    QCOMPARE(f.Cell(1, kColRx), QStringLiteral("440.00000"));
    QCOMPARE(f.Cell(1, kColName), QStringLiteral("B51"));

    // Grid row 1 is channel 51 now: its flag flips, channel 1 stays.
    const Image before = Packed(fs.s);
    f.ClickCell(1, kColPower);
    const std::vector<int> changed = Differences(before, Packed(fs.s));
    QCOMPARE(changed.size(), std::size_t(1));
    QCOMPARE(changed[0], memmap::kChannels + 50 * memmap::kRecordSize + memmap::kRecFlags);
    // Its RX cannot be emptied either: it is the first channel of the bank.
    f.Enter(1, kColRx, QString());
    QCOMPARE(f.Cell(1, kColRx), QStringLiteral("440.00000"));
    // A new channel in row 2 of this bank is channel 52.
    f.Enter(2, kColRx, QStringLiteral("445"));
    Click(fs.s, kVfoA);
    QVERIFY(fs.s.app->View()->IsVfoAShown());
    QCOMPARE(f.Cell(1, kColRx), QStringLiteral("136.00000"));
    QCOMPARE(f.Cell(2, kColRx), QString());
    QCOMPARE(f.StoredRx(51), 0x44500000u);
    QCOMPARE(f.StoredRx(1), 0xFFFFFFFFu);
}

void ChannelGridTest::tabAndEnterAdvanceAndScroll() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    QScrollBar* bar = f.grid->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);

    // No editor open: Tab and Enter move the grid's cursor.
    QVERIFY(f.grid->SetCurrentCell(1, kLastCol - 1));
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Tab);
    QCOMPARE(f.grid->Col(), kLastCol);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.grid->Row(), 2);
    QCOMPARE(f.grid->Col(), kColRx);
    QCOMPARE(bar->value(), 0); // row 2 was in view
    QVERIFY(f.grid->hasFocus());

    // Space opens the current cell's editor; Enter commits it and moves on.
    QTest::keyClick(f.grid, Qt::Key_Space);
    FrequencyEdit* editor = f.channels->FrequencyEditor();
    QVERIFY(!editor->isHidden());
    QTest::keyClicks(editor, QStringLiteral("150"));
    QTest::keyClick(editor, Qt::Key_Enter);
    QVERIFY(editor->isHidden());
    QCOMPARE(f.Cell(2, kColRx), QStringLiteral("150.00000"));
    QCOMPARE(f.Cell(2, kColTx), QStringLiteral("150.00000"));
    QCOMPARE(f.grid->Col(), kColTx);
    // Tab in the last name of a row commits it and goes to the next row.
    QVERIFY(f.grid->SetCurrentCell(2, kColName));
    QTest::keyClick(f.grid, Qt::Key_Space);
    QTest::keyClicks(f.channels->NameEditor(), QStringLiteral("x"));
    QTest::keyClick(f.channels->NameEditor(), Qt::Key_Tab);
    QCOMPARE(f.Cell(2, kColName), QStringLiteral("X"));
    QCOMPARE(f.grid->Row(), 3);
    QCOMPARE(bar->value(), 0);

    // At the last cell nothing moves and Tab goes on to the form.
    QVERIFY(f.grid->SetCurrentCell(99, kLastCol));
    f.grid->setFocus();
    QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
    QTest::keyClick(f.grid, Qt::Key_Tab);
    QCOMPARE(f.grid->Row(), 99);
    QCOMPARE(f.grid->Col(), kLastCol);
    // The form's own Tab handling took the key: the focus left the grid.
    bool left = false;
    for (const QList<QVariant>& move : focusMoves)
        left = left || move.at(0).value<QWidget*>() == f.grid;
    QVERIFY(left);
}

void ChannelGridTest::escapeCancelsTheToneEditor() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    QComboBox* tones = f.channels->ToneEditor();
    f.ClickCell(1, kColDecode);
    QVERIFY(!tones->isHidden());
    QCOMPARE(tones->count(), 259);
    QCOMPARE(tones->currentText(), f.Cell(1, kColDecode));
    const QString before = f.Cell(1, kColDecode);
    QTest::keyClick(tones, Qt::Key_Down);
    QVERIFY(tones->currentText() != before);
    QTest::keyClick(tones, Qt::Key_Escape);
    QVERIFY(tones->isHidden());
    QVERIFY(f.grid->hasFocus());
    QCOMPARE(f.Cell(1, kColDecode), before);
    // Enter in the tone editor commits and advances to the encode tone.
    f.ClickCell(1, kColDecode);
    QTest::keyClick(tones, Qt::Key_Down);
    const QString next = tones->currentText();
    QTest::keyClick(tones, Qt::Key_Return);
    QCOMPARE(f.Cell(1, kColDecode), next);
    QCOMPARE(f.grid->Col(), kColDecode + 1);
    s.app->View()->CommitEdits();
    QCOMPARE(QString::fromStdString(Decoded(s).Channel(0).decodeTone), next);
}

void ChannelGridTest::namesAreUpperCaseAndFiltered() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    QLineEdit* name = f.Type(1, kColName, QStringLiteral("ab+1"));
    QCOMPARE(name->text(), QStringLiteral("ab+1"));
    QCOMPARE(g_nBeeps, 0);
    // Characters without a code in the radio are refused with a beep.
    QTest::keyClicks(name, QStringLiteral("-#"));
    QCOMPARE(name->text(), QStringLiteral("ab+1"));
    QCOMPARE(g_nBeeps, 2);
    // So is a paste that holds one of them; a clean paste goes in.
    QGuiApplication::clipboard()->setText(QStringLiteral("Z-"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("ab+1"));
    QCOMPARE(g_nBeeps, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("z"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("ab+1z"));
    // Six positions at most.
    QTest::keyClicks(name, QStringLiteral("yx"));
    QCOMPARE(name->text(), QStringLiteral("ab+1zy"));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(name->isHidden());
    QCOMPARE(f.Cell(1, kColName), QStringLiteral("AB+1ZY"));
    s.app->View()->CommitEdits();
    QCOMPARE(s.app->GetRadioData()->GetChannelName(0), std::string("AB+1ZY"));
}

void ChannelGridTest::editorsCommitIntoTheCellTheyWereOpenedOn() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    FrequencyEdit* editor = f.channels->FrequencyEditor();
    f.Type(4, kColRx, QStringLiteral("150"));
    // The grid's current cell moves before the editor loses the focus.
    QVERIFY(f.grid->SetCurrentCell(5, kColTx));
    f.ClickCell(8, kColRx);
    QCOMPARE(f.Cell(4, kColRx), QStringLiteral("150.00000"));
    QCOMPARE(f.Cell(5, kColRx), QString());
    QCOMPARE(f.Cell(5, kColTx), QString());
    // The click opened row 8's editor, which has its own cell.
    QVERIFY(!editor->isHidden());
    QCOMPARE(editor->text(), QString());

    // Scrolling moves the cells under an open editor: it commits first.
    QTest::keyClicks(editor, QStringLiteral("155"));
    f.grid->verticalScrollBar()->setValue(3);
    QVERIFY(editor->isHidden());
    QCOMPARE(f.Cell(8, kColRx), QStringLiteral("155.00000"));

    // A save gathers an editor that is still open.
    f.Type(9, kColRx, QStringLiteral("160"));
    QVERIFY(!editor->isHidden());
    s.app->View()->CommitEdits();
    QCOMPARE(f.StoredRx(8), 0x16000000u);
    QCOMPARE(f.StoredRx(3), 0x15000000u);
    QCOMPARE(f.StoredRx(7), 0x15500000u);
    QCOMPARE(f.StoredRx(4), 0xFFFFFFFFu);
}

void ChannelGridTest::gridEditsReachTheSavedFileByteForByte() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    Form f(s);
    QVERIFY(f.active);
    // Row 2 by mouse and keyboard: RX, a decode tone, power flipped, a name
    // left open while the file is saved; row 1's TX changed.
    f.Enter(2, kColRx, QStringLiteral("438.5"));
    f.ClickCell(2, kColDecode);
    QTest::keyClick(f.channels->ToneEditor(), Qt::Key_Down);
    const QString tone = f.channels->ToneEditor()->currentText();
    QTest::keyClick(f.channels->ToneEditor(), Qt::Key_Tab);
    f.ClickCell(2, kColPower);
    const QString power = f.Cell(2, kColPower);
    f.Enter(1, kColTx, QStringLiteral("137.0125"));
    f.Type(2, kColName, QStringLiteral("ab 7"));
    s.fileNames = {s.QPath("gui.dat")};
    QVERIFY(s.app->OnFileSaveAs());
    QCOMPARE(f.Cell(2, kColName), QStringLiteral("AB 7"));

    const std::string cli = testsupport::Quote(s.Path("cli.dat"));
    QCOMPARE(s.Cli("new -o " + cli).status, 0);
    QCOMPARE(s.Cli("set " + cli + " 1 tx=137.01250").status, 0);
    QCOMPARE(s.Cli("set " + cli + " 2 rx=438.50000 rxtone=" + tone.toStdString() +
                   " power=" + power.toStdString() + " \"name=AB 7\"")
                 .status,
             0);
    const Image expected = testsupport::ReadBytes(s.Path("cli.dat"));
    const Image saved = testsupport::ReadBytes(s.Path("gui.dat"));
    QCOMPARE(saved.size(), std::size_t(8320));
    QVERIFY(Differences(expected, saved).empty());
    QVERIFY(saved == expected);
    // tevcli shares the codec with the program: the bytes as the radio takes
    // them, written out. Channel 1's TX at 0x0014, 137.0125 MHz in BCD.
    const auto at = [&](std::size_t address, std::size_t n) {
        return Image(saved.begin() + 128 + address, saved.begin() + 128 + address + n);
    };
    QVERIFY(at(0x0014, 4) == (Image{0x50, 0x12, 0x70, 0x13}));
    // Channel 2 at 0x0020: RX 438.5 MHz, TX taken from RX, RX tone CTCSS 67.0
    // (table index 0, bits 11 to 15 of the empty field kept).
    QCOMPARE(tone, QStringLiteral("67.0"));
    QVERIFY(at(0x0020, 10) == (Image{0x00, 0x00, 0x85, 0x43, 0x00, 0x00, 0x85, 0x43, 0x00, 0xF8}));
    // Its name at 0x0906: A 12, B 13, space 11, 7; 0xFF after it.
    QVERIFY(at(0x0906, 6) == (Image{12, 13, 11, 7, 0xFF, 0xFF}));
    // The check sees a difference where there is one.
    QCOMPARE(s.Cli("set " + cli + " 2 name=AB").status, 0);
    QVERIFY(!Differences(testsupport::ReadBytes(s.Path("cli.dat")), saved).empty());
}

// The range can change without the grid being rebuilt (FREQ RANGE answered
// No): the 49 rows of a bank must not be stored as if they were 99.
void ChannelGridTest::storingKeepsChannelsTheGridDoesNotShow() {
    FileSession fs(2, {"5 rx=145.00000 tx=145.00000", "60 rx=440.00000 tx=440.00000"});
    QVERIFY(fs.ok);
    Form f(fs.s);
    QCOMPARE(f.grid->Rows(), 50);
    fs.s.settings->m_nFreqRange = 1;
    fs.s.app->View()->CommitEdits();
    QCOMPARE(f.StoredRx(59), 0x44000000u);
    QCOMPARE(f.StoredRx(4), 0x14500000u);
    QCOMPARE(fs.s.app->GetRadioData()->ProgrammedChannelCount(), 3);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(ChannelGridTest)
#include "ChannelGridTest.moc"
