// The form view's focus keeping: the focus comes back to the control that had
// it, and Tab runs round the form instead of sticking at its last control.
#include "FormDriver.h"

#include "gui/controls/TextTable.h"
#include "gui/view/ChannelGrid.h"

#include <QScrollBar>

using namespace formdriver;

class CustomFormViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void focusComesBackToTheSavedControl();
    void tabRunsRoundTheForm();
    void gridTakesTheHeightOfATallerWindow();

private:
    QTemporaryDir m_config;
};

void CustomFormViewTest::focusComesBackToTheSavedControl() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    CTEVView* view = s.app->View();
    QWidget* grid = view->ChannelGrid()->Grid();
    grid->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    view->setFocus(Qt::OtherFocusReason); // a click on the form's background
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(view->SavedFocusChild(), grid);
}

void CustomFormViewTest::tabRunsRoundTheForm() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    CTEVView* view = s.app->View();
    CTextTable* grid = view->ChannelGrid()->Grid();

    // Tab at the grid's last cell leaves the grid for a control of the form,
    // and the focus stays there.
    QVERIFY(grid->SetCurrentCell(grid->Rows() - 1, CChannelGrid::kColumnCount - 1));
    grid->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    QTest::keyClick(grid, Qt::Key_Tab);
    QApplication::processEvents();
    QWidget* after = QApplication::focusWidget();
    QVERIFY(after != nullptr);
    QVERIFY(after != grid);
    QVERIFY(view->Page()->isAncestorOf(after));

    // Shift+Tab from there goes back round to the grid.
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
}

// A window taller than the form shows more channel rows below the panel, not
// an empty strip; a lower one scrolls the form at its template size.
void CustomFormViewTest::gridTakesTheHeightOfATallerWindow() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    CTEVView* view = s.app->View();
    QWidget* page = view->Page();
    CTextTable* grid = view->ChannelGrid()->Grid();
    CMainFrame* frame = s.app->MainFrame();
    frame->showNormal();
    const QSize least = page->minimumSize();

    // Lower than the form: the page keeps the template's size and scrolls.
    frame->resize(least.width() + 100, least.height() / 2);
    QTRY_VERIFY(view->viewport()->height() < least.height());
    QCOMPARE(page->size(), least);
    QVERIFY(view->verticalScrollBar()->isVisible());
    const int belowGrid = page->height() - grid->geometry().bottom();
    const int gridHeight = grid->height();
    QVERIFY(belowGrid > 0);

    // Taller: the page fills the view and the grid takes the difference.
    frame->resize(least.width() + 100, least.height() + 400);
    QTRY_VERIFY(view->viewport()->height() > least.height() + 200);
    QCOMPARE(page->height(), view->viewport()->height());
    QCOMPARE(page->height() - grid->geometry().bottom(), belowGrid);
    QCOMPARE(grid->height(), gridHeight + page->height() - least.height());
    QTRY_VERIFY(!view->verticalScrollBar()->isVisible());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(CustomFormViewTest)
#include "CustomFormViewTest.moc"
