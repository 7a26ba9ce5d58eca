// The option panel: what a new image shows, each kind of control changing
// exactly its bits, the PRIO list of used channels, the ANI and PRIO SCAN
// enable rules, the ANI ID without a selection, and a saved file.
#include "FormDriver.h"

#include "core/codec/FieldCodec.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace formdriver;

namespace {

constexpr int kBattSave = 1466, kKeyTone = 1470, kBlt = 1471, kPairsMode = 1481, kApo = 1480,
              kRepCode = 1479, kRadio = 1472, kPrioScan = 1341, kAni = 1478;
constexpr int kPrio = 1336, kGroup = 1253, kId = 1255, kSqla = 1474, kScanMode = 1340,
              kSysWorkMode = 1465;

// Collects every item text in list order, so whole lists can be compared with one QCOMPARE.
QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class OptionPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newImageShowsTheOptionValues();
    void eachKindOfControlChangesExactlyItsBits_data();
    void eachKindOfControlChangesExactlyItsBits();
    void aniIdStoresTwoDigitsAndKeepsThemWithoutSelection();
    void prioListFollowsTheProgrammedChannels();
    void prioListKeepsItsSelectionWhenItDropsDown();
    void disabledListsKeepAndStoreTheirValues();
    void editedOptionsReachTheSavedFile();

private:
    // The directory lives as long as the test object, so the recent-file isolation set up in
    // initTestCase holds for every test function.
    QTemporaryDir m_config;
};

void OptionPanelTest::initTestCase() {
    // A failed isolation stops the whole run here, before any session could touch the real
    // recent-file list.
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void OptionPanelTest::newImageShowsTheOptionValues() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    struct Check {
        int id;
        bool checked;
    };
    // Expected check states of a freshly created image; each failure message carries the control
    // id, so the failing control can be told apart.
    const Check checks[] = {{kBattSave, true}, {kBlt, true},        {kKeyTone, true},
                            {kPrioScan, true}, {kPairsMode, false}, {kRepCode, false},
                            {kAni, false},     {kApo, false},       {kRadio, false}};
    for (const Check& c : checks)
        QVERIFY2(Control<QCheckBox>(s, c.id)->isChecked() == c.checked,
                 qPrintable(QString::number(c.id)));

    // Lists show the item carrying the new image's value.
    struct List {
        int id;
        const char* text;
    };
    const List lists[] = {
        {kSqla, "1"},        {1476, "1"},        {1323, "30s"},          {1325, "30s"},
        {1315, "2"},         {1313, "3.0s"},     {1332, "5.0s"},         {1334, "5.0s"},
        {kScanMode, "TIME"}, {1338, "SELECTED"}, {kSysWorkMode, "FREQ"}, {1493, "A"},
        {1495, "SINGLE"},    {1511, "ON"},       {1491, "FREQ"},         {kGroup, "1"},
        {kId, "01"},         {kPrio, "1"}};
    // Compares the shown text, not the index, so the check holds however the list's items are
    // ordered.
    for (const List& l : lists)
        QVERIFY2(Control<QComboBox>(s, l.id)->currentText() == QLatin1String(l.text),
                 qPrintable(QString::number(l.id)));

    // ANI is unchecked: GROUP and ID wait for it; PRIO SCAN is on: PRIO is open.
    QVERIFY(!Control<QWidget>(s, kGroup)->isEnabled());
    QVERIFY(!Control<QWidget>(s, kId)->isEnabled());
    QVERIFY(Control<QWidget>(s, kPrio)->isEnabled());
    // The ID list has 80 items; index 79 shows "80", so item i shows the number i + 1 in two
    // digits, and the new image's "01" is item 0.
    QCOMPARE(Control<QComboBox>(s, kId)->count(), 80);
    QCOMPARE(Control<QComboBox>(s, kId)->itemText(79), QStringLiteral("80"));
}

// Chooses how a data row drives its control; it is stored in an int column, so rows cast it with
// int(...).
enum Action { kClick, kChoose };

void OptionPanelTest::eachKindOfControlChangesExactlyItsBits_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("index"); // item to choose
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("mask");
    // Only the bits under mask are compared, so other fields sharing the byte do not enter the
    // expectation.
    QTest::addColumn<int>("expected"); // the masked bits afterwards

    // BATT SAVE starts checked, so the click unchecks it and bit 0x01 drops to 0: the bit follows
    // the box. PAIRSMODE starts unchecked, and its click sets 0x40.
    QTest::newRow("check BATT SAVE") << kBattSave << int(kClick) << 0 << 0x08A0 << 0x01 << 0x00;
    QTest::newRow("check PAIRSMODE") << kPairsMode << int(kClick) << 0 << 0x08A0 << 0x40 << 0x40;
    // APO starts unchecked, and checking it clears 0x10, so the bit is set while the box is off.
    // PRIO SCAN starts checked, and unchecking it sets 0x08.
    QTest::newRow("inverted APO") << kApo << int(kClick) << 0 << 0x08A1 << 0x10 << 0x00;
    QTest::newRow("inverted PRIO SCAN") << kPrioScan << int(kClick) << 0 << 0x08A1 << 0x08 << 0x08;
    QTest::newRow("1-bit SYS WORK MODE")
        << kSysWorkMode << int(kChoose) << 1 << 0x08A0 << 0x20 << 0x20;
    QTest::newRow("1-bit EMERGENCY CHANNEL") << 1511 << int(kChoose) << 0 << 0x08A1 << 0x80 << 0x00;
    // Index 2 lands as value 2 in the low two bits. For ChannelDisp the same index is shifted into
    // bits 4 and 5, giving 0x20.
    QTest::newRow("2-bit SCAN MODE") << kScanMode << int(kChoose) << 2 << 0x08A2 << 0x03 << 0x02;
    QTest::newRow("2-bit ChannelDisp") << 1491 << int(kChoose) << 2 << 0x08A2 << 0x30 << 0x20;
    QTest::newRow("byte SQLA") << kSqla << int(kChoose) << 7 << 0x08AA << 0xFF << 7;
    QTest::newRow("byte TOTB") << 1325 << int(kChoose) << 40 << 0x08AE << 0xFF << 40;
    // Not every byte list stores its index: RCV DELAY item 0 stores 1, and GROUP item 9 stores 10,
    // while SQLA item 7 and TOTB item 40 store 7 and 40.
    QTest::newRow("byte RCV DELAY TIME") << 1332 << int(kChoose) << 0 << 0x08A5 << 0xFF << 1;
    QTest::newRow("byte GROUP") << kGroup << int(kChoose) << 9 << 0x08B0 << 0xFF << 10;
}

void OptionPanelTest::eachKindOfControlChangesExactlyItsBits() {
    QFETCH(int, control);
    QFETCH(int, action);
    QFETCH(int, index);
    QFETCH(int, address);
    QFETCH(int, mask);
    QFETCH(int, expected);

    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    if (control == kGroup)
        Click(s, kAni); // GROUP takes input only while ANI is on

    const Image before = Packed(s);
    // Guards against a row that would pass trivially because the field already held the expected
    // value.
    QVERIFY2((before[address] & mask) != expected, "the action must change the field");
    if (action == kClick)
        Click(s, control);
    else
        Choose(s, control, index);
    const Image after = Packed(s);

    const std::vector<int> changed = Differences(before, after);
    // Exactly one byte of the packed image may differ, so no neighbouring field is written as a
    // side effect.
    QCOMPARE(changed.size(), std::size_t(1));
    QCOMPARE(changed.front(), address);
    QCOMPARE(after[address] & mask, expected);
    // The bits outside the mask must equal their old values, so only the field's own bits moved
    // within the byte.
    QCOMPARE(after[address] & ~mask, before[address] & ~mask);
}

void OptionPanelTest::aniIdStoresTwoDigitsAndKeepsThemWithoutSelection() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    Click(s, kAni);
    Image before = Packed(s);
    auto* id = Control<QComboBox>(s, kId);
    // End selects the last item, "80", which is stored as one digit per byte: 8 at 0x08B1 and 0 at
    // 0x08B2.
    QTest::keyClick(id, Qt::Key_End);
    QCOMPARE(id->currentText(), QStringLiteral("80"));
    Image after = Packed(s);
    QCOMPARE(int(after[0x08B1]), 8);
    QCOMPARE(int(after[0x08B2]), 0);
    // Turning ANI on before the first snapshot keeps its own bit out of this difference, which
    // leaves only the two digit bytes.
    QCOMPARE(Differences(before, after), (std::vector<int>{0x08B1, 0x08B2}));

    // Digits that name no item of the list (99) leave the list without a
    // selection; storing the panel keeps them.
    s.Change([](CRadioData& d) {
        d.GetStore().aniIdentity[1] = 9;
        d.GetStore().aniIdentity[2] = 9;
    });
    s.app->View()->RefreshFromDocument();
    // Index -1 is QComboBox's state with no current item.
    QCOMPARE(id->currentIndex(), -1);
    before = Packed(s);
    Click(s, kBattSave);
    after = Packed(s);
    QCOMPARE(int(after[0x08B1]), 9);
    QCOMPARE(int(after[0x08B2]), 9);
    // Storing the panel through an unrelated checkbox changes only that checkbox's byte, so the
    // unselected ID list leaves the stored 9 and 9 in place.
    QCOMPARE(Differences(before, after), std::vector<int>{0x08A0});
}

void OptionPanelTest::prioListFollowsTheProgrammedChannels() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "prio.dat", 2,
                     {"12 rx=440.00000 tx=440.00000", "5 rx=145.00000 tx=145.00000",
                      "10 rx=146.00000 tx=146.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("prio.dat")));
    auto* prio = Control<QComboBox>(s, kPrio);
    // The items come in channel-number order, not in the order the channels were set.
    QCOMPARE(Items(prio), (QStringList{"1", "5", "10", "12"}));
    QCOMPARE(prio->currentText(), QStringLiteral("1"));

    // PRIO 2 names an empty channel: the list shows no selection rather than
    // channel 20, whose number begins with 2.
    QVERIFY(s.Cli("set " + testsupport::Quote(s.Path("prio.dat")) + " 20 rx=441.00000 tx=441.00000")
                .status == 0);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("prio.dat")));
    // Sets the stored PRIO value to 2 behind the panel's back; the refresh that follows rebuilds
    // the list from the document.
    s.Change([](CRadioData& d) { d.GetStore().options[3] = 2; });
    s.app->View()->RefreshFromDocument();
    // Channel 20 now appears in the list. No selection must still be chosen, even though its text
    // starts with "2".
    QCOMPARE(Items(prio), (QStringList{"1", "5", "10", "12", "20"}));
    QCOMPARE(prio->currentIndex(), -1);
}

void OptionPanelTest::prioListKeepsItsSelectionWhenItDropsDown() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "drop.dat", 2, {"5 rx=145.00000 tx=145.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("drop.dat")));
    QVERIFY(Activate(s));
    auto* prio = Control<QComboBox>(s, kPrio);
    // Picks item 1, which is channel 5, since item 0 is channel 1.
    Choose(prio, 1);
    QCOMPARE(prio->currentText(), QStringLiteral("5"));

    // A channel entered in the grid (row 3 is channel 3 in bank A) counts
    // once the list drops down, and channel 5 stays chosen.
    QTableWidget* grid = s.app->View()->Grid();
    grid->item(2, 1)->setText(QStringLiteral("147.00000"));
    grid->item(2, 2)->setText(QStringLiteral("147.00000"));
    // F4 opens the combo popup, and opening it is what brings the grid edits into the list.
    // QTRY_VERIFY polls because the popup does not show at once.
    QTest::keyClick(prio, Qt::Key_F4);
    QTRY_VERIFY(prio->view()->isVisible());
    QCOMPARE(Items(prio), (QStringList{"1", "3", "5"}));
    QCOMPARE(prio->currentText(), QStringLiteral("5"));
    QTest::keyClick(prio->view(), Qt::Key_Escape);
    QTRY_VERIFY(!prio->view()->isVisible());
    // Closing the popup with Escape leaves the stored PRIO byte at the chosen channel 5.
    QCOMPARE(int(Packed(s)[0x08A3]), 5);

    // With nothing selected the list is not rebuilt, even after a new channel.
    prio->setCurrentIndex(-1);
    grid->item(3, 1)->setText(QStringLiteral("148.00000"));
    grid->item(3, 2)->setText(QStringLiteral("148.00000"));
    QTest::keyClick(prio, Qt::Key_F4);
    QTRY_VERIFY(prio->view()->isVisible());
    // Channel 4 was filled in, but the list still holds only 1, 3 and 5, because nothing was
    // selected when it dropped down.
    QCOMPARE(Items(prio), (QStringList{"1", "3", "5"}));
    QTest::keyClick(prio->view(), Qt::Key_Escape);
}

void OptionPanelTest::disabledListsKeepAndStoreTheirValues() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    auto* group = Control<QComboBox>(s, kGroup);
    auto* prio = Control<QWidget>(s, kPrio);

    Click(s, kAni);
    QVERIFY(group->isEnabled());
    QVERIFY(Control<QWidget>(s, kId)->isEnabled());
    // With ANI on, bit 0x04 of 0x08A1 is clear; the bit is set while ANI is off, the same polarity
    // the saved file shows.
    QCOMPARE(int(Packed(s)[0x08A1] & 0x04), 0x00);
    Choose(group, 4);
    Click(s, kAni);
    QVERIFY(!group->isEnabled());
    QVERIFY(!Control<QWidget>(s, kId)->isEnabled());
    // Disabling the list keeps its item 4, shown as "5", and the stored GROUP byte stays 5 as
    // well.
    QCOMPARE(group->currentText(), QStringLiteral("5"));
    QCOMPARE(int(Packed(s)[0x08A1] & 0x04), 0x04);
    QCOMPARE(int(Packed(s)[0x08B0]), 5);
    // A disabled list takes no keys.
    QTest::keyClick(group, Qt::Key_Down);
    QCOMPARE(group->currentText(), QStringLiteral("5"));

    Click(s, kPrioScan);
    QVERIFY(!prio->isEnabled());
    // Turning PRIO SCAN off sets its inverted bit 0x08, disables PRIO, and leaves the stored PRIO
    // channel at 1.
    QCOMPARE(int(Packed(s)[0x08A1] & 0x08), 0x08);
    QCOMPARE(int(Packed(s)[0x08A3]), 1);
    Click(s, kPrioScan);
    QVERIFY(prio->isEnabled());
}

void OptionPanelTest::editedOptionsReachTheSavedFile() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    // Sets the file name taken by the next save-as, so that each save lands in its own file.
    s.fileNames = {s.QPath("plain.dat")};
    QVERIFY(s.app->OnFileSaveAs());

    Click(s, kKeyTone);
    Click(s, kRepCode);
    Click(s, kAni);
    Choose(s, kId, 41);
    Choose(s, kScanMode, 1);
    Choose(s, 1313, 0); // VOX DELAY 0.1s
    s.fileNames = {s.QPath("edited.dat")};
    QVERIFY(s.app->OnFileSaveAs());

    const Image plain = testsupport::ReadBytes(s.Path("plain.dat"));
    const Image edited = testsupport::ReadBytes(s.Path("edited.dat"));
    // Both saved files are 8320 bytes; the image addresses inside them are offset by kFileHeader.
    QCOMPARE(plain.size(), std::size_t(8320));
    QCOMPARE(edited.size(), plain.size());
    const int o = kFileHeader;
    // Six bytes differ between the files: three option bytes from the clicks and SCAN MODE, 0x08A7
    // from VOX DELAY, and the two ID digit bytes.
    QCOMPARE(Differences(plain, edited), (std::vector<int>{o + 0x08A0, o + 0x08A1, o + 0x08A2,
                                                           o + 0x08A7, o + 0x08B1, o + 0x08B2}));
    // Each expectation starts from the plain file's byte and clears only the bits that the edits
    // flipped.
    QCOMPARE(int(edited[o + 0x08A0]), 0x15 & ~0x10);         // KEY TONE off
    QCOMPARE(int(edited[o + 0x08A1]), 0xB7 & ~0x02 & ~0x04); // rep code, ANI on
    QCOMPARE(int(edited[o + 0x08A2]), 0x01);                 // SCAN MODE CARRIER
    QCOMPARE(int(edited[o + 0x08A7]), 1);
    QCOMPARE(int(edited[o + 0x08B1]), 4); // ID 42
    QCOMPARE(int(edited[o + 0x08B2]), 2);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(OptionPanelTest)
#include "OptionPanelTest.moc"
