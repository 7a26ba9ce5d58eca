/*
 * Tests FrequencyEdit, a frequency field in MHz with five decimals that is limited to its bands
 * and put on a channel raster when it loses focus, not while the user types. Its value is a 32-bit
 * number whose hex digits match the digits of the shown text (145.11875 and 0x14511875), with
 * 0xFFFFFFFF and raster flag 0xFF for an empty field. Besides typing, the tests cover setting from
 * such a value, stored values that show unchanged, the single-range mode and a locale with a
 * decimal comma.
 */
#include "gui/controls/FrequencyEdit.h"
#include "EditTestWindow.h"
#include "TestSupport.h"

#include <QFocusEvent>
#include <QTest>

#include <clocale>
#include <cstdint>
#include <string>

class FrequencyEditTest : public QObject {
    Q_OBJECT

private slots:
    // Bands are 136 to 174 and 400 to 470 here. A value outside them goes to the nearest band
    // edge: 200 lies 26 above 174 but 200 below 400, so it becomes 174.00000.
    void focusLossNormalises_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("raster");
        QTest::newRow("between the bands") << "200"
                                           << "174.00000" << 0x17400000u << 0;
        QTest::newRow("below the VHF band") << "100"
                                            << "136.00000" << 0x13600000u << 0;
        QTest::newRow("above the UHF band") << "480"
                                            << "470.00000" << 0x47000000u << 0;
        // Off both rasters, the expected value is the 6.25 kHz step below the typed one: 123.4 kHz
        // above 145 MHz gives 19 × 6.25 = 118.75, and flag 1.
        QTest::newRow("off both rasters") << "145.1234"
                                          << "145.11875" << 0x14511875u << 1;
        // 125 kHz lies on both rasters (25 × 5 and 20 × 6.25); the expected flag is then 0.
        QTest::newRow("on the 5 kHz raster") << "145.125"
                                             << "145.12500" << 0x14512500u << 0;
        QTest::newRow("on the 6.25 kHz raster") << "446.00625"
                                                << "446.00625" << 0x44600625u << 1;
        QTest::newRow("emptied") << ""
                                 << "" << 0xFFFFFFFFu << 0xFF;
    }

    void focusLossNormalises() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(quint32, value);
        QFETCH(int, raster);
        EditTestWindow<FrequencyEdit> window;
        QVERIFY(window.Activate());
        FrequencyEdit* edit = window.edit();
        edit->SetBands(136, 174, 400, 470);
        // The earlier text is selected and erased with Backspace, so the typed characters start
        // from an empty field.
        edit->setText("145.00000"); // an earlier value the typing replaces
        window.Enter();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);

        QTest::keyClicks(edit, typed);
        // Typing alone must leave the text as typed; only the focus loss below normalises it.
        QCOMPARE(edit->text(), typed); // nothing changes while the user types
        window.Leave();

        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->Value(), value);
        QCOMPARE(int(edit->RasterFlag()), raster);
        QCOMPARE(QString::fromStdString(edit->CanonicalText()), text);
    }

    void lettersAreRefused() {
        BeepCounter counter;
        EditTestWindow<FrequencyEdit> window;
        QVERIFY(window.Activate());
        window.edit()->SetBands(136, 174, 400, 470);

        // 'a' and 'x' are refused with a beep each; the rest, "145.5", is padded to five decimals
        // when the focus leaves.
        window.TypeAndLeave("14a5.5x");

        QCOMPARE(counter.Beeps(), 2);
        QCOMPARE(window.edit()->text(), QString("145.50000"));
    }

    void setFromBcdRastersWithoutLimiting_data() {
        QTest::addColumn<quint32>("bcd");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("raster");
        // Unlike typing, setting from a value puts it on a raster but keeps it outside the bands:
        // 500 MHz stays 500.00000.
        QTest::newRow("6.25 kHz") << 0x44600625u << "446.00625" << 0x44600625u << 1;
        QTest::newRow("off raster") << 0x14512340u << "145.11875" << 0x14511875u << 1;
        QTest::newRow("outside the bands") << 0x50000000u << "500.00000" << 0x50000000u << 0;
        QTest::newRow("no frequency") << 0xFFFFFFFFu << "" << 0xFFFFFFFFu << 0xFF;
    }

    void setFromBcdRastersWithoutLimiting() {
        QFETCH(quint32, bcd);
        QFETCH(QString, text);
        QFETCH(quint32, value);
        QFETCH(int, raster);
        FrequencyEdit edit;
        edit.SetBands(136, 174, 400, 470);
        edit.setText("145.00000");

        edit.SetFromBcd(bcd);

        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.Value(), value);
        QCOMPARE(int(edit.RasterFlag()), raster);
    }

    // A stored value shows exactly, off the raster and outside the bands, and
    // stays so through focus changes; a typed value is normalised again.
    void storedValueShowsAsItIsUntilTyped() {
        EditTestWindow<FrequencyEdit> window;
        QVERIFY(window.Activate());
        FrequencyEdit* edit = window.edit();
        edit->SetBands(136, 174, 400, 470);
        // 11.25 kHz above 145 MHz is on neither raster, yet the stored value is shown and kept
        // exactly.
        edit->SetStoredBcd(0x14501125u);
        QCOMPARE(edit->text(), QStringLiteral("145.01125"));
        QCOMPARE(edit->Value(), 0x14501125u);
        window.Enter();
        window.Leave();
        QCOMPARE(edit->text(), QStringLiteral("145.01125"));
        QCOMPARE(edit->GetCanonicalText(), std::string("145.01125"));
        QVERIFY(edit->ShowsStoredValue());

        // Entering and leaving without typing keeps even a stored value outside the bands.
        edit->SetStoredBcd(0x50000000u); // outside the bands
        window.Enter();
        window.Leave();
        QCOMPARE(edit->text(), QStringLiteral("500.00000"));

        window.Enter();
        // Deleting the last digit counts as typing: "500.0000" is then limited to the upper band
        // edge, 470.00000.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        window.Leave();
        QVERIFY(!edit->ShowsStoredValue());
        QCOMPARE(edit->text(), QStringLiteral("470.00000"));

        // Text set by the program is no stored value either.
        edit->SetStoredBcd(0x14501125u);
        // 11.3 kHz is on the 6.25 kHz raster one step up from 145 MHz, so the canonical text is
        // 145.00625.
        edit->setText(QStringLiteral("145.0113"));
        QCOMPARE(edit->GetCanonicalText(), std::string("145.00625"));
    }

    // GetCanonicalText normalises the field itself, so the text, value and raster flag change
    // along with the string it returns.
    void getCanonicalTextNormalisesInPlace() {
        FrequencyEdit edit;
        edit.SetBands(136, 174, 400, 470);
        edit.setText("145.1234");

        QCOMPARE(edit.GetCanonicalText(), std::string("145.11875"));
        QCOMPARE(edit.text(), QString("145.11875"));
        QCOMPARE(edit.Value(), 0x14511875u);
        QCOMPARE(int(edit.RasterFlag()), 1);
    }

    void contextMenuFocusLossKeepsTheTypedText() {
        FrequencyEdit edit;
        edit.SetBands(136, 174, 400, 470);
        edit.setText("145.1");
        // A focus loss caused by a popup, such as the context menu, must not normalise; only the
        // later loss by Tab turns 145.1 into 145.10000.
        QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(&edit, &toMenu);
        QCOMPARE(edit.text(), QString("145.1"));

        QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &away);
        QCOMPARE(edit.text(), QString("145.10000"));
    }

    void singleRangeLimitsTheStepField() {
        FrequencyEdit edit;
        // With a single range instead of bands, 75 is limited to the top of the range and a value
        // inside it keeps its digits.
        edit.SetRange(0, 69.995);
        edit.setText("75");
        QCOMPARE(edit.GetCanonicalText(), std::string("69.99500"));
        edit.setText("12.5");
        QCOMPARE(edit.GetCanonicalText(), std::string("12.50000"));
    }

    void commaLocaleSeparator() {
        const std::string comma = testsupport::CommaLocale();
        if (comma.empty())
            QSKIP("no locale with a decimal comma is installed");
        // The previous numeric locale is saved and put back at the end, so later tests parse with
        // their usual separator.
        const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, comma.c_str());
        {
            BeepCounter counter;
            EditTestWindow<FrequencyEdit> window;
            QVERIFY(window.Activate());
            window.edit()->SetBands(136, 174, 400, 470);

            // The comma is taken as the decimal separator and the full stop refused, leaving
            // "145,125", which lies on the 5 kHz raster.
            window.TypeAndLeave("145,1.25");

            QCOMPARE(counter.Beeps(), 1); // the full stop is not this locale's separator
            QCOMPARE(window.edit()->text(), QString("145,12500"));
        }
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
};

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(FrequencyEditTest)
#include "FrequencyEditTest.moc"
