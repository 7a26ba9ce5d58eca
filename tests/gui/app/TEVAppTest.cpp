// Start-up, title, message boxes and exit of the application object.
#include "GuiSession.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"
#include "core/platform/Files.h"
#include "core/platform/Profile.h"
#include "core/settings/TextIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/view/TEVView.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class TEVAppTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithShippedSettings();
    void startsWithoutSettingsIni();
    void titleRule_data();
    void titleRule();
    void messageBoxCaptionAndIcon_data();
    void messageBoxCaptionAndIcon();
    void coreMessagesReachTheMessageBox();
    void settingsAreWrittenBackAtExit();
    void commandLineFileThatFailsEndsStartUp();
    void commandLineFileThatFailsKeepsTheRange_data();
    void commandLineFileThatFailsKeepsTheRange();
    void commandLineFileLeavesTheRangeTableWhole();
    void exitWithEditsAsksToSave_data();
    void exitWithEditsAsksToSave();
    void readWithEditsAsksToSaveFirst();
    void saveAsProposesModelAndDate_data();
    void saveAsProposesModelAndDate();

private:
    // Holds the isolated configuration folder for the life of the test object, so every session in
    // this class writes its recent-file list there.
    QTemporaryDir m_config;
};

void TEVAppTest::initTestCase() {
    // Runs once before all tests. Isolating the recent-file list into m_config is a precondition
    // for the first session.
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void TEVAppTest::startsWithShippedSettings() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    QVERIFY(s.boxes.isEmpty());
    CMainFrame* frame = s.app->MainFrame();
    QVERIFY(frame && frame->isVisible());
    // The title is "<untitled> – <company> <suffix>", and the shipped ini's company reads
    // Tessaline.
    QCOMPARE(frame->windowTitle().toStdString(), s.settings->GetText(textid::kUntitled) +
                                                     " \u2013 Tessaline " +
                                                     s.settings->GetText(textid::kTitleSuffix));
    QCOMPARE(frame->PortPane()->text(), QStringLiteral(" COM1 "));
    QCOMPARE(frame->RangePane()->text(), QStringLiteral("VHF + UHF"));
    // Counts of the entries in the shipped tone and FM lists as loaded at start-up: 259 and 212.
    QCOMPARE(static_cast<int>(s.app->m_toneList.size()), 259);
    QCOMPARE(static_cast<int>(s.app->m_fmList.size()), 212);

    // The new document shows channel 1 at the range's lower limit.
    CTEVView* view = s.app->View();
    QVERIFY(view);
    // 1554 is the range combo. Index 2 agrees with "VHF + UHF" in the range pane.
    QCOMPARE(view->Item<QComboBox>(1554)->currentIndex(), 2);
    QCOMPARE(view->Grid()->item(0, 1)->text(), QStringLiteral("136.00000"));
    QCOMPARE(view->Grid()->rowCount(), 49); // VHF + UHF: one bank of 49 per VFO
}

void TEVAppTest::startsWithoutSettingsIni() {
    // nullptr writes no Settings.ini into the session folder, so every setting takes its default.
    GuiSession s(nullptr);
    QVERIFY(s.started);
    QVERIFY(s.boxes.isEmpty());
    QCOMPARE(s.settings->m_nComPort, 1);
    QCOMPARE(s.settings->m_nFreqRange, 0);
    // With no company, the title is the dash, a space, the empty company, the separator space and
    // the suffix, which gives two spaces in a row.
    QCOMPARE(s.app->MainFrame()->windowTitle().toStdString(),
             s.settings->GetText(textid::kUntitled) + " \u2013  " +
                 s.settings->GetText(textid::kTitleSuffix));
    QCOMPARE(s.app->MainFrame()->PortPane()->text(), QStringLiteral(" COM1 "));
    // No range table: the shipped default ranges stand in, so a new document
    // has frequencies and typed ones are limited to real bands.
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("VHF 136-174 MHz"));
    // A single range gets 99 rows, where VHF + UHF shows 49.
    QCOMPARE(s.app->View()->Grid()->rowCount(), 99);
    QCOMPARE(s.app->View()->Grid()->item(0, 1)->text(), QStringLiteral("136.00000"));
    // Nothing is created at start-up; the write-back at exit creates the file.
    QVERIFY(!files::FileExists(s.Path("Settings.ini")));
}

void TEVAppTest::titleRule_data() {
    // Only Language 1 joins company and suffix with nothing between them; 0 and 2 use a space.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("separator");
    QTest::newRow("English") << 0 << " ";
    QTest::newRow("Chinese, language 1") << 1 << "";
    QTest::newRow("Chinese, language 2") << 2 << " ";
}

void TEVAppTest::titleRule() {
    QFETCH(int, language);
    QFETCH(QString, separator);
    // A minimal ini with only the company and the language, built here rather than from the
    // shipped file.
    const std::string ini =
        "[Setting]\nCompany=Acme Radio\nLanguage=" + std::to_string(language) + "\n";
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    const std::string suffix = s.settings->GetText(textid::kTitleSuffix);
    // Guards against an empty suffix, with which the title comparison could pass trivially.
    QVERIFY(!suffix.empty());
    const std::string expected = "Acme Radio" + separator.toStdString() + suffix;
    QCOMPARE(s.settings->m_strTitle, expected);
    // A document without a file is untitled, in the language of the program.
    const std::string untitled = s.settings->GetText(textid::kUntitled);
    QCOMPARE(untitled, language == 0 ? std::string("Untitled") : std::string("\u672A\u547D\u540D"));
    QCOMPARE(s.app->MainFrame()->windowTitle().toStdString(), untitled + " \u2013 " + expected);
    // Language 0 selects QLB_EN.lng; 1 and 2 both select QLB_CN.lng.
    QCOMPARE(s.settings->m_strLangPath, s.Path(language == 0 ? "QLB_EN.lng" : "QLB_CN.lng"));

    // A later new document is untitled as well.
    s.app->OnFileNew();
    QCOMPARE(s.app->MainFrame()->windowTitle().toStdString(), untitled + " \u2013 " + expected);
}

void TEVAppTest::messageBoxCaptionAndIcon_data() {
    // type is what the caller passes; shown is what the recorded box received after the icon rule.
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<unsigned>("shown");
    // Without an icon, an exclamation mark is added. An icon the caller asked for is left as it
    // is.
    QTest::newRow("OK gets the exclamation mark")
        << unsigned(messages::kOk) << unsigned(messages::kOk | messages::kIconExclamation);
    QTest::newRow("Yes/No/Cancel gets it too")
        << unsigned(messages::kYesNoCancel)
        << unsigned(messages::kYesNoCancel | messages::kIconExclamation);
    QTest::newRow("an icon asked for stays")
        << unsigned(messages::kYesNo | messages::kIconQuestion)
        << unsigned(messages::kYesNo | messages::kIconQuestion);
}

void TEVAppTest::messageBoxCaptionAndIcon() {
    QFETCH(unsigned, type);
    QFETCH(unsigned, shown);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // The queued answer is what the test hook returns for the first box. The returned value proves
    // the hook was used.
    s.answers = {messages::kAnswerNo};
    QCOMPARE(CTEVApp::DoMessageBox(QStringLiteral("Check the cable."), type),
             int(messages::kAnswerNo));
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text, QStringLiteral("Check the cable."));
    QCOMPARE(s.boxes[0].type, shown);
    // The caption is always the program title held in the settings.
    QCOMPARE(s.boxes[0].caption.toStdString(), s.settings->m_strTitle);
}

void TEVAppTest::coreMessagesReachTheMessageBox() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    s.answers = {messages::kAnswerYes};
    // messages::Show from the core library goes through the same hook, so its box is recorded like
    // any other.
    QCOMPARE(messages::Show("from the core", messages::kYesNo), int(messages::kAnswerYes));
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text, QStringLiteral("from the core"));
}

void TEVAppTest::settingsAreWrittenBackAtExit() {
    const std::string ini = GuiSession::ShippedIni();
    std::string iniPath;
    {
        GuiSession s(ini.c_str());
        iniPath = s.Path("Settings.ini");
        s.settings->m_nComPort = 7;
        s.settings->m_strModelName = "KV999";
        // ExitInstance alone must not write the settings; ComPort still reading 1 proves that.
        s.app->ExitInstance();
        QCOMPARE(Profile::GetInt(iniPath, "Setting", "ComPort", 0), 1); // not before the end
        // The order matters: the application goes first, then the settings object, whose end
        // writes the file back.
        s.app.reset();
        s.settings.reset(); // the end of the process for the settings object
        QCOMPARE(Profile::GetInt(iniPath, "Setting", "ComPort", 0), 7);
        QCOMPARE(Profile::GetString(iniPath, "Setting", "ModelName", "", 100),
                 std::string("KV999"));
        // FreqRange is written back too, with the session's range 2 that start-up showed as VHF +
        // UHF.
        QCOMPARE(Profile::GetInt(iniPath, "Setting", "FreqRange", -1), 2);
    }
}

void TEVAppTest::commandLineFileThatFailsEndsStartUp() {
    const std::string ini = GuiSession::ShippedIni();
    // The third argument is a file to open at start-up. A wrong header makes start-up fail with
    // one box.
    GuiSession s(ini.c_str(), true, QStringLiteral(TEV_TEST_DATA "/datafile-wrong-header.dat"));
    QVERIFY(!s.started);
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text.toStdString(), s.settings->GetMessage(textid::kMsgNotDataFile));
}

void TEVAppTest::commandLineFileThatFailsKeepsTheRange_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("short") << QStringLiteral(TEV_TEST_DATA "/datafile-short.dat");
    QTest::newRow("missing") << QStringLiteral(TEV_TEST_DATA "/no-such-file.dat");
}

void TEVAppTest::commandLineFileThatFailsKeepsTheRange() {
    QFETCH(QString, file);
    // The range is set to 1 so that a reset to another value after the failed open would show.
    const std::string ini = GuiSession::ShippedIniWith("FreqRange", "1");
    std::string iniPath;
    {
        // Both the short file and the missing file make start-up fail.
        GuiSession s(ini.c_str(), true, file);
        QVERIFY(!s.started);
        QCOMPARE(s.settings->m_nFreqRange, 1);
        iniPath = s.Path("Settings.ini");
        s.app.reset();
        s.settings.reset(); // the write-back at the end of the process
        // Even after the failed start, the write-back records the range from the ini, not a
        // changed one.
        QCOMPARE(Profile::GetInt(iniPath, "Setting", "FreqRange", -1), 1);
    }
}

// tev FILE: the file is open before the form first shows anything, so the
// VHF range keeps its limits and choosing it gives channel 1 a frequency.
void TEVAppTest::commandLineFileLeavesTheRangeTableWhole() {
    const std::string ini = GuiSession::ShippedIni();
    // false leaves the session unstarted, so the test calls InitInstance itself with the file's
    // path.
    GuiSession s(ini.c_str(), false);
    QCOMPARE(s.Cli("new -o " + testsupport::Quote(s.Path("d.dat")) + " --range 2").status, 0);
    QVERIFY(s.app->InitInstance(s.QPath("d.dat")));
    QVERIFY(s.boxes.isEmpty());
    // Entry 0 is the VHF range. Both of its limit pairs must still read 136 to 174.
    const FreqRangeEntry& vhf = s.settings->m_pRanges[0];
    QCOMPARE((QList<int>{vhf.lo1, vhf.hi1, vhf.lo2, vhf.hi2}), (QList<int>{136, 174, 136, 174}));

    // Choosing range 0 asks one question, which is answered Yes.
    s.answers = {messages::kAnswerYes};
    auto* range = s.app->View()->Item<QComboBox>(1554);
    range->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would.
    emit range->activated(0);
    QCOMPARE(s.boxes.size(), 1);
    // CommitEdits moves the form's values into the store before the store is read.
    s.app->View()->CommitEdits();
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    // Channel 1 and both VFOs must hold the same value after the range change.
    QCOMPARE(codec::Get32(store.channels[0]), 0x13600000u);
    QCOMPARE(codec::Get32(store.vfos[0]), 0x13600000u);
    QCOMPARE(codec::Get32(store.vfos[1]), 0x13600000u);
}

void TEVAppTest::exitWithEditsAsksToSave_data() {
    // Edited: the save question with Yes/No/Cancel, where No discards and closes. Unedited: the
    // exit confirmation, where Yes closes and No keeps the window.
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("edited, Cancel") << true << int(messages::kAnswerCancel) << false;
    QTest::newRow("edited, No: discard") << true << int(messages::kAnswerNo) << true;
    QTest::newRow("unedited, Yes") << false << int(messages::kAnswerYes) << true;
    QTest::newRow("unedited, No") << false << int(messages::kAnswerNo) << false;
}

void TEVAppTest::exitWithEditsAsksToSave() {
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // The frame must be shown so that close() runs its close handling.
    s.app->MainFrame()->show();
    if (edited) {
        // Writes channel 5 straight into the store. RefreshFromDocument then brings the form in
        // line with it.
        s.Change([](CRadioData& d) { codec::Put32(d.GetStore().channels[4], 0x14500000); });
        s.app->View()->RefreshFromDocument();
    }
    s.answers = {answer};
    // close() returns whether the window accepted closing, which depends on the queued answer.
    QCOMPARE(s.app->MainFrame()->close(), closes);
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text.toStdString(),
             s.settings->GetMessage(edited ? textid::kMsgSaveChanges : textid::kMsgConfirmExit));
    // Cancel only where it differs from No: with edits to save.
    QCOMPARE(s.boxes[0].type & messages::kButtonMask,
             unsigned(edited ? messages::kYesNoCancel : messages::kYesNo));
}

void TEVAppTest::readWithEditsAsksToSaveFirst() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    s.Change([](CRadioData& d) { codec::Put32(d.GetStore().channels[4], 0x14500000); });
    s.app->View()->RefreshFromDocument();
    // A full copy of the store, so the Cancel case can be compared byte for byte.
    const RadioStore before = s.app->GetRadioData()->GetStore();
    s.answers = {messages::kAnswerCancel};
    s.app->View()->OnDeviceRead(); // Cancel: no transfer dialog, nothing replaced
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text.toStdString(), s.settings->GetMessage(textid::kMsgSaveChanges));
    QVERIFY(std::memcmp(&before, &s.app->GetRadioData()->GetStore(), sizeof before) == 0);
}

void TEVAppTest::saveAsProposesModelAndDate_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("filter");
    // The filter names the current model and translates "data files".
    QTest::newRow("English") << 0 << QStringLiteral("KV240 data files (*.dat)");
    QTest::newRow("Chinese") << 1 << QStringLiteral("KV240 数据文件 (*.dat)");
}

// An untitled document is proposed as "<model>-<date>.dat"; the filter
// names the model's data files in the user's language.
void TEVAppTest::saveAsProposesModelAndDate() {
    QFETCH(int, language);
    QFETCH(QString, filter);
    const std::string ini = GuiSession::ShippedIniWith("Language", std::to_string(language));
    GuiSession s(ini.c_str());
    // Today's date in yyyy-MM-dd, the form ProposedFileName uses.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // With no file name queued, the dialog hook answers Cancel. proposedNames still records the
    // suggested name.
    QVERIFY(!s.app->OnFileSaveAs()); // the hook answers Cancel
    QCOMPARE(s.proposedNames,
             QStringList{QStringLiteral("KV240-") + today + QStringLiteral(".dat")});
    QCOMPARE(s.app->DataFileFilter(), filter);
    // Worked example: model KV240 and 5 January 2027 give "KV240-2027-01-05.dat".
    QCOMPARE(s.app->ProposedFileName(QDate(2027, 1, 5)), QStringLiteral("KV240-2027-01-05.dat"));
    // A model name with a folder separator still makes one file name.
    s.settings->m_strModelName = "KV/240";
    // The '/' in "KV/240" becomes '-', giving "KV-240-2027-01-05.dat".
    QCOMPARE(s.app->ProposedFileName(QDate(2027, 1, 5)), QStringLiteral("KV-240-2027-01-05.dat"));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(TEVAppTest)
#include "TEVAppTest.moc"
