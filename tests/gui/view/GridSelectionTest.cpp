// Channels selected as rows of the grid: clicks with and without Shift and
// Ctrl on the channel numbers, Shift+Up/Down, the highlight, what a click on
// a cell does to the selection, and SelectedChannels/SelectChannels in both
// banks of the VHF + UHF range.
#include "GridDriver.h"

#include "gui/frame/CommandIds.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>

using namespace formdriver;
using namespace griddriver;

// Lets std::vector<int> travel through QTest data columns and QFETCH; without it the "selected"
// columns below would not compile.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Clicks on row numbers: "5" a plain click on row 5, "8s" with Shift, "8c"
// with Ctrl, "8cs" with both.
void ClickLabels(GridForm& f, const QString& clicks) {
    // Each word is one click; SkipEmptyParts keeps a doubled space from becoming an empty click,
    // whose digits would turn into row 0.
    for (const QString& click : clicks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Starts empty, so a word with no letters is a plain click.
        Qt::KeyboardModifiers modifiers;
        if (click.contains(QLatin1Char('s')))
            modifiers |= Qt::ShiftModifier;
        if (click.contains(QLatin1Char('c')))
            modifiers |= Qt::ControlModifier;
        QString digits = click;
        // Leaves only the row number: "8cs" becomes "8" after Shift and Ctrl were taken from it.
        digits.remove(QLatin1Char('s')).remove(QLatin1Char('c'));
        // Column 0 holds the channel numbers, so every click lands on a row label and never opens
        // an editor.
        f.ClickCell(digits.toInt(), 0, modifiers);
    }
}

// Turns channel numbers, counted from 1, into the indexes SelectedChannels gives, counted from 0:
// Channels({5, 6}) is {4, 5}.
std::vector<int> Channels(std::initializer_list<int> numbers) {
    std::vector<int> channels;
    for (int number : numbers)
        channels.push_back(number - 1);
    return channels;
}

// The colour a cell of the grid is painted with, a little inside its corner.
QRgb CellColour(const GridForm& f, const QImage& shot, int row, int col) {
    // The grid's rows are numbered from 1 while the model's indexes start at 0, hence row - 1.
    const QRect cell = f.grid->visualRect(f.grid->model()->index(row - 1, col));
    // Three pixels in from the corner keeps the sample off the cell's edge.
    return shot.pixel(cell.topLeft() + QPoint(3, 3));
}

} // namespace

// Each test builds its own session and form, so no selection carries over from one test to the
// next.
class GridSelectionTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test; all of them stop at once if m_config cannot be set up.
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void clicksOnChannelNumbersSelectRows_data();
    void clicksOnChannelNumbersSelectRows();
    void shiftArrowsExtendTheSelection();
    void draggingOverNumbersSelectsTheRowsPassed();
    void selectedRowsAreHighlighted();
    void clickOnACellClearsTheSelectionAndActsAsBefore();
    void selectChannelsInBothBanks_data();
    void selectChannelsInBothBanks();
    void otherBankStartsWithoutSelection();
    void rightButtonChoosesRowsAndOpensTheEditMenu();
    void escapeDropsTheSelection();
    void ctrlASelectsTheBankShown();

private:
    QTemporaryDir m_config;
};

// ClickLabels reads the clicks; current is a row counted from 1, selected holds indexes from
// Channels.
void GridSelectionTest::clicksOnChannelNumbersSelectRows_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<std::vector<int>>("selected"); // channel numbers
    QTest::addColumn<int>("current");               // the cursor's row afterwards
    QTest::newRow("one") << "5" << Channels({5}) << 5;
    QTest::newRow("another instead") << "5 8" << Channels({8}) << 8;
    QTest::newRow("Shift down") << "5 8s" << Channels({5, 6, 7, 8}) << 8;
    QTest::newRow("Shift up") << "8 5s" << Channels({5, 6, 7, 8}) << 5;
    // Shift keeps the anchor at 5, so the second Shift click shrinks 5 to 9 back to 5 to 7.
    QTest::newRow("Shift again from the same anchor") << "5 9s 7s" << Channels({5, 6, 7}) << 7;
    QTest::newRow("Ctrl adds") << "5 8c" << Channels({5, 8}) << 8;
    // Ctrl on a selected row removes it, yet the cursor still moves to that row.
    QTest::newRow("Ctrl removes") << "5 8c 5c" << Channels({8}) << 5;
    // The Ctrl click made 8 the anchor; a plain Shift click replaces the selection, so 5 goes and
    // 8 to 10 stays.
    QTest::newRow("Shift from the Ctrl row") << "5 8c 10s" << Channels({8, 9, 10}) << 10;
    // Ctrl with Shift adds the range 5 to 7 from the anchor to what was already selected, keeping
    // 2.
    QTest::newRow("Ctrl+Shift adds a range") << "2 5c 7cs" << Channels({2, 5, 6, 7}) << 7;
}

void GridSelectionTest::clicksOnChannelNumbersSelectRows() {
    QFETCH(QString, clicks);
    QFETCH(std::vector<int>, selected);
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    const Image before = f.Packed();
    QSignalSpy edited(f.channels, &CChannelGrid::Edited);
    ClickLabels(f, clicks);
    QCOMPARE(f.channels->SelectedChannels(), selected);
    // Rows 1 to 12 cover every row any data row touches, so a stray highlight outside the expected
    // set also fails.
    for (int row = 1; row <= 12; ++row)
        QCOMPARE(f.grid->IsRowSelected(row),
                 std::find(selected.begin(), selected.end(), row - 1) != selected.end());
    // QTEST compares against the "current" column without a QFETCH of its own.
    QTEST(f.grid->Row(), "current");
    // Selecting is no edit.
    QVERIFY(f.channels->FrequencyEditor()->isHidden());
    QCOMPARE(edited.count(), 0);
    // The packed image is unchanged: selecting writes nothing into the records.
    QVERIFY(Differences(before, f.Packed()).empty());
}

void GridSelectionTest::shiftArrowsExtendTheSelection() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QVERIFY(f.grid->SetCurrentCell(4, kColTx));
    f.grid->setFocus();
    // Two Shift+Down from row 4 anchor there and reach row 6: channels 4 to 6.
    QTest::keyClick(f.grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(f.grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(f.channels->SelectedChannels(), Channels({4, 5, 6}));
    QCOMPARE(f.grid->Row(), 6);
    QCOMPARE(f.grid->Col(), kColTx);
    // Back over the anchor: the other side of it.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.grid, Qt::Key_Up, Qt::ShiftModifier);
    // Three Shift+Up from 6 end on row 3, so the range runs from the anchor 4 up to 3.
    QCOMPARE(f.channels->SelectedChannels(), Channels({3, 4}));
    // An arrow without Shift leaves the rows: the current channel alone.
    QTest::keyClick(f.grid, Qt::Key_Down);
    QVERIFY(f.grid->SelectedRows().empty());
    QCOMPARE(f.channels->SelectedChannels(), Channels({4}));
    // From a clicked number.
    ClickLabels(f, QStringLiteral("10"));
    QVERIFY(f.grid->hasFocus());
    // The label click set the anchor at 10 and gave the grid focus, so Shift+Up reaches 9.
    QTest::keyClick(f.grid, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(f.channels->SelectedChannels(), Channels({9, 10}));
}

void GridSelectionTest::draggingOverNumbersSelectsTheRowsPassed() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QWidget* cells = f.grid->viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, f.Center(6, 0));
    QTest::mouseMove(cells, f.Center(8, 0));
    QTest::mouseMove(cells, f.Center(4, 0));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, f.Center(4, 0));
    // Press on 6, pass 8, release on 4: the selection runs from press to release, so 7 and 8,
    // passed on the way, are dropped again.
    QCOMPARE(f.channels->SelectedChannels(), Channels({4, 5, 6}));
    QCOMPARE(f.grid->Row(), 4);
    // A drag over the cells is no selection of rows.
    QTest::mousePress(cells, Qt::LeftButton, {}, f.Center(6, kColTx));
    QTest::mouseMove(cells, f.Center(8, kColTx));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, f.Center(8, kColTx));
    QVERIFY(f.grid->SelectedRows().empty());
}

// The grid as painted: a selected row differs from the same row unselected,
// label included, and the rows around it stay as they were.
void GridSelectionTest::selectedRowsAreHighlighted() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    // Taken before any selection, so each cell below is compared with itself unselected.
    const QImage plain = f.grid->viewport()->grab().toImage();
    ClickLabels(f, QStringLiteral("3 5s"));
    f.grid->setFocus();
    const QImage selected = f.grid->viewport()->grab().toImage();
    // Column 0 checks the label is highlighted along with the cells.
    for (int col : {0, kColDecode, kColName}) {
        for (int row : {3, 4, 5})
            QVERIFY2(CellColour(f, selected, row, col) != CellColour(f, plain, row, col),
                     qPrintable(QStringLiteral("row %1 col %2").arg(row).arg(col)));
        // Rows 2 and 6 sit just outside 3 to 5 and must be painted as before.
        for (int row : {2, 6})
            QCOMPARE(CellColour(f, selected, row, col), CellColour(f, plain, row, col));
    }
}

void GridSelectionTest::clickOnACellClearsTheSelectionAndActsAsBefore() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QSignalSpy edited(f.channels, &CChannelGrid::Edited);
    ClickLabels(f, QStringLiteral("2 4s"));
    // Rows 2, 3 and 4.
    QCOMPARE(f.grid->SelectedRows().size(), std::size_t(3));
    const QString power = f.Cell(1, kColPower);
    // A single click on a power flag flips it, one Edited, as it does without a selection.
    f.ClickCell(1, kColPower);
    QVERIFY(f.Cell(1, kColPower) != power);
    QCOMPARE(edited.count(), 1);
    QVERIFY(f.grid->SelectedRows().empty());
    // With no rows left, the channel is the clicked row's: 1.
    QCOMPARE(f.channels->SelectedChannels(), Channels({1}));

    // A click on a frequency opens its editor; a click on a number commits it.
    ClickLabels(f, QStringLiteral("2 3c"));
    // Clicking a cell drops the Ctrl selection of 2 and 3 before the editor opens.
    f.ClickCell(4, kColRx);
    QVERIFY(f.grid->SelectedRows().empty());
    QLineEdit* editor = f.channels->FrequencyEditor();
    QVERIFY(!editor->isHidden());
    QTest::keyClicks(editor, QStringLiteral("145"));
    // The label click commits the typed 145, shown as 145.00000, and selects channel 7.
    ClickLabels(f, QStringLiteral("7"));
    QVERIFY(editor->isHidden());
    QCOMPARE(f.Cell(4, kColRx), QStringLiteral("145.00000"));
    QCOMPARE(f.channels->SelectedChannels(), Channels({7}));
}

void GridSelectionTest::selectChannelsInBothBanks_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("vfoB");
    QTest::addColumn<int>("first"); // channel index
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<int>>("selected"); // channel numbers; empty: refused
    QTest::addColumn<int>("row");                   // current row afterwards
    // Range 0 shows channels 1 to 99 as rows 1 to 99; range 2 shows bank A as channels 1 to 49 and
    // bank B as 51 to 99 from row 1, so bank B's row is the channel minus 50: index 95 is channel
    // 96 on row 46.
    QTest::newRow("VHF") << 0 << 0 << 9 << 3 << Channels({10, 11, 12}) << 10;
    QTest::newRow("VHF far down") << 0 << 0 << 84 << 2 << Channels({85, 86}) << 85;
    // Index 96 with count 5 would run past 99, so only 97 to 99 are taken; bank A cuts 48 to 51 at
    // 49 the same way.
    QTest::newRow("VHF cut at the last") << 0 << 0 << 96 << 5 << Channels({97, 98, 99}) << 97;
    QTest::newRow("none") << 0 << 0 << 9 << 0 << std::vector<int>() << 0;
    QTest::newRow("bank A") << 2 << 0 << 47 << 4 << Channels({48, 49}) << 48;
    // Channel 51 is not in bank A, so nothing is selected and the cursor stays.
    QTest::newRow("bank A refuses 51") << 2 << 0 << 50 << 1 << std::vector<int>() << 0;
    QTest::newRow("bank B") << 2 << 1 << 50 << 2 << Channels({51, 52}) << 1;
    QTest::newRow("bank B far down") << 2 << 1 << 95 << 3 << Channels({96, 97, 98}) << 46;
    QTest::newRow("bank B refuses 1") << 2 << 1 << 0 << 1 << std::vector<int>() << 0;
}

void GridSelectionTest::selectChannelsInBothBanks() {
    QFETCH(int, range);
    QFETCH(int, vfoB);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(std::vector<int>, selected);
    QFETCH(int, row);
    const std::string ini = IniWithRange(range);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    if (vfoB)
        Click(s, kVfoB);
    // Row 1 and TX first, so a refused call is seen leaving the cursor put and a taken one keeping
    // the column.
    QVERIFY(f.grid->SetCurrentCell(1, kColTx));
    f.channels->SelectChannels(first, count);
    if (selected.empty()) {
        QVERIFY(f.grid->SelectedRows().empty());
        QCOMPARE(f.grid->Row(), 1);
        return;
    }
    QCOMPARE(f.channels->SelectedChannels(), selected);
    QCOMPARE(f.grid->Row(), row);
    QCOMPARE(f.grid->Col(), kColTx);
    // The cursor's row is scrolled into view, even far down the bank.
    QVERIFY(f.IsRowShown(row));
}

void GridSelectionTest::otherBankStartsWithoutSelection() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    ClickLabels(f, QStringLiteral("2 3s"));
    QCOMPARE(f.channels->SelectedChannels(), Channels({2, 3}));
    Click(s, kVfoB);
    // Showing the other bank drops the selection.
    QVERIFY(f.grid->SelectedRows().empty());
    ClickLabels(f, QStringLiteral("2 3s"));
    // The same labels in bank B are channels 52 and 53.
    QCOMPARE(f.channels->SelectedChannels(), Channels({52, 53}));
    // The same bank filled again (a refresh): the same channels stay selected.
    f.channels->FillGrid(1);
    QCOMPARE(f.channels->SelectedChannels(), Channels({52, 53}));
}

// The right button keeps a selection it is pressed on, chooses the row it is
// pressed on otherwise, and opens the Edit menu there, whose commands then
// act on those rows.
void GridSelectionTest::rightButtonChoosesRowsAndOpensTheEditMenu() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QWidget* cells = f.grid->viewport();
    ClickLabels(f, QStringLiteral("5 7s"));
    // Right press on the label of row 6, inside 5 to 7: the selection stays.
    QTest::mousePress(cells, Qt::RightButton, {}, f.Center(6, 0));
    QTest::mouseRelease(cells, Qt::RightButton, {}, f.Center(6, 0));
    QCOMPARE(f.channels->SelectedChannels(), Channels({5, 6, 7}));
    // Also inside the selection, on a name cell: the selection stays and no editor opens.
    QTest::mousePress(cells, Qt::RightButton, {}, f.Center(6, kColName));
    QTest::mouseRelease(cells, Qt::RightButton, {}, f.Center(6, kColName));
    QCOMPARE(f.channels->SelectedChannels(), Channels({5, 6, 7}));
    QVERIFY(f.channels->NameEditor()->isHidden());

    // Outside the selection on a label: row 10 alone becomes the selection.
    QTest::mousePress(cells, Qt::RightButton, {}, f.Center(10, 0));
    QTest::mouseRelease(cells, Qt::RightButton, {}, f.Center(10, 0));
    QCOMPARE(f.channels->SelectedChannels(), Channels({10}));
    // On a cell outside the selection: the selection goes, the cell's row is
    // the one the commands act on, and no editor opens.
    QTest::mousePress(cells, Qt::RightButton, {}, f.Center(3, kColRx));
    QTest::mouseRelease(cells, Qt::RightButton, {}, f.Center(3, kColRx));
    QVERIFY(f.grid->SelectedRows().empty());
    QCOMPARE(f.channels->SelectedChannels(), Channels({3}));
    QVERIFY(f.channels->FrequencyEditor()->isHidden());

    QMenu* edit = s.app->MainFrame()->EditMenu();
    QVERIFY(edit && !edit->isVisible());
    // Sent straight to the cells, as a right click over row 3 would raise it.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, f.Center(3, kColRx),
                           cells->mapToGlobal(f.Center(3, kColRx)));
    QApplication::sendEvent(cells, &menu);
    // QTRY_VERIFY waits, as the menu may open only once events are processed.
    QTRY_VERIFY(edit->isVisible());
    // Copy is enabled because row 3 is what the commands act on.
    QVERIFY(s.app->MainFrame()->MenuAction(commandid::kEditCopy)->isEnabled()); // Copy
    // Closed so no open menu is left when the session goes.
    edit->close();
}

void GridSelectionTest::escapeDropsTheSelection() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    ClickLabels(f, QStringLiteral("4 6s"));
    QCOMPARE(f.channels->SelectedChannels(), Channels({4, 5, 6}));
    // Escape clears the rows, but the cursor stays on 6, the last Shift click, which
    // SelectedChannels then gives.
    QTest::keyClick(f.grid, Qt::Key_Escape);
    QVERIFY(f.grid->SelectedRows().empty());
    QCOMPARE(f.channels->SelectedChannels(), Channels({6}));
}

// Ctrl+A on the grid takes every channel of the bank on show, and only it.
void GridSelectionTest::ctrlASelectsTheBankShown() {
    // A fresh session for each bank, so bank A's selection cannot leak into bank B.
    for (const bool bankB : {false, true}) {
        const std::string ini = IniWithRange(2);
        GuiSession s(ini.c_str());
        GridForm f(s);
        QVERIFY(f.active);
        if (bankB)
            Click(s, kVfoB);
        f.grid->setFocus();
        QTest::keyClick(f.grid, Qt::Key_A, Qt::ControlModifier);
        std::vector<int> bank;
        // Bank A runs 1 to 49 and bank B 51 to 99; channel 50 is in neither.
        for (int channel = bankB ? 51 : 1; channel <= (bankB ? 99 : 49); ++channel)
            bank.push_back(channel - 1);
        QCOMPARE(f.channels->SelectedChannels(), bank);
    }
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_A, Qt::ControlModifier);
    // With one bank of 99 channels, Ctrl+A takes all 99.
    QCOMPARE(f.channels->SelectedChannels().size(), std::size_t(99));
}

#include "GuiTestMain.h"
// Builds the test program's main for this class; the .moc include after it is needed for a
// Q_OBJECT class defined in a .cpp file.
TEV_GUI_TEST_MAIN(GridSelectionTest)
#include "GridSelectionTest.moc"
