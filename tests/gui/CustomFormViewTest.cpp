// The form view's focus keeping: the focus comes back to the control that had
// it, and Tab runs round the form instead of sticking at its last control.
#include "FormDriver.h"

#include "view/ChannelGrid.h"
#include "view/MSFlexGrid.h"

using namespace formdriver;

class CustomFormViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void focusComesBackToTheSavedControl();
    void tabRunsRoundTheForm();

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
    CMSFlexGrid* grid = view->ChannelGrid()->Grid();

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

QTEST_MAIN(CustomFormViewTest)
#include "CustomFormViewTest.moc"
