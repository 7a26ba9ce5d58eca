/*
 * Tests NumericRangeEdit, an integer field ruled by a RangeSpec, and RangeSpinButton, which steps
 * a buddy edit. When the focus leaves, the field cuts a typed value down to its step and limits it
 * to its range; the Up and Down keys and the spin buttons move it one step and stop at the ends. A
 * spec whose step and divisor are zero leaves the text alone. The spin button must survive the
 * destruction of its buddy.
 */
#include "gui/controls/NumericRangeEdit.h"
#include "EditTestWindow.h"
#include "gui/controls/RangeSpinButton.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Registering RangeSpec lets the data functions pass whole specs as a test column.
Q_DECLARE_METATYPE(RangeSpec)

namespace {

const RangeSpec kTenToHundredBy5{10, 5, 100, 1, 0, 1, 0};
const RangeSpec kZeroToHundredBy5{0, 5, 100, 1, 0, 1, 0};
const RangeSpec kTenths{0, 10, 100, 10, 0, 1, 0};   // shows 0..10
const RangeSpec kTuningByte{0, 1, 255, 1, 0, 1, 0}; // a TUNE PARAM field

} // namespace

class NumericRangeEditTest : public QObject {
    Q_OBJECT

private slots:
    void focusLossKeepsOnRasterAndInRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // With kTenToHundredBy5, 23 is cut down to the step below, 20; 7 rises to 10 and 250 falls
        // to 100.
        QTest::newRow("cut to the step") << "23"
                                         << "20";
        QTest::newRow("on the step") << "45"
                                     << "45";
        QTest::newRow("below first") << "7"
                                     << "10";
        QTest::newRow("above last") << "250"
                                    << "100";
    }

    void focusLossKeepsOnRasterAndInRange() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        EditTestWindow<NumericRangeEdit> window;
        QVERIFY(window.Activate());
        window.edit()->SetRangeSpec(kTenToHundredBy5);

        window.TypeAndLeave(typed);

        QCOMPARE(window.edit()->text(), text);
        QCOMPARE(QString::fromStdString(window.edit()->CanonicalText()), text);
    }

    void unfilledSpecLeavesTheTextAsTyped() {
        EditTestWindow<NumericRangeEdit> window;
        QVERIFY(window.Activate());
        // A freshly built edit has a zero step and divisor; with that spec, neither the focus loss
        // nor the Up key changes "23".
        const RangeSpec& rangeSpec = window.edit()->GetRangeSpec();
        QCOMPARE(rangeSpec.step, 0);
        QCOMPARE(rangeSpec.divisor, 0);

        window.TypeAndLeave("23");
        QCOMPARE(window.edit()->text(), QString("23"));

        window.Enter();
        QTest::keyClick(window.edit(), Qt::Key_Up);
        QCOMPARE(window.edit()->text(), QString("23"));
    }

    void emptiedFieldGetsItsValueBack() {
        EditTestWindow<NumericRangeEdit> window;
        QVERIFY(window.Activate());
        NumericRangeEdit* edit = window.edit();
        edit->SetRangeSpec(kTenToHundredBy5);
        edit->setText("40");

        window.Enter();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
        window.Leave();

        // Leaving an emptied field restores the value it held before, 40, instead of leaving it
        // blank.
        QCOMPARE(edit->text(), QString("40"));
    }

    void upAndDownKeysSpinAndStopAtTheEnds() {
        EditTestWindow<NumericRangeEdit> window;
        QVERIFY(window.Activate());
        NumericRangeEdit* edit = window.edit();
        edit->SetRangeSpec(kZeroToHundredBy5);
        edit->setText("95");
        window.Enter();

        // From 95 with a step of 5 and a top of 100, Up gives 100 and stays there; Down then gives
        // 95 and 90.
        const struct {
            Qt::Key key;
            const char* text;
        } presses[] = {
            {Qt::Key_Up, "100"}, {Qt::Key_Up, "100"}, {Qt::Key_Down, "95"}, {Qt::Key_Down, "90"}};
        for (const auto& press : presses) {
            QTest::keyClick(edit, press.key);
            QCOMPARE(edit->text(), QString(press.text));
            // After each step the whole text is selected, so the next digit typed replaces it.
            QCOMPARE(edit->selectedText(), edit->text()); // ready to be typed over
        }
    }

    void spinButtonStepsItsBuddy_data() {
        QTest::addColumn<RangeSpec>("rangeSpec");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << kZeroToHundredBy5 << "20" << true << "25";
        QTest::newRow("down at first stays") << kZeroToHundredBy5 << "0" << false << "0";
        QTest::newRow("up at last stays") << kZeroToHundredBy5 << "100" << true << "100";
        QTest::newRow("tuning value up at 255") << kTuningByte << "255" << true << "255";
        QTest::newRow("tuning value down at 0") << kTuningByte << "0" << false << "0";
        // With a divisor of 10, the shown value moves by 1 per click, 3 to 4, and stops at 10.
        QTest::newRow("divisor 10 up") << kTenths << "3" << true << "4";
        QTest::newRow("divisor 10 stops at last") << kTenths << "10" << true << "10";
        // An empty field stepped up takes the lowest value, 0, instead of the next step.
        QTest::newRow("emptied, up") << kZeroToHundredBy5 << "" << true << "0";
    }

    void spinButtonStepsItsBuddy() {
        QFETCH(RangeSpec, rangeSpec);
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, text);
        NumericRangeEdit edit;
        edit.SetRangeSpec(rangeSpec);
        edit.setText(start);
        RangeSpinButton spin;
        spin.SetBuddy(&edit);
        spin.show();

        QTest::mouseClick(up ? spin.UpButton() : spin.DownButton(), Qt::LeftButton);

        QCOMPARE(edit.text(), text);
    }

    void spinButtonOutlivesItsBuddy() {
        RangeSpinButton spin;
        {
            NumericRangeEdit edit;
            // The edit is destroyed at the end of this block while the spin button still names it
            // as its buddy.
            spin.SetBuddy(&edit);
        }
        spin.show();
        // After the buddy is gone, a click must not reach it, and Buddy() must answer nullptr.
        QTest::mouseClick(spin.UpButton(), Qt::LeftButton);
        QVERIFY(spin.Buddy() == nullptr);
    }

    void acceptedDigitsAreReported() {
        BeepCounter counter;
        NumericRangeEdit edit;
        QSignalSpy accepted(&edit, &FilteredEdit::characterAccepted);

        // Even without a spec, a letter is refused with a beep; only the two digits are reported,
        // the second as '2'.
        QTest::keyClicks(&edit, "1x2");

        QCOMPARE(edit.text(), QString("12"));
        QCOMPARE(counter.Beeps(), 1);
        QCOMPARE(accepted.count(), 2);
        QCOMPARE(accepted.at(1).at(0).toInt(), int('2'));
    }
};

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(NumericRangeEditTest)
#include "NumericRangeEditTest.moc"
