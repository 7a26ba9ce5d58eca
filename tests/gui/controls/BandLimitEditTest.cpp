/*
 * Qt Test cases for BandLimitEdit, a FilteredEdit whose allowed bands come from the m_nFreqRange
 * setting it is given. init builds a fresh ProgramDir and a CSettings from its exe path before
 * each test, and cleanup destroys them again. The data-driven case types text, moves focus away,
 * and checks that the text was limited and committed once. The other case feeds mixed characters
 * and counts beeps against accepted characters.
 */
#include "gui/controls/BandLimitEdit.h"
#include "EditTestWindow.h"
#include "TestSupport.h"
#include "core/settings/Settings.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The band-limit edit reads the active range from the settings object it is
// given; each test gives one of its own that never writes back.
class BandLimitEditTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_pDir = std::make_unique<testsupport::ProgramDir>(nullptr);
        m_pSettings = std::make_unique<CSettings>(m_pDir->ExePath());
        m_pSettings->m_bWriteBackAtExit = false;
    }

    void cleanup() {
        // Settings go first because they were built from the directory's exe path.
        m_pSettings.reset();
        m_pDir.reset();
    }

    void focusLossLimitsThenCommits_data() {
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        // The expected values put VHF at 136..174 and UHF at 400..470; range 0 gives VHF only, 1
        // UHF only and 2 both.
        QTest::newRow("both bands, gap") << 2 << "300" << 174;
        QTest::newRow("both bands, above UHF") << 2 << "480" << 470;
        QTest::newRow("both bands, below VHF") << 2 << "100" << 136;
        QTest::newRow("both bands, inside UHF") << 2 << "435" << 435;
        QTest::newRow("VHF only") << 0 << "400" << 174;
        QTest::newRow("UHF only") << 1 << "174" << 400;
        QTest::newRow("emptied") << 2 << "" << 136;
    }

    void focusLossLimitsThenCommits() {
        QFETCH(int, range);
        QFETCH(QString, typed);
        QFETCH(int, value);
        m_pSettings->m_nFreqRange = range;
        EditTestWindow<BandLimitEdit> window(*m_pSettings);
        QVERIFY(window.Activate());
        BandLimitEdit* edit = window.edit();
        QString textAtCommit;
        // Capturing the text inside the signal shows what listeners see at commit time, not just
        // the final state.
        connect(edit, &BandLimitEdit::bandLimitCommitted, edit,
                [&] { textAtCommit = edit->text(); });
        QSignalSpy committed(edit, &BandLimitEdit::bandLimitCommitted);

        window.Enter();
        QTest::keyClicks(edit, typed);
        QCOMPARE(committed.count(), 0); // typing alone commits nothing
        window.Leave();

        QCOMPARE(committed.count(), 1);
        QCOMPARE(textAtCommit, QString::number(value)); // normalised before the notification
        QCOMPARE(edit->Value(), value);
        QCOMPARE(edit->text(), QString::number(value));
    }

    void onlyDigitsAreTaken() {
        BeepCounter counter;
        m_pSettings->m_nFreqRange = 2;
        EditTestWindow<BandLimitEdit> window(*m_pSettings);
        QVERIFY(window.Activate());
        QSignalSpy accepted(window.edit(), &FilteredEdit::characterAccepted);

        // Of the five characters, '-' and '.' beep and the digits 4, 3 and 5 are accepted, giving
        // 435.
        window.TypeAndLeave("4-3.5");

        QCOMPARE(counter.Beeps(), 2);
        QCOMPARE(accepted.count(), 3);
        QCOMPARE(window.edit()->Value(), 435);
    }

private:
    std::unique_ptr<testsupport::ProgramDir> m_pDir;
    std::unique_ptr<CSettings> m_pSettings;
};

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(BandLimitEditTest)
#include "BandLimitEditTest.moc"
