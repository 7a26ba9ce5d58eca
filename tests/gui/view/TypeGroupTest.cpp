// The Type group: FREQ RANGE with question 800 answered Yes and No, the band
// limits limited by range with the MIN above MAX rule, tabbing through the
// limits without a change, the model list, and a saved file.
#include "FormDriver.h"

#include <QWheelEvent>

#include "core/codec/FieldCodec.h"
#include "core/settings/TextIds.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace formdriver;

namespace {

// Control ids looked up with Control<> in the slots below. kBattSave is a check box that the slots
// use as a focus target away from the lists, and as a click that stores the whole form.
constexpr int kModel = 1555, kFreqRange = 1554, kUhfMin = 1563, kUhfMax = 1564, kVhfMin = 1566,
              kVhfMax = 1567, kVfoB = 1821, kBattSave = 1466;

// Decodes one channel into a fresh ViewModel and formats its receive frequency. The index is
// zero-based, so a file made with "5 rx=145.00000" reads back through ChannelRx(s, 4).
std::string ChannelRx(GuiSession& s, int index) {
    ViewModel model;
    s.app->GetRadioData()->DecodeChannel(index, model);
    return codec::BcdToFrequencyText(model.Channel(index).rxFreq);
}

// Counts the channels that hold a frequency. Files from MakeFile already hold channel 1, so a file
// made with channels 5 and 60 counts 3.
int Programmed(GuiSession& s) {
    return s.app->GetRadioData()->ProgrammedChannelCount();
}

// UHF low, UHF high, VHF low, VHF high as the edits show them.
QStringList LimitTexts(GuiSession& s) {
    // The order here is UHF first, while StoredLimits is VHF first, so comparisons between the two
    // must reorder the values.
    QStringList texts;
    for (int id : {kUhfMin, kUhfMax, kVhfMin, kVhfMax})
        texts << Control<QLineEdit>(s, id)->text();
    return texts;
}

// The band-limit bytes of the record store in whole MHz: VHF low, high, UHF low, high.
QList<int> StoredLimits(GuiSession& s) {
    // Reads the raw header of the record store. Each limit is a 16-bit value at its memmap offset,
    // turned into whole MHz by BandLimitToMhz.
    const unsigned char* h = s.app->GetRadioData()->GetStore().header;
    QList<int> mhz;
    for (int at : {memmap::kVhfLow, memmap::kVhfHigh, memmap::kUhfLow, memmap::kUhfHigh})
        mhz << codec::BandLimitToMhz(codec::Get16(h + at));
    return mhz;
}

// Opens the list and takes its current item again: a selection change
// notification for the index the list already shows.
void ChooseAgain(QComboBox* combo) {
    // setCurrentIndex on the same index emits nothing, so the popup is opened with F4 and Return
    // picks its current item, which sends the notification. QTRY_VERIFY spins the event loop until
    // the popup has opened, and later closed.
    QTest::keyClick(combo, Qt::Key_F4);
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
}

} // namespace

// Each slot builds its own GuiSession. s.answers queues the replies that message boxes get, in
// order, and s.boxes records every box that was shown, so a slot can count the questions it
// expects.
class TypeGroupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newRangeAnsweredYesResetsChannelsAndLimits();
    void newRangeAnsweredNoKeepsEverything();
    void firstRangeNotificationAsksEvenForTheShownRange();
    void rangeSeenLastTakesEffectAfterAFileChangedIt();
    void rangeListShowsEveryNameWhole();
    void bandLimitsFollowRangeAndMinAboveMax_data();
    void bandLimitsFollowRangeAndMinAboveMax();
    void tabbingThroughBandLimitsKeepsTheChannels();
    void minAboveMaxAtTheStoredLimitsShowsThem();
    void modelListTakesTheChosenAndUnknownNames();
    void rangeAndLimitsReachTheSavedFile();
    void bandLimitAnsweredNoKeepsTheChannels();
    void wheelChangesOnlyAFocusedList();
    void unusableLimitsShowTheDefaultBands();

private:
    // Lives as long as the test object, so the recent-file settings isolated into it stay apart
    // from the user's for every slot.
    QTemporaryDir m_config;
};

void TypeGroupTest::initTestCase() {
    // Runs once before any slot.
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void TypeGroupTest::newRangeAnsweredYesResetsChannelsAndLimits() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(
        MakeFile(s, "yes.dat", 2, {"5 rx=145.00000 tx=145.00000", "60 rx=440.00000 tx=440.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("yes.dat")));
    s.Change([](CRadioData& d) { d.SetBandLimits(140, 170, 410, 460); });
    // The form reads the store only on refresh, so this call makes it show the changed limits.
    s.app->View()->RefreshFromDocument();
    QVERIFY(Activate(s));
    // Channel 1 plus channels 5 and 60.
    QCOMPARE(Programmed(s), 3);

    // The reply is queued before the pick, because the question is asked inside the selection
    // handler.
    s.answers = {messages::kAnswerYes};
    // Index 1 of the range list is the UHF-only range.
    Choose(s, kFreqRange, 1); // UHF only
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text,
             QString::fromStdString(s.settings->GetMessage(textid::kMsgRangeChange)));
    // Yes empties the channels: Enter answers No.
    QCOMPARE(s.boxes[0].type,
             unsigned(messages::kYesNo | messages::kIconExclamation | messages::kDefaultSecond));

    // The setting and the band byte of the packed image must both follow the Yes.
    QCOMPARE(s.settings->m_nFreqRange, 1);
    QCOMPARE(int(Packed(s)[memmap::kBandByte]), 1);
    // Only channel 1 is left, on the low limit of the UHF range; both VFOs too.
    QCOMPARE(Programmed(s), 1);
    // The one channel left sits on the UHF low limit, 400, and not on the 410 set above, because
    // the limits were reset too.
    QCOMPARE(ChannelRx(s, 0), std::string("400.00000"));
    ViewModel model;
    s.app->GetRadioData()->DecodeVfo(1, model);
    QCOMPARE(codec::BcdToFrequencyText(model.Vfo(1).rxFreq), std::string("400.00000"));
    QCOMPARE(Control<QLineEdit>(s, 1831)->text(), QStringLiteral("400.00000"));
    QCOMPARE(StoredLimits(s), (QList<int>{136, 174, 400, 470}));
    // The edits are in LimitTexts order: UHF low and high, then VHF low and high.
    QCOMPARE(LimitTexts(s), (QStringList{"400", "470", "136", "174"}));
    QVERIFY(!Control<QWidget>(s, kVhfMin)->isEnabled());
    QVERIFY(Control<QWidget>(s, kUhfMin)->isEnabled());
    QVERIFY(!Control<QWidget>(s, kVfoB)->isEnabled());
    // Compare this with the 49 rows shown while the VHF + UHF range is in effect.
    QCOMPARE(s.app->View()->Grid()->rowCount(), 99);
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("UHF 400-470 MHz"));
}

void TypeGroupTest::newRangeAnsweredNoKeepsEverything() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(
        MakeFile(s, "no.dat", 2, {"5 rx=145.00000 tx=145.00000", "60 rx=440.00000 tx=440.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("no.dat")));
    QVERIFY(Activate(s));

    const Image before = Packed(s);
    s.answers = {messages::kAnswerNo};
    // Up from index 2 selects index 1 from the keyboard, which is a user pick and so asks the
    // question.
    QTest::keyClick(Control<QComboBox>(s, kFreqRange), Qt::Key_Up); // UHF only
    QCOMPARE(s.boxes.size(), 1);
    // No: the range in effect stays, in the list, the pane and the enables.
    QCOMPARE(s.settings->m_nFreqRange, 2);
    QCOMPARE(Control<QComboBox>(s, kFreqRange)->currentIndex(), 2);
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("VHF + UHF"));
    QVERIFY(Control<QWidget>(s, kVfoB)->isEnabled());
    QVERIFY(Control<QWidget>(s, kVhfMin)->isEnabled());
    QCOMPARE(s.app->View()->Grid()->rowCount(), 49);
    QVERIFY(Differences(before, Packed(s)).empty());

    // The click stores every option of the form. If the declined range had stayed in the form,
    // this store would carry it into the channels checked next.
    Click(s, kBattSave);
    QCOMPARE(Programmed(s), 3);
    QCOMPARE(ChannelRx(s, 59), std::string("440.00000"));
    QCOMPARE(ChannelRx(s, 4), std::string("145.00000"));
    // The store caused by the check box asks nothing more.
    QCOMPARE(s.boxes.size(), 1);
}

void TypeGroupTest::firstRangeNotificationAsksEvenForTheShownRange() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    auto* range = Control<QComboBox>(s, kFreqRange);
    s.answers = {messages::kAnswerNo};
    // Re-picking the shown index 2 still asks, because the handler has not yet seen any range.
    ChooseAgain(range);
    QCOMPARE(s.boxes.size(), 1);
    // No keeps the list on 2.
    QCOMPARE(range->currentIndex(), 2);
    // The handler has now seen index 2: the same pick asks nothing.
    ChooseAgain(range);
    QCOMPARE(s.boxes.size(), 1);
}

// The handler saw UHF last; a file then brings VHF + UHF. Picking UHF again
// must make it the range in effect, not leave the list showing UHF over a
// record store and a grid still in VHF + UHF.
void TypeGroupTest::rangeSeenLastTakesEffectAfterAFileChangedIt() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "both.dat", 2, {"5 rx=145.00000 tx=145.00000"}));
    QVERIFY(Activate(s));
    s.answers = {messages::kAnswerYes};
    // The handler has now seen index 1.
    Choose(s, kFreqRange, 1);
    QCOMPARE(s.settings->m_nFreqRange, 1);
    QCOMPARE(s.boxes.size(), 1);

    // The file brings range 2 into the setting and the list, behind the handler's back.
    QVERIFY(s.app->OpenDocumentFile(s.QPath("both.dat")));
    QCOMPARE(s.settings->m_nFreqRange, 2);
    QCOMPARE(Control<QComboBox>(s, kFreqRange)->currentIndex(), 2);

    s.answers = {messages::kAnswerYes};
    Choose(s, kFreqRange, 1);
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(Control<QComboBox>(s, kFreqRange)->currentIndex(), 1);
    QCOMPARE(s.settings->m_nFreqRange, 1);
    QCOMPARE(int(Packed(s)[memmap::kBandByte]), 1);
    QCOMPARE(s.app->View()->Grid()->rowCount(), 99);
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("UHF 400-470 MHz"));
    QCOMPARE(ChannelRx(s, 0), std::string("400.00000"));
    QCOMPARE(Programmed(s), 1);
}

// Every range name fits the closed list, in both languages' fonts alike.
void TypeGroupTest::rangeListShowsEveryNameWhole() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    auto* range = Control<QComboBox>(s, kFreqRange);
    QCOMPARE(range->count(), 3);
    for (int i = 0; i < range->count(); ++i) {
        // Each name is measured as the shown item, since the closed list draws only its current
        // text.
        range->setCurrentIndex(i);
        QStyleOptionComboBox option;
        option.initFrom(range);
        // currentText and SC_All make the style lay out the field as it is drawn with this text,
        // before the edit field's rectangle is taken.
        option.currentText = range->currentText();
        option.subControls = QStyle::SC_All;
        const QRect field = range->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, range);
        QVERIFY2(field.width() >= range->fontMetrics().horizontalAdvance(range->currentText()),
                 qPrintable(range->currentText()));
    }
}

void TypeGroupTest::bandLimitsFollowRangeAndMinAboveMax_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("firstEdit");
    QTest::addColumn<QString>("firstText");
    // A 0 here means the row types in one edit only.
    QTest::addColumn<int>("secondEdit"); // 0: none
    QTest::addColumn<QString>("secondText");
    QTest::addColumn<QList<int>>("limits"); // VHF low, high, UHF low, high
    QTest::addColumn<bool>("reset");

    QTest::newRow("VHF MIN in VHF and UHF")
        << 2 << kVhfMin << "140" << 0 << "" << QList<int>{140, 174, 400, 470} << true;
    QTest::newRow("UHF MIN in UHF only")
        << 1 << kUhfMin << "420" << 0 << "" << QList<int>{136, 174, 420, 470} << true;
    // 480 is above the UHF edge of 470, so it clamps to 470. That equals the stored value, so
    // nothing changes and nothing is asked.
    QTest::newRow("UHF MAX above the band is the band's edge, unchanged")
        << 2 << kUhfMax << "480" << 0 << "" << QList<int>{136, 174, 400, 470} << false;
    // In the VHF-only range, 100 clamps up to 136, the stored low, and is likewise no change.
    QTest::newRow("VHF MIN below the band in VHF only, unchanged")
        << 0 << kVhfMin << "100" << 0 << "" << QList<int>{136, 174, 400, 470} << false;
    // MAX becomes 150, then a MIN of 160 is above it. Both limits end on the lower number, 150.
    QTest::newRow("VHF MIN above VHF MAX")
        << 2 << kVhfMax << "150" << kVhfMin << "160" << QList<int>{150, 150, 400, 470} << true;
    // MIN becomes 450, then a MAX of 420 is below it. Here too both end on the lower number, 420.
    QTest::newRow("UHF MAX below UHF MIN")
        << 2 << kUhfMin << "450" << kUhfMax << "420" << QList<int>{136, 174, 420, 420} << true;
}

void TypeGroupTest::bandLimitsFollowRangeAndMinAboveMax() {
    QFETCH(int, range);
    QFETCH(int, firstEdit);
    QFETCH(QString, firstText);
    QFETCH(int, secondEdit);
    QFETCH(QString, secondText);
    QFETCH(QList<int>, limits);
    QFETCH(bool, reset);

    const std::string ini = IniWithRange(range);
    GuiSession s(ini.c_str());
    // A channel inside the band of each range: 450 for UHF only, 150 for the ranges with VHF.
    const std::string channel = range == 1 ? "450.00000" : "150.00000";
    QVERIFY(MakeFile(s, "limits.dat", range, {"5 rx=" + channel + " tx=" + channel}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("limits.dat")));
    QVERIFY(Activate(s));

    // One Yes for each edit that may ask.
    s.answers = {messages::kAnswerYes, messages::kAnswerYes};
    TypeAndTab(Control<QLineEdit>(s, firstEdit), firstText);
    if (secondEdit)
        TypeAndTab(Control<QLineEdit>(s, secondEdit), secondText);

    QCOMPARE(StoredLimits(s), limits);
    // StoredLimits is VHF first while the edits are UHF first, hence the indices 2, 3, 0, 1.
    QCOMPARE(LimitTexts(s), (QStringList{QString::number(limits[2]), QString::number(limits[3]),
                                         QString::number(limits[0]), QString::number(limits[1])}));
    // Every change asked first; an edit that changes nothing asks nothing.
    QCOMPARE(s.boxes.isEmpty(), !reset);
    for (const RecordedBox& box : s.boxes) {
        QCOMPARE(box.text,
                 QString::fromStdString(s.settings->GetMessage(textid::kMsgBandLimitChange)));
        QCOMPARE(box.type, unsigned(messages::kYesNo | messages::kIconExclamation |
                                    messages::kDefaultSecond));
    }
    // The low end of the band that the reset channel takes: UHF low in range 1, otherwise VHF low.
    const int low = range == 1 ? limits[2] : limits[0];
    if (reset) {
        // A reset leaves only channel 1, on the new low limit. For example, the row with VHF MIN
        // 140 puts channel 1 at 140.00000.
        QCOMPARE(Programmed(s), 1);
        QCOMPARE(ChannelRx(s, 0), QString::number(low).toStdString() + ".00000");
        QCOMPARE(s.settings->ActiveRange().lo1, low);
        // The frequency fields take the new band.
        QCOMPARE(Control<QLineEdit>(s, 1831)->text(), QString::number(low) + ".00000");
    } else {
        // Without a reset, channel 1 and the file's channel 5 both stay.
        QCOMPARE(Programmed(s), 2);
        QCOMPARE(ChannelRx(s, 4), channel);
    }
}

void TypeGroupTest::tabbingThroughBandLimitsKeepsTheChannels() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(
        MakeFile(s, "tab.dat", 2, {"5 rx=145.00000 tx=145.00000", "60 rx=440.00000 tx=440.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("tab.dat")));
    QVERIFY(Activate(s));
    const Image before = Packed(s);

    // Focus starts on UHF MIN, and each pass records the focused control before tabbing on.
    Control<QWidget>(s, kUhfMin)->setFocus(Qt::MouseFocusReason);
    QList<int> visited;
    for (int i = 0; i < 4; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited << CDialogBuilder::ControlId(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // This is the tab order through the four limit edits.
    QCOMPARE(visited, (QList<int>{kUhfMin, kUhfMax, kVhfMin, kVhfMax}));
    // Leaving an edit whose text is unchanged must count as no change: no question, no reset, and
    // no byte touched.
    QVERIFY(s.boxes.isEmpty());
    QCOMPARE(Programmed(s), 3);
    QVERIFY(Differences(before, Packed(s)).empty());
}

// VHF is already 150 to 150; a MIN typed above that MAX changes nothing in the
// record store, and the edit shows the stored 150 rather than the typed value.
void TypeGroupTest::minAboveMaxAtTheStoredLimitsShowsThem() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "equal.dat", 2, {"5 rx=150.00000 tx=150.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("equal.dat")));
    // VHF low and high are set equal, so any MIN typed above them lands on the stored 150.
    s.Change([](CRadioData& d) { d.SetBandLimits(150, 150, 400, 470); });
    s.app->View()->RefreshFromDocument();
    QVERIFY(Activate(s));
    QCOMPARE(LimitTexts(s), (QStringList{"400", "470", "150", "150"}));
    const Image before = Packed(s);

    // 160 clamps to the 150 maximum, which is already stored, so no question is asked and no
    // answer is queued.
    TypeAndTab(Control<QLineEdit>(s, kVhfMin), QStringLiteral("160"));
    QCOMPARE(StoredLimits(s), (QList<int>{150, 150, 400, 470}));
    QCOMPARE(LimitTexts(s), (QStringList{"400", "470", "150", "150"}));
    // Channel 1 and channel 5 survive.
    QCOMPARE(Programmed(s), 2);
    QVERIFY(Differences(before, Packed(s)).empty());
}

void TypeGroupTest::modelListTakesTheChosenAndUnknownNames() {
    // The ini supplies a two-name model list.
    const std::string ini = GuiSession::ShippedIniWith("ModelList", "KV240,KV240S");
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    auto* model = Control<QComboBox>(s, kModel);
    QCOMPARE(model->count(), 2);
    // Choosing a model stores its name in the settings and asks nothing, unlike a range or limit
    // change.
    Choose(model, 1);
    QCOMPARE(s.settings->m_strModelName, std::string("KV240S"));
    QVERIFY(s.boxes.isEmpty());

    // A name that is not in the list still shows, and the list then holds that name alone.
    s.settings->m_strModelName = "QX7";
    s.app->View()->RefreshFromDocument();
    QCOMPARE(model->count(), 1);
    QCOMPARE(model->currentText(), QStringLiteral("QX7"));
}

void TypeGroupTest::rangeAndLimitsReachTheSavedFile() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    // One Yes for the range pick and one for the UHF MIN edit.
    s.answers = {messages::kAnswerYes, messages::kAnswerYes};
    Choose(s, kFreqRange, 1);
    TypeAndTab(Control<QLineEdit>(s, kUhfMin), QStringLiteral("420"));
    // The queued name answers the Save As dialog.
    s.fileNames = {s.QPath("range.dat")};
    QVERIFY(s.app->OnFileSaveAs());

    const Image file = testsupport::ReadBytes(s.Path("range.dat"));
    QCOMPARE(file.size(), std::size_t(8320));
    // The header bytes of the store start kFileHeader bytes into the saved file.
    const unsigned char* header = file.data() + kFileHeader;
    QCOMPARE(int(header[memmap::kBandByte]), 1);
    // The UHF low that was typed and the default UHF high, in their stored form.
    QCOMPARE(codec::Get16(header + memmap::kUhfLow), std::uint16_t(0x4200));
    QCOMPARE(codec::Get16(header + memmap::kUhfHigh), std::uint16_t(0x4700));
    // The receive field of the first channel record was reset to the new UHF low.
    QCOMPARE(codec::Get32(header + memmap::kChannels + memmap::kRecRx), 0x42000000u);
}

void TypeGroupTest::bandLimitAnsweredNoKeepsTheChannels() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "no.dat", 2, {"5 rx=150.00000 tx=150.00000"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("no.dat")));
    QVERIFY(Activate(s));
    const Image before = Packed(s);
    s.answers = {messages::kAnswerNo};
    // Answering No must put back the stored 136 in the edit, and leave the channels and the bytes
    // as they were.
    TypeAndTab(Control<QLineEdit>(s, kVhfMin), QStringLiteral("140"));
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].type,
             unsigned(messages::kYesNo | messages::kIconExclamation | messages::kDefaultSecond));
    QCOMPARE(LimitTexts(s), (QStringList{"400", "470", "136", "174"}));
    QCOMPARE(Programmed(s), 2);
    QVERIFY(Differences(before, Packed(s)).empty());
}

// A wheel turn over a list the mouse only passes changes nothing (and asks
// nothing); the list that has the focus takes it.
void TypeGroupTest::wheelChangesOnlyAFocusedList() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    // Sends one wheel notch downward (an angle delta of -120) at local point (5, 5), straight to
    // the widget, without moving the real mouse.
    auto wheel = [](QWidget* w) {
        QWheelEvent event(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    };
    auto* range = Control<QComboBox>(s, kFreqRange);
    auto* sqla = Control<QComboBox>(s, 1474);
    // Focus goes to the check box, so neither list has it.
    Control<QWidget>(s, kBattSave)->setFocus();
    const Image before = Packed(s);
    const int sqlaIndex = sqla->currentIndex();
    wheel(range);
    wheel(sqla);
    // The range list, if moved, would have asked a question. It stays on 2 and nothing is asked.
    QCOMPARE(range->currentIndex(), 2);
    QCOMPARE(sqla->currentIndex(), sqlaIndex);
    QVERIFY(s.boxes.isEmpty());
    QVERIFY(Differences(before, Packed(s)).empty());

    sqla->setFocus();
    wheel(sqla);
    // One notch down moves the focused list one item forward, and the option is stored at once.
    QCOMPARE(sqla->currentIndex(), sqlaIndex + 1);
    QVERIFY(!Differences(before, Packed(s)).empty());
}

// An erased radio's limits make no band: the default bands bound the editors
// and the status bar says so; the stored bytes stay.
void TypeGroupTest::unusableLimitsShowTheDefaultBands() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "erased.dat", 0));
    Image file = testsupport::ReadBytes(s.Path("erased.dat"));
    // Every byte after the file header becomes 0xFF, which leaves band limits that make no band.
    std::fill(file.begin() + kFileHeader, file.end(), 0xFF);
    testsupport::WriteBytes(s.Path("erased.dat"), file);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("erased.dat")));
    QVERIFY(Activate(s));
    // The status bar carries the default-bands note while such a file is open.
    QCOMPARE(s.app->MainFrame()->MessagePane()->text(),
             QString::fromStdString(s.settings->GetMessage(textid::kMsgDefaultBands)));
    QCOMPARE(LimitTexts(s), (QStringList{"400", "470", "136", "174"}));
    // The active range falls back to the default VHF band of 136 to 174 instead of the unusable
    // stored limits.
    QCOMPARE(s.settings->ActiveRange().lo1, 136);
    QCOMPARE(s.settings->ActiveRange().hi1, 174);
    QVERIFY(s.boxes.isEmpty());

    // A frequency typed is limited to the default band, never to 0.
    TypeAndTab(Control<QLineEdit>(s, 1831), QStringLiteral("150"));
    QCOMPARE(Control<QLineEdit>(s, 1831)->text(), QStringLiteral("150.00000"));
    // 500 is above the default band, so it clamps to the band's top, 174.
    TypeAndTab(Control<QLineEdit>(s, 1831), QStringLiteral("500"));
    QCOMPARE(Control<QLineEdit>(s, 1831)->text(), QStringLiteral("174.00000"));
    // The editors use the default band, but the erased limit bytes in the store stay 0xFFFF.
    QCOMPARE(codec::Get16(s.app->GetRadioData()->GetStore().header + memmap::kVhfLow), 0xFFFF);

    // A file with usable limits clears the note.
    QVERIFY(MakeFile(s, "good.dat", 0));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("good.dat")));
    QCOMPARE(s.app->MainFrame()->MessagePane()->text(),
             QString::fromStdString(s.settings->GetText(textid::kStatusReady)));
}

#include "GuiTestMain.h"
// The macro supplies the test program's main for this class.
TEV_GUI_TEST_MAIN(TypeGroupTest)
#include "TypeGroupTest.moc"
