// The VFO group: VFO A and B buttons with their banks, the TX frequency worked
// out from RX, step and direction, and the VFO reaching a saved file.
#include "FormDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/settings/TextIds.h"

#include <QLabel>

#include <QTableWidget>
#include <QTemporaryDir>

using namespace formdriver;

namespace {

constexpr int kVfoA = 1820, kVfoB = 1821, kRxFreq = 1831, kTxFreq = 1833, kFreqStep = 1837,
              kStepDir = 1845;

std::string VfoRx(GuiSession& s, int vfo) {
    ViewModel model;
    s.app->GetRadioData()->DecodeVfo(vfo, model);
    return codec::BcdToFrequencyText(model.Vfo(vfo).rxFreq);
}

std::string VfoTx(GuiSession& s, int vfo) {
    ViewModel model;
    s.app->GetRadioData()->DecodeVfo(vfo, model);
    return codec::BcdToFrequencyText(model.Vfo(vfo).txFreq);
}

QString Text(GuiSession& s, int id) {
    return Control<QLineEdit>(s, id)->text();
}

} // namespace

class VfoGroupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void vfoButtonsStoreAndShowTheRightVfoAndBank();
    void txFollowsStepAndDirection_data();
    void txFollowsStepAndDirection();
    void txFollowsAnRxEdit();
    void correctedRxIsNamedInTheStatusBar();
    void showingTheVfoChangesNothing();
    void editedVfoReachesTheSavedFile();

private:
    QTemporaryDir m_config;
};

void VfoGroupTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void VfoGroupTest::vfoButtonsStoreAndShowTheRightVfoAndBank() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "banks.dat", 2, {"51 rx=440.00000 tx=440.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("banks.dat")));
    CTEVView* view = s.app->View();
    s.Change(
        [](CRadioData& d) { codec::Put32(d.GetStore().vfos[1] + memmap::kRecRx, 0x44012500); });
    view->RefreshFromDocument();
    QVERIFY(Activate(s));
    QTableWidget* grid = view->Grid();
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("136.00000"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("136.00000"));

    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("145.5"));
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("145.50000"));
    Click(s, kVfoB);
    QVERIFY(!view->IsVfoAShown());
    QCOMPARE(VfoRx(s, 0), std::string("145.50000"));
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("440.12500"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("440.00000")); // channel 51

    // VFO B again: nothing is shown anew (the typed RX is stored as it is
    // typed, with the TX that follows it).
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("441"));
    Click(s, kVfoB);
    QCOMPARE(VfoRx(s, 1), std::string("441.00000"));
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("441.00000"));

    Click(s, kVfoA);
    QVERIFY(view->IsVfoAShown());
    QCOMPARE(VfoRx(s, 1), std::string("441.00000"));
    QCOMPARE(VfoRx(s, 0), std::string("145.50000"));
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("145.50000"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("136.00000"));

    // A refresh while B is shown shows A; B is shown again with its button.
    Click(s, kVfoB);
    view->RefreshFromDocument();
    QVERIFY(view->IsVfoAShown());
    QVERIFY(Control<QAbstractButton>(s, kVfoA)->isChecked());
    QVERIFY(!Control<QAbstractButton>(s, kVfoB)->isChecked());
    Click(s, kVfoB);
    QVERIFY(!view->IsVfoAShown());
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("441.00000"));
}

void VfoGroupTest::txFollowsStepAndDirection_data() {
    QTest::addColumn<int>("direction"); // item of FREQ STEP DIR: 0 OFF, 1 +, 2 -
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<int>("otherDirection");
    QTest::addColumn<QString>("otherTx");

    QTest::newRow("minus") << 2 << "446"
                           << "5"
                           << "441.00000" << 1 << "451.00000";
    QTest::newRow("plus") << 1 << "446"
                          << "5"
                          << "451.00000" << 2 << "441.00000";
    QTest::newRow("off") << 0 << "446"
                         << "5"
                         << "446.00000" << 2 << "441.00000";
    // The step field limits itself to 69.995 MHz before the TX is worked out.
    QTest::newRow("step beyond its range") << 1 << "400"
                                           << "80"
                                           << "469.99500" << 0 << "400.00000";
    // A TX beyond the bands ends at the nearest band edge.
    QTest::newRow("below the bands") << 2 << "136"
                                     << "69.995"
                                     << "136.00000" << 1 << "174.00000";
    QTest::newRow("above the bands") << 1 << "470"
                                     << "10"
                                     << "470.00000" << 2 << "460.00000";
}

void VfoGroupTest::txFollowsStepAndDirection() {
    QFETCH(int, direction);
    QFETCH(QString, rx);
    QFETCH(QString, step);
    QFETCH(QString, tx);
    QFETCH(int, otherDirection);
    QFETCH(QString, otherTx);

    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    Choose(s, kStepDir, direction);
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), rx);
    // FREQSTEP losing the focus works the TX out.
    TypeAndTab(Control<QLineEdit>(s, kFreqStep), step);
    QCOMPARE(Text(s, kTxFreq), tx);
    QCOMPARE(QString::fromStdString(VfoTx(s, 0)), tx);

    // A new direction works it out again from the same RX and step.
    Choose(s, kStepDir, otherDirection);
    QCOMPARE(Text(s, kTxFreq), otherTx);
    QCOMPARE(QString::fromStdString(VfoTx(s, 0)), otherTx);
}

void VfoGroupTest::txFollowsAnRxEdit() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    // No direction: TX is RX (the hidden TX never keeps an old frequency).
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("446.00625"));
    QCOMPARE(Text(s, kTxFreq), QStringLiteral("446.00625"));
    QCOMPARE(VfoTx(s, 0), std::string("446.00625"));

    Choose(s, kStepDir, 2);
    TypeAndTab(Control<QLineEdit>(s, kFreqStep), QStringLiteral("5"));
    QCOMPARE(Text(s, kTxFreq), QStringLiteral("441.00625"));
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("450"));
    QCOMPARE(Text(s, kTxFreq), QStringLiteral("445.00000"));
    QCOMPARE(VfoRx(s, 0), std::string("450.00000"));
    QCOMPARE(VfoTx(s, 0), std::string("445.00000"));

    // With the RX field emptied there is nothing to step from.
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QString());
    TypeAndTab(Control<QLineEdit>(s, kFreqStep), QStringLiteral("1"));
    QCOMPARE(Text(s, kTxFreq), QStringLiteral("445.00000"));
}

// A VFO frequency typed between the bands goes to the nearer one, and the
// status bar says so until a frequency is typed that is stored as it is, or
// another document is shown.
void VfoGroupTest::correctedRxIsNamedInTheStatusBar() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    QLabel* pane = s.app->MainFrame()->MessagePane();
    const QString ready = pane->text();
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("300.0125"));
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("400.00000"));
    QCOMPARE(VfoRx(s, 0), std::string("400.00000"));
    QCOMPARE(pane->text(),
             QString::fromStdString(s.settings->GetText(textid::kNoteIntoBands))
                 .arg(QStringLiteral("300.0125"), QStringLiteral("136-174, 400-470 MHz"),
                      QStringLiteral("400.00000")));
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("145.5031"));
    QCOMPARE(pane->text(), QString::fromStdString(s.settings->GetText(textid::kNoteOntoRaster))
                               .arg(QStringLiteral("145.5031"), QStringLiteral("145.50000")));
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("145.5"));
    QCOMPARE(pane->text(), ready);
    // A new document takes away a note on the one before (unsaved edits: No).
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("480"));
    QVERIFY(pane->text() != ready);
    s.answers = {messages::kAnswerNo};
    s.app->OnFileNew();
    QCOMPARE(pane->text(), ready);
}

// Stored values off the raster and lists without an item for the stored byte
// are shown as they are; tabbing through the group stores nothing.
void VfoGroupTest::showingTheVfoChangesNothing() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    s.Change([](CRadioData& d) {
        unsigned char* vfo = d.GetStore().vfos[0];
        codec::Put32(vfo + memmap::kRecRx, 0x14501125);
        codec::Put32(vfo + memmap::kRecTx, 0x13600000);
        vfo[memmap::kRecStep] = 0x2A; // no step item
        codec::Put32(d.GetStore().vfoAOffset, 0x00012345);
    });
    const RadioStore before = s.app->GetRadioData()->GetStore();
    s.app->View()->RefreshFromDocument();
    QVERIFY(Activate(s));
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("145.01125"));
    QCOMPARE(Control<QComboBox>(s, 1835)->currentIndex(), -1);
    for (int id : {kRxFreq, kFreqStep}) {
        Control<QLineEdit>(s, id)->setFocus();
        QTest::keyClick(Control<QLineEdit>(s, id), Qt::Key_Tab);
    }
    s.app->View()->CommitEdits();
    QCOMPARE(Text(s, kRxFreq), QStringLiteral("145.01125"));
    QVERIFY(std::memcmp(&before, &s.app->GetRadioData()->GetStore(), sizeof before) == 0);
}

void VfoGroupTest::editedVfoReachesTheSavedFile() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    Choose(s, kStepDir, 2);
    Choose(s, 1827, 0); // POWER LOW
    TypeAndTab(Control<QLineEdit>(s, kRxFreq), QStringLiteral("446"));
    TypeAndTab(Control<QLineEdit>(s, kFreqStep), QStringLiteral("5"));
    s.fileNames = {s.QPath("vfo.dat")};
    QVERIFY(s.app->OnFileSaveAs());

    const Image file = testsupport::ReadBytes(s.Path("vfo.dat"));
    QCOMPARE(file.size(), std::size_t(8320));
    const unsigned char* vfoA = file.data() + kFileHeader + memmap::kVfos;
    QCOMPARE(codec::Get32(vfoA + memmap::kRecRx), 0x44600000u);
    QCOMPARE(codec::Get32(vfoA + memmap::kRecTx), 0x44100000u);
    QCOMPARE(vfoA[memmap::kRecFlags] & 0xC0, 0x80); // step direction 2
    QCOMPARE(vfoA[memmap::kRecFlags] & 0x10, 0x00); // power LOW
    QCOMPARE(codec::Get32(file.data() + kFileHeader + memmap::kVfoAOffset), 0x00500000u);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(VfoGroupTest)
#include "VfoGroupTest.moc"
