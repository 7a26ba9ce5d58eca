// The table of text cells: fixed header row and label column in its
// numbering, sizes in pixels, the mouse cell and Click from real clicks, KeyPress, Scroll and the
// cell rectangle.
#include "gui/controls/TextTable.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// kRows counts the header row, so the model holds kRows - 1 data rows. Columns are not shifted:
// the label column is model column 0.
constexpr int kRows = 30; // header row included
constexpr int kCols = 5;

// Rows are in the table's numbering, where row 0 is the header, so model row = row - 1. For
// example, table row 5 is model row 4.
QPoint CellCenter(const CTextTable& grid, int row, int col) {
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

// The click goes to the viewport, where the cells are drawn, at the cell's centre, so the table
// sees a real press and release.
void ClickCell(CTextTable& grid, int row, int col) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, row, col));
}

} // namespace

class TextTableTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countsAndTextMatrixIncludeTheFixedRowAndColumn();
    void sizesAreInPixels();
    void clickMovesTheCurrentCellAndReportsTheMouseCell_data();
    void clickMovesTheCurrentCellAndReportsTheMouseCell();
    void typedCharactersAreKeyPressesNotSearches();
    void cellRectangleFollowsScrolling();
    void alignmentValuesReachTheCells();
    void tabbingInStartsAtTheFirstDataCell();
    void doubleClickIsOneClick();
    void rowLabelsSelectOnlyWhenTurnedOn();

private:
    // Owned by the test. It is created in init and deleted in cleanup for each test.
    CTextTable* m_pGrid = nullptr;
};

// Every data cell holds "row/col" in table numbering; for example, row 1, column 3 holds "1/3" and
// model item (0, 3) holds the same. At 500 by 250 pixels, not all 29 data rows fit, so the
// scrolling tests can scroll. The table is shown and exposed first so that visualRect and clicks
// land on real geometry.
void TextTableTest::init() {
    m_pGrid = new CTextTable;
    m_pGrid->SetCols(kCols);
    m_pGrid->SetRows(kRows);
    for (int row = 1; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col)
            m_pGrid->SetTextMatrix(row, col, QStringLiteral("%1/%2").arg(row).arg(col));
    m_pGrid->resize(500, 250);
    m_pGrid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pGrid));
}

void TextTableTest::cleanup() {
    delete m_pGrid;
    m_pGrid = nullptr;
}

void TextTableTest::countsAndTextMatrixIncludeTheFixedRowAndColumn() {
    CTextTable& g = *m_pGrid;
    QCOMPARE(g.Rows(), kRows);
    QCOMPARE(g.rowCount(), kRows - 1);
    QCOMPARE(g.Cols(), kCols);
    g.SetTextMatrix(0, 2, QStringLiteral("Head"));
    QCOMPARE(g.horizontalHeaderItem(2)->text(), QStringLiteral("Head"));
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Head"));
    // item(0, 3) is model row 0, which is table row 1.
    QCOMPARE(g.item(0, 3)->text(), QStringLiteral("1/3"));
    QCOMPARE(g.TextMatrix(kRows - 1, kCols - 1), QStringLiteral("29/4"));
    // Outside the grid: nothing read, nothing written, nothing created.
    QCOMPARE(g.TextMatrix(kRows, 1), QString());
    QCOMPARE(g.TextMatrix(1, kCols), QString());
    QCOMPARE(g.TextMatrix(-1, 0), QString());
    // SetTextMatrix at kRows or at column -1 must not grow the model, as the unchanged counts
    // below show.
    g.SetTextMatrix(kRows, 1, QStringLiteral("x"));
    g.SetTextMatrix(1, -1, QStringLiteral("x"));
    QCOMPARE(g.rowCount(), kRows - 1);
    QCOMPARE(g.columnCount(), kCols);
    // The current cell never goes to the fixed row or column.
    QVERIFY(!g.SetCurrentCell(0, 1));
    QVERIFY(!g.SetCurrentCell(1, 0));
    QVERIFY(!g.SetCurrentCell(kRows, 1));
    QVERIFY(g.SetCurrentCell(kRows - 1, kCols - 1));
    QCOMPARE(g.Row(), kRows - 1);
    QCOMPARE(g.Col(), kCols - 1);
    // SetRows takes the header row into its count: 11 rows leave 10 data rows.
    g.SetRows(11);
    QCOMPARE(g.rowCount(), 10);
}

void TextTableTest::sizesAreInPixels() {
    CTextTable& g = *m_pGrid;
    g.SetColWidth(1, 83);
    QCOMPARE(g.columnWidth(1), 83);
    QCOMPARE(g.ColWidth(1), 83);
    // Row 0 is the header, so its height is the horizontal header's height. Row 3 maps to model
    // row 2.
    g.SetRowHeight(0, 33);
    QCOMPARE(g.horizontalHeader()->height(), 33);
    QCOMPARE(g.RowHeight(0), 33);
    g.SetRowHeight(3, 30);
    QCOMPARE(g.rowHeight(2), 30);
    QCOMPARE(g.RowHeight(3), 30);
    // A width or height asked for outside the grid reads as 0.
    QCOMPARE(g.ColWidth(kCols), 0);
    QCOMPARE(g.RowHeight(kRows), 0);
    // A negative size is none.
    g.SetColWidth(2, -5);
    QCOMPARE(g.ColWidth(2), 0);

    // CellLeft, CellTop, CellWidth and CellHeight describe the current cell. Here that is (3, 1),
    // which has the width 83 and the height 30 set above.
    QVERIFY(g.SetCurrentCell(3, 1));
    const QRect r = g.CellRect(3, 1);
    QCOMPARE(g.CellLeft(), r.left());
    QCOMPARE(g.CellTop(), r.top());
    QCOMPARE(g.CellWidth(), 83);
    QCOMPARE(g.CellHeight(), 30);
}

void TextTableTest::clickMovesTheCurrentCellAndReportsTheMouseCell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("mouseRow");
    QTest::addColumn<int>("mouseCol");
    QTest::addColumn<int>("currentRow"); // 1 before the click
    QTest::addColumn<int>("currentCol"); // 1 before the click
    QTest::newRow("data cell") << 4 << 3 << 4 << 3 << 4 << 3;
    // A click on the label column still reports the mouse cell (5, 0) and emits Click. The current
    // cell stays at (1, 1), so EnterCell is not emitted.
    QTest::newRow("label column keeps the cell") << 5 << 0 << 5 << 0 << 1 << 1;
}

void TextTableTest::clickMovesTheCurrentCellAndReportsTheMouseCell() {
    QFETCH(int, row);
    QFETCH(int, col);
    CTextTable& g = *m_pGrid;
    QVERIFY(g.SetCurrentCell(1, 1));
    QSignalSpy clicks(&g, &CTextTable::Click);
    QSignalSpy entered(&g, &CTextTable::EnterCell);
    ClickCell(g, row, col);
    QCOMPARE(clicks.count(), 1);
    QTEST(g.MouseRow(), "mouseRow");
    QTEST(g.MouseCol(), "mouseCol");
    QTEST(g.Row(), "currentRow");
    QTEST(g.Col(), "currentCol");
    // EnterCell is expected once only when the click moved the current cell away from (1, 1).
    QCOMPARE(entered.count(), g.Row() != 1 || g.Col() != 1 ? 1 : 0);
}

void TextTableTest::typedCharactersAreKeyPressesNotSearches() {
    CTextTable& g = *m_pGrid;
    QVERIFY(g.SetCurrentCell(2, 2));
    g.setFocus();
    QSignalSpy keys(&g, &CTextTable::KeyPress);
    // "2" begins the texts of row 2 onward: a table's type-ahead would move.
    QTest::keyClick(&g, Qt::Key_2);
    QTest::keyClick(&g, Qt::Key_Space);
    QCOMPARE(keys.count(), 2);
    // KeyPress carries the character's code: '2' here and 32 for space. The current cell stays at
    // (2, 2).
    QCOMPARE(keys.at(0).at(0).toInt(), int('2'));
    QCOMPARE(keys.at(1).at(0).toInt(), 32);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.Col(), 2);
    // Arrows move the cell but never onto the label column.
    QTest::keyClick(&g, Qt::Key_Left);
    QCOMPARE(g.Col(), 1);
    // The second Left would reach the label column, so the column stays at 1.
    QTest::keyClick(&g, Qt::Key_Left);
    QCOMPARE(g.Col(), 1);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 3);
}

void TextTableTest::cellRectangleFollowsScrolling() {
    CTextTable& g = *m_pGrid;
    const QRect before = g.CellRect(5, 2);
    QVERIFY(before.isValid());
    // The rectangle is in the control's pixels: the viewport's offset included.
    QCOMPARE(before.topLeft(),
             g.visualRect(g.model()->index(4, 2)).topLeft() + g.viewport()->pos());
    // Row 0's rectangle is the header's, so its top is the header's y in the control.
    QCOMPARE(g.CellRect(0, 2).top(), g.horizontalHeader()->y());
    QVERIFY(!g.CellRect(kRows, 1).isValid());

    QSignalSpy scrolls(&g, &CTextTable::Scroll);
    // Scrolling by 2 emits Scroll once, and the cell's top moves up by two row heights. The rows
    // share the height of row 0, so the check uses it.
    g.verticalScrollBar()->setValue(2);
    QCOMPARE(scrolls.count(), 1);
    QCOMPARE(g.CellRect(5, 2).top(), before.top() - 2 * g.rowHeight(0));
    // A click now lands on the row scrolled under the mouse.
    ClickCell(g, 5, 2);
    QCOMPARE(g.MouseRow(), 5);
    QCOMPARE(g.Row(), 5);
}

void TextTableTest::alignmentValuesReachTheCells() {
    CTextTable& g = *m_pGrid;
    // A column alignment reaches that column's existing cells and no other column's. The cells of
    // row 6 (model) are checked in columns 2 and 1.
    g.SetColAlignment(2, CTextTable::kCenterCenter);
    QCOMPARE(g.ColAlignment(2), int(CTextTable::kCenterCenter));
    QCOMPARE(Qt::Alignment(g.item(6, 2)->textAlignment()), Qt::AlignCenter);
    QVERIFY(Qt::Alignment(g.item(6, 1)->textAlignment()) != Qt::AlignCenter);
    // Cells made later take their column's alignment.
    g.SetRows(kRows + 1);
    g.SetTextMatrix(kRows, 2, QStringLiteral("new"));
    QCOMPARE(Qt::Alignment(g.item(kRows - 1, 2)->textAlignment()), Qt::AlignCenter);
    QVERIFY(g.SetCurrentCell(3, 1));
    // SetCellAlignment acts on the current cell only: (3, 1), which is model item (2, 1).
    g.SetCellAlignment(CTextTable::kRightBottom);
    QCOMPARE(g.CellAlignment(), int(CTextTable::kRightBottom));
    QCOMPARE(Qt::Alignment(g.item(2, 1)->textAlignment()), Qt::AlignRight | Qt::AlignBottom);
}

void TextTableTest::tabbingInStartsAtTheFirstDataCell() {
    CTextTable& g = *m_pGrid;
    QApplication::setActiveWindow(&g);
    QVERIFY(QTest::qWaitForWindowActive(&g));
    g.clearFocus();
    // With no current index, Row and Col report 0, 0. Focus by Tab must then choose (1, 1), the
    // first data cell.
    g.setCurrentIndex(QModelIndex());
    QCOMPARE(g.Row(), 0);
    QCOMPARE(g.Col(), 0);
    g.setFocus(Qt::TabFocusReason);
    QVERIFY(g.hasFocus());
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.Col(), 1);
}

// Through the window, as the platform delivers it: press, release, press,
// double click, release.
void TextTableTest::doubleClickIsOneClick() {
    CTextTable& g = *m_pGrid;
    QSignalSpy clicks(&g, &CTextTable::Click);
    QTest::mouseDClick(g.window()->windowHandle(), Qt::LeftButton, {},
                       g.viewport()->mapTo(g.window(), CellCenter(g, 3, 2)));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(g.Row(), 3);
    // The next single click is a click again.
    ClickCell(g, 4, 2);
    QCOMPARE(clicks.count(), 2);
}

// Before SetRowSelectionEnabled(true), a label-column click selects nothing. After it, a click on
// 5 and a shift-click on 7 select 5 to 7 and emit two changes. SetRows(7) leaves data rows 1 to 6,
// so row 7 is dropped. SelectRows(2, 2) then selects two rows from 2, and disabling clears the
// selection.
void TextTableTest::rowLabelsSelectOnlyWhenTurnedOn() {
    CTextTable& g = *m_pGrid;
    QSignalSpy changes(&g, &CTextTable::RowSelectionChanged);
    ClickCell(g, 5, 0);
    QVERIFY(g.SelectedRows().empty());
    g.SetRowSelectionEnabled(true);
    ClickCell(g, 5, 0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(g, 7, 0));
    QCOMPARE(g.SelectedRows(), (std::vector<int>{5, 6, 7}));
    QCOMPARE(changes.count(), 2);
    // Fewer rows: the selection keeps what is left of it.
    g.SetRows(7);
    QCOMPARE(g.SelectedRows(), (std::vector<int>{5, 6}));
    g.SelectRows(2, 2);
    QCOMPARE(g.SelectedRows(), (std::vector<int>{2, 3}));
    g.SetRowSelectionEnabled(false);
    QVERIFY(g.SelectedRows().empty());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(TextTableTest)
#include "TextTableTest.moc"
