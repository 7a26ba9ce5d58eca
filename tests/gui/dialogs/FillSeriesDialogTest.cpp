// Edit > Fill Series...: RX frequencies from a first one in steps and names
// from a pattern on the selected channels, as one undo step; a channel whose
// frequency would leave the bands is listed and keeps its bytes.
#include "DialogDriver.h"
#include "FormDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/settings/TextIds.h"
#include "gui/controls/FrequencyEdit.h"
#include "gui/dialogs/FillSeriesDialog.h"
#include "gui/frame/CommandIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace formdriver;

namespace {

using Record = std::vector<unsigned char>;

// Builds one comparable value per channel from the zero-based index c: the channel's record bytes
// followed by its name bytes. Two channels compare equal only if both parts match byte for byte.
Record Channel(GuiSession& s, int c) {
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    Record r(store.channels[c], store.channels[c] + memmap::kRecordSize);
    r.insert(r.end(), store.names[c], store.names[c] + memmap::kNameSize);
    return r;
}

// Reads channel c's RX field as a 32-bit BCD value and turns it into text such as "446.00625".
// This lets the tests compare frequencies as strings.
std::string Rx(GuiSession& s, int c) {
    return codec::BcdToFrequencyText(
        codec::Get32(s.app->GetRadioData()->GetStore().channels[c] + memmap::kRecRx));
}

// Replaces a field's contents with keystrokes, as a user would: select all, Backspace, then type.
// Any validator or edit handler on the field sees the same events it gets from the keyboard.
void Retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Runs Fill Series through the main frame and hands the dialog to work. If the dialog is not a
// CFillSeriesDialog, QVERIFY fails the test and returns from the lambda before work runs.
bool RunFill(GuiSession& s, const std::function<void(CFillSeriesDialog*)>& work) {
    return dialogdriver::RunCommand(s.app->MainFrame(), commandid::kEditFillSeries,
                                    [&](QDialog* d) {
                                        auto* dialog = qobject_cast<CFillSeriesDialog*>(d);
                                        QVERIFY(dialog);
                                        work(dialog);
                                    });
}

} // namespace

class FillSeriesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void frequenciesAndNamesInOneUndoStep();
    void aFrequencyOutsideTheBandsIsListedAndLeft();
    void neitherPartChosenKeepsTheDialogOpen();

private:
    QTemporaryDir m_config;
};

void FillSeriesDialogTest::frequenciesAndNamesInOneUndoStep() {
    GuiSession s(IniWithRange(2).c_str());
    QVERIFY(Activate(s));
    const Image before = Packed(s);
    const Record fifth = Channel(s, 4);
    // Only the first four channels (indices 0 to 3) are selected. The loop below checks exactly
    // those four, and index 4 must stay as it was.
    s.app->View()->ChannelGrid()->SelectChannels(0, 4);
    QVERIFY(RunFill(s, [](CFillSeriesDialog* d) {
        Retype(d->FirstField(), QStringLiteral("446.00625"));
        Retype(d->StepField(), QStringLiteral("0.0125"));
        // Space toggles the Names box, and the next line checks it is now on. Names are only
        // filled after this toggle.
        QTest::keyClick(d->NamesBox(), Qt::Key_Space);
        QVERIFY(d->NamesBox()->isChecked());
        Retype(d->PatternField(), QStringLiteral("PMR %d"));
        d->OkButton()->click();
    }));
    QVERIFY(s.boxes.isEmpty());
    // Each value is the first frequency plus the channel's position times the step. For example,
    // 446.00625 + 3 × 0.0125 gives 446.04375 for index 3.
    const char* const expected[] = {"446.00625", "446.01875", "446.03125", "446.04375"};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(Rx(s, c), std::string(expected[c]));
        // The pattern's %d becomes the one-based position in the selection, so index 0 is named
        // "PMR 1".
        QCOMPARE(s.app->GetRadioData()->GetChannelName(c), "PMR " + std::to_string(c + 1));
    }
    QVERIFY(Channel(s, 4) == fifth);
    // Grid row 4 shows "PMR 4", the name of index 3. So TextMatrix rows count channels from 1
    // here, and the grid was refreshed after the fill.
    QCOMPARE(s.app->View()->ChannelGrid()->Grid()->TextMatrix(4, CChannelGrid::kColName),
             QStringLiteral("PMR 4"));
    // One Undo must bring back the whole packed image and leave nothing more to undo. This proves
    // the frequencies and names were stored as a single step.
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
    QVERIFY(!s.app->Radio()->History().CanUndo());
}

void FillSeriesDialogTest::aFrequencyOutsideTheBandsIsListedAndLeft() {
    GuiSession s(IniWithRange(2).c_str());
    QVERIFY(Activate(s));
    const Record third = Channel(s, 2);
    // Three channels are selected. From 469.98750 in 0.0125 steps they would get 469.98750,
    // 470.00000 and 470.01250, and with this band setting only the third falls outside.
    s.app->View()->ChannelGrid()->SelectChannels(0, 3);
    QVERIFY(RunFill(s, [](CFillSeriesDialog* d) {
        Retype(d->FirstField(), QStringLiteral("469.98750"));
        Retype(d->StepField(), QStringLiteral("0.0125"));
        d->OkButton()->click();
    }));
    QCOMPARE(Rx(s, 0), std::string("469.98750"));
    QCOMPARE(Rx(s, 1), std::string("470.00000"));
    // The out-of-band channel keeps its record and name bytes unchanged, while the two before it
    // are still written.
    QVERIFY(Channel(s, 2) == third);
    QCOMPARE(s.boxes.size(), 1);
    QVERIFY(s.boxes[0].text.startsWith(
        QString::fromStdString(s.settings->GetMessage(textid::kMsgBulkOutOfBands))));
    // The message ends with the one-based number of each channel that was left alone, here just
    // channel 3.
    QVERIFY(s.boxes[0].text.endsWith(QStringLiteral("\n3")));
}

void FillSeriesDialogTest::neitherPartChosenKeepsTheDialogOpen() {
    GuiSession s(IniWithRange(2).c_str());
    QVERIFY(Activate(s));
    const Image before = Packed(s);
    s.app->View()->ChannelGrid()->SelectChannels(0, 2);
    QVERIFY(RunFill(s, [&](CFillSeriesDialog* d) {
        // Names start unchecked, so unchecking Frequencies leaves nothing to fill. It also
        // disables the frequency fields.
        QTest::keyClick(d->FrequenciesBox(), Qt::Key_Space);
        QVERIFY(!d->FrequenciesBox()->isChecked());
        QVERIFY(!d->FirstField()->isEnabled());
        d->OkButton()->click();
        // OK with nothing chosen shows one message and leaves the dialog open, instead of closing
        // it.
        QVERIFY(d->isVisible());
        QCOMPARE(s.boxes.size(), 1);
        QCOMPARE(s.boxes[0].text.toStdString(), s.settings->GetMessage(textid::kMsgFillNothing));
    }));
    // Nothing chosen means nothing is written, so the packed image is unchanged.
    QVERIFY(Packed(s) == before);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(FillSeriesDialogTest)
#include "FillSeriesDialogTest.moc"
