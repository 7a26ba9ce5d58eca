// Drop-down lists: every list of the form, the grid's tone editor and the
// dialogs' cell editors open with twelve rows at most and a scroll bar,
// typing a prefix still picks an item, and a list too narrow for an item
// widens into the free room beside it.
#include "FormDriver.h"

#include "gui/controls/DropDownList.h"
#include "gui/controls/TextTable.h"
#include "gui/dialogs/GridCellEditor.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

using namespace formdriver;

namespace {

constexpr int kIdSqla = 1474, kIdAni = 1478, kIdAniId = 1255, kIdRxTone = 1823, kIdTxTone = 1825;

// Opens the list and answers how many rows it shows; fails the test when the
// list is taller than its rows or scrolls though all its items are shown.
int ShownRows(QComboBox* combo) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QWidget* popup = view->window();
    if (!popup->isVisible() || popup == combo->window())
        return -1;
    const int rowHeight = view->sizeHintForRow(0);
    const int rows = (view->viewport()->height() + rowHeight / 2) / rowHeight;
    const bool scrolls = view->verticalScrollBar()->maximum() > 0;
    const bool tallAsItsRows = popup->height() <= (rows + 1) * rowHeight;
    combo->hidePopup();
    if (!tallAsItsRows || scrolls != (rows < combo->count()))
        return -2;
    return rows;
}

} // namespace

class DropDownListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void listsOpenWithTwelveRowsAtMost();
    void typingAPrefixPicksAnItem();
    void narrowListsWidenIntoFreeRoom_data();
    void narrowListsWidenIntoFreeRoom();

private:
    QTemporaryDir m_config;
};

void DropDownListTest::listsOpenWithTwelveRowsAtMost() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    Click(s, kIdAni);
    auto* aniId = Control<QComboBox>(s, kIdAniId);
    QCOMPARE(aniId->count(), 80);
    QCOMPARE(ShownRows(aniId), DropDownList::kVisibleItems);
    auto* tones = Control<QComboBox>(s, kIdRxTone);
    QCOMPARE(tones->count(), 259);
    QCOMPARE(ShownRows(tones), DropDownList::kVisibleItems);
    // A short list shows all its items, without a scroll bar.
    auto* sqla = Control<QComboBox>(s, kIdSqla);
    QVERIFY(sqla->count() < DropDownList::kVisibleItems);
    QCOMPARE(ShownRows(sqla), sqla->count());

    // The grid's tone editor.
    CChannelGrid* channels = s.app->View()->ChannelGrid();
    CTextTable* grid = channels->Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 3)).center());
    QVERIFY(!channels->ToneEditor()->isHidden());
    QCOMPARE(ShownRows(channels->ToneEditor()), DropDownList::kVisibleItems);
    QVERIFY(!channels->ToneEditor()->isHidden()); // the edit goes on

    // The in-place list of a dialog's grid (the FM presets): opened on a
    // cell, it stays open while its list is down and gives the cell the item
    // chosen there.
    QWidget dialog;
    auto* dialogGrid = new CTextTable(&dialog);
    dialogGrid->setGeometry(0, 0, 300, 200);
    CGridCellEditor::SetUpNumberedGrid(dialogGrid, 5, 1500, 0, *s.settings);
    auto* presets = new QComboBox(&dialog);
    for (int i = 0; i < 100; ++i)
        presets->addItem(QString::number(i));
    CGridCellEditor editor(
        dialogGrid, presets, 1, [presets](const QString&) { presets->setCurrentIndex(0); },
        [presets] { return presets->currentText(); });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(dialogGrid->SetCurrentCell(2, 1));
    editor.Open(false);
    QVERIFY(editor.IsOpen());
    QCOMPARE(ShownRows(presets), DropDownList::kVisibleItems);
    QVERIFY(editor.IsOpen());
    presets->showPopup();
    QTest::keyClick(presets->view(), Qt::Key_Down);
    QTest::keyClick(presets->view(), Qt::Key_Return);
    QVERIFY(editor.IsOpen());
    editor.Commit();
    QCOMPARE(dialogGrid->TextMatrix(2, 1), QStringLiteral("1"));
}

void DropDownListTest::typingAPrefixPicksAnItem() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    auto* tones = Control<QComboBox>(s, kIdRxTone);
    // Closed: typed on the field.
    tones->setFocus();
    QTest::keyClicks(tones, QStringLiteral("D1"));
    QVERIFY2(tones->currentText().startsWith(QStringLiteral("D1")),
             qPrintable(tones->currentText()));
    // Open: typed on the list, taken with Enter.
    tones = Control<QComboBox>(s, kIdTxTone);
    tones->setFocus();
    tones->showPopup();
    QTest::keyClicks(tones->view(), QStringLiteral("15"));
    QTest::keyClick(tones->view(), Qt::Key_Return);
    QVERIFY(!tones->view()->isVisible());
    QVERIFY2(tones->currentText().startsWith(QStringLiteral("15")),
             qPrintable(tones->currentText()));
}

void DropDownListTest::narrowListsWidenIntoFreeRoom_data() {
    QTest::addColumn<int>("leftRoom");  // pixels from the left label's text to the lists
    QTest::addColumn<int>("rightRoom"); // pixels from the lists to the right label
    QTest::addColumn<int>("groupRoom"); // pixels from the lists to the group's right edge
    QTest::addColumn<bool>("fits");     // room enough for the long item
    QTest::newRow("room on the right") << 2 << 100 << 150 << true;
    QTest::newRow("room on the left only") << 100 << 2 << 150 << true;
    QTest::newRow("room on both sides") << 25 << 25 << 150 << true;
    QTest::newRow("the group's frame on the right") << 100 << 100 << 10 << true;
    QTest::newRow("no room") << 2 << 2 << 150 << false;
}

// Two lists in a column inside a group, a label left of them and one right.
void DropDownListTest::narrowListsWidenIntoFreeRoom() {
    QFETCH(int, leftRoom);
    QFETCH(int, rightRoom);
    QFETCH(int, groupRoom);
    QFETCH(bool, fits);
    constexpr int kLeft = 200, kWidth = 50;
    QWidget page;
    page.resize(600, 200);
    auto* left = new QLabel(QStringLiteral("Mode"), &page);
    const int text = left->fontMetrics().horizontalAdvance(left->text());
    left->setGeometry(kLeft - leftRoom - text, 20, text, 24);
    auto* right = new QLabel(QStringLiteral("Next"), &page);
    right->setGeometry(kLeft + kWidth + rightRoom, 20, 60, 24);
    auto* group = new QGroupBox(QStringLiteral("Group"), &page);
    group->setGeometry(5, 2, kLeft + kWidth + groupRoom - 5, 190);
    group->lower();
    auto* first = new QComboBox(&page);
    auto* second = new QComboBox(&page);
    first->addItems({QStringLiteral("A"), QStringLiteral("CHANNEL")});
    second->addItem(QStringLiteral("B"));
    for (QComboBox* list : {first, second})
        DropDownList::Limit(list);
    first->setGeometry(kLeft, 20, kWidth, 24);
    second->setGeometry(kLeft, 50, kWidth, 24);
    // A list that fits stays as it is.
    auto* wide = new QComboBox(&page);
    wide->addItem(QStringLiteral("B"));
    wide->setGeometry(10, 120, 80, 24);
    const QRect wideBefore = wide->geometry();
    QVERIFY(DropDownList::NeededWidth(first) > first->width());

    DropDownList::FitWidths(&page);
    QCOMPARE(wide->geometry(), wideBefore);
    QCOMPARE(second->geometry().left(), first->geometry().left());
    QCOMPARE(second->width(), first->width());
    QCOMPARE(first->width() >= DropDownList::NeededWidth(first), fits);
    QVERIFY(first->width() >= kWidth);
    // Never over a neighbour's text, never out of the group's frame.
    QVERIFY(first->geometry().left() > left->geometry().right());
    QVERIFY(first->geometry().right() < right->geometry().left());
    QVERIFY(first->geometry().right() < group->geometry().right());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(DropDownListTest)
#include "DropDownListTest.moc"
