// The bank selector above the channel grid and the grid's row labels: the
// radio's channel numbers, 51 to 99 in the second bank of the VHF + UHF range.
#include "FormDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/settings/TextIds.h"
#include "gui/view/VfoGroup.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace formdriver;

namespace {

// The labels of the grid's rows, first to last.
QStringList RowLabels(GuiSession& s) {
    CTextTable* grid = s.app->View()->ChannelGrid()->Grid();
    QStringList labels;
    for (int row = 1; row < grid->Rows(); ++row)
        labels << grid->TextMatrix(row, 0);
    return labels;
}

QStringList Numbers(int first, int last) {
    QStringList numbers;
    for (int n = first; n <= last; ++n)
        numbers << QString::number(n);
    return numbers;
}

QString Text(GuiSession& s, int id) {
    return QString::fromStdString(s.settings->GetText(id));
}

bool VfoBChecked(GuiSession& s) {
    return Control<QAbstractButton>(s, CVfoGroup::kIdVfoB)->isChecked();
}

} // namespace

class BankSelectorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void rowLabelsAreTheRadiosChannelNumbers();
    void selectorSwitchesTheBankAsTheVfoButtonDoes();
    void vfoButtonMovesTheSelector();
    void aRangeWithOneBankHasNothingToSelect_data();
    void aRangeWithOneBankHasNothingToSelect();

private:
    QTemporaryDir m_config;
};

void BankSelectorTest::rowLabelsAreTheRadiosChannelNumbers() {
    GuiSession s(IniWithRange(2).c_str());
    QVERIFY(Activate(s));
    QCOMPARE(RowLabels(s), Numbers(1, 49));
    Click(s, CVfoGroup::kIdVfoB);
    QVERIFY(VfoBChecked(s));
    QCOMPARE(RowLabels(s), Numbers(51, 99));
    Click(s, CVfoGroup::kIdVfoA);
    QCOMPARE(RowLabels(s), Numbers(1, 49));
}

// Choosing the second bank with the keyboard is a click on VFO B: the button
// is checked, the grid shows channels 51 to 99 with their values, and no byte
// of the document changes.
void BankSelectorTest::selectorSwitchesTheBankAsTheVfoButtonDoes() {
    GuiSession s(IniWithRange(2).c_str());
    s.Change([](CRadioData& d) {
        codec::Put32(d.GetStore().channels[50] + memmap::kRecRx, 0x43312500);
        codec::Put32(d.GetStore().channels[50] + memmap::kRecTx, 0x43312500);
    });
    s.MakeClean();
    QVERIFY(Activate(s));
    const Image before = Packed(s);
    QComboBox* selector = s.app->View()->BankSelector();
    QVERIFY(selector);
    QVERIFY(selector->isEnabled());
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->currentText(), Text(s, textid::kBankFirst));
    selector->setFocus(Qt::TabFocusReason);
    Choose(selector, 1);
    QCOMPARE(selector->currentText(), Text(s, textid::kBankSecond));
    QVERIFY(VfoBChecked(s));
    QVERIFY(!s.app->View()->IsVfoAShown());
    CTextTable* grid = s.app->View()->ChannelGrid()->Grid();
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("51"));
    QCOMPARE(grid->TextMatrix(1, CChannelGrid::kColRx), QStringLiteral("433.12500"));
    Choose(selector, 0);
    QVERIFY(!VfoBChecked(s));
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("1"));
    QVERIFY(Packed(s) == before);
    QVERIFY(!s.app->Document()->IsModified());
}

void BankSelectorTest::vfoButtonMovesTheSelector() {
    GuiSession s(IniWithRange(2).c_str());
    QVERIFY(Activate(s));
    QComboBox* selector = s.app->View()->BankSelector();
    Click(s, CVfoGroup::kIdVfoB);
    QCOMPARE(selector->currentIndex(), 1);
    Click(s, CVfoGroup::kIdVfoA);
    QCOMPARE(selector->currentIndex(), 0);
    // An edit elsewhere redraws the form: the bank shown stays, and so does
    // the selector.
    Click(s, CVfoGroup::kIdVfoB);
    s.Change([](CRadioData& d) { d.GetStore().names[3][0] = 'Q'; });
    QVERIFY(VfoBChecked(s));
    QCOMPARE(selector->currentIndex(), 1);
    QCOMPARE(RowLabels(s).first(), QStringLiteral("51"));
}

void BankSelectorTest::aRangeWithOneBankHasNothingToSelect_data() {
    QTest::addColumn<int>("range");
    QTest::newRow("VHF") << 0;
    QTest::newRow("UHF") << 1;
}

void BankSelectorTest::aRangeWithOneBankHasNothingToSelect() {
    QFETCH(int, range);
    GuiSession s(IniWithRange(range).c_str());
    QVERIFY(Activate(s));
    QComboBox* selector = s.app->View()->BankSelector();
    QVERIFY(selector);
    QVERIFY(!selector->isEnabled());
    QCOMPARE(selector->count(), 1);
    QCOMPARE(selector->currentText(), Text(s, textid::kBankAll));
    QCOMPARE(RowLabels(s), Numbers(1, 99));
    // The selector stands above the grid, the grid below it.
    const QRect grid = s.app->View()->Grid()->geometry();
    QVERIFY(selector->geometry().bottom() < grid.top());
    QCOMPARE(selector->x(), grid.x());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(BankSelectorTest)
#include "BankSelectorTest.moc"
