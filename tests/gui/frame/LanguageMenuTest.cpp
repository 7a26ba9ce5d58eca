// View > Language: English and Chinese at once, as the start-up labels the
// program, the choice kept in Settings.ini, and the document untouched.
#include "FormDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/document/EditTexts.h"
#include "core/settings/TextIds.h"
#include "gui/frame/CommandIds.h"
#include "gui/view/VfoGroup.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace formdriver;

namespace {

// The texts of a language file, for comparing what the program shows.
struct LanguageTexts {
    explicit LanguageTexts(int language)
        : dir(GuiSession::ShippedIniWith("Language", std::to_string(language)).c_str()),
          settings(dir.ExePath()) {
        // Keeps this comparison copy from writing its settings back at exit, so only the session
        // under test decides what Settings.ini holds.
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
    }
    // Language files store a tab as the two characters backslash and t; turning them into a real
    // tab lets an entry such as an Open text with its shortcut compare equal to the menu text,
    // where a tab separates label and key.
    QString Text(int number) const {
        QString text = QString::fromStdString(settings.GetText(number));
        text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        return text;
    }
    // dir is declared before settings on purpose: members are built in declaration order, and
    // settings is constructed from dir.ExePath().
    testsupport::ProgramDir dir;
    CSettings settings;
};

// Returns the frame's action for a command id, or null when the frame has none; callers check for
// null where the entry may be absent.
QAction* Entry(GuiSession& s, int id) {
    return s.app->MainFrame()->MenuAction(id);
}

// What the user sees of the form: a label, a list item and a grid header.
struct FormTexts {
    QString freqRange;
    QString firstPowerItem;
    QString rxHeader;
    QString offTone;
};

// Samples four kinds of widget in one call, so a single comparison shows whether the label, the
// combo box, the grid header and the grid cells all followed a language switch.
FormTexts ShownForm(GuiSession& s) {
    FormTexts t;
    t.freqRange = Control<QLabel>(s, 1553)->text();
    t.firstPowerItem = Control<QComboBox>(s, 1827)->itemText(0);
    QTableWidget* grid = s.app->View()->Grid();
    t.rxHeader = grid->horizontalHeaderItem(CChannelGrid::kColRx)->text();
    // Row 1, column 3 of the channel grid is the cell the test expects to read as the no-tone text
    // for the channel set up without tones.
    t.offTone = s.app->View()->ChannelGrid()->Grid()->TextMatrix(1, 3);
    return t;
}

} // namespace

class LanguageMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Recent files go to the temporary directory held in m_config, which lives as long as the test
    // object, so these tests neither read nor change the user's list.
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void switchesAtOnceAndIsKept();
    void theEntriesSayWhichLanguageIsInUse();

private:
    QTemporaryDir m_config;
};

void LanguageMenuTest::switchesAtOnceAndIsKept() {
    // Starts in English (Language=0), so triggering the Chinese entry is a real switch.
    GuiSession s(GuiSession::ShippedIniWith("Language", "0").c_str());
    // Channel 51 programmed without tones, shown in the second bank.
    s.Change([](CRadioData& d) {
        // Index 50 is channel 51 because the channels array is zero-based; the grid's first column
        // later reads 51.
        codec::Put32(d.GetStore().channels[50] + memmap::kRecRx, 0x43312500);
        codec::Put32(d.GetStore().channels[50] + memmap::kRecTx, 0x43312500);
        codec::Put16(d.GetStore().channels[50] + memmap::kRecRxTone, 0xFFFF);
    });
    // Clears the modified flag after the change, so the later IsModified check shows that
    // switching language left nothing dirty; the undo entry from Change stays behind.
    s.MakeClean();
    QVERIFY(Activate(s));
    // Showing VFO B before the switch lets the test prove that rebuilding the texts does not reset
    // which bank is on screen.
    Click(s, CVfoGroup::kIdVfoB);
    // Byte image of the document, compared after each switch to prove no field was rewritten.
    const Image before = Packed(s);
    // Expected texts come from separate program directories, one per language, read independently
    // of the session under test.
    const LanguageTexts english(0);
    const LanguageTexts chinese(1);
    CMainFrame* frame = s.app->MainFrame();
    QCOMPARE(frame->TopMenu(0)->title(), english.Text(textid::kMenuTitleBase));
    QCOMPARE(ShownForm(s).offTone, english.Text(textid::kToneNone));

    QAction* toChinese = Entry(s, commandid::kViewLanguageChinese);
    QVERIFY(toChinese && toChinese->isEnabled());
    toChinese->trigger();
    // The setting changes at the moment of the switch, not at the next start.
    QCOMPARE(s.settings->m_nLanguage, 1);
    // Menus, the Edit menu's own entries and the form, as at start-up.
    QCOMPARE(frame->TopMenu(0)->title(), chinese.Text(textid::kMenuTitleBase));
    // Top menu titles are numbered consecutively from kMenuTitleBase, so the third menu's title is
    // base plus 2.
    QCOMPARE(frame->TopMenu(2)->title(), chinese.Text(textid::kMenuTitleBase + 2));
    // The Edit menu takes its title from edittext rather than textid, so it is checked on its own.
    QCOMPARE(frame->EditMenu()->title(), chinese.Text(edittext::kMenuTitle));
    QCOMPARE(Entry(s, commandid::kFileOpen)->text(), chinese.Text(commandid::kFileOpen));
    QCOMPARE(Entry(s, commandid::kEditSetField)->text(), chinese.Text(commandid::kEditSetField));
    QCOMPARE(frame->LanguageMenu()->title(), chinese.Text(textid::kMenuLanguage));
    const FormTexts shown = ShownForm(s);
    QCOMPARE(shown.freqRange, chinese.Text(1553));
    // Combo items are built with ValueToText for the list, not GetText, so the expected text is
    // made the same way.
    QCOMPARE(shown.firstPowerItem,
             QString::fromStdString(chinese.settings.ValueToText(textid::kListVfoPower, 0)));
    QCOMPARE(shown.rxHeader, chinese.Text(textid::kColRxFreq));
    QCOMPARE(shown.offTone, chinese.Text(textid::kToneNone));
    QCOMPARE(frame->MessagePane()->text(), chinese.Text(textid::kStatusReady));
    QVERIFY(frame->windowTitle().endsWith(QString::fromStdString(s.settings->m_strTitle)));
    // The bank on screen stays; the document is as it was.
    QVERIFY(!s.app->View()->IsVfoAShown());
    QCOMPARE(s.app->View()->ChannelGrid()->Grid()->TextMatrix(1, 0), QStringLiteral("51"));
    QVERIFY(Packed(s) == before);
    QVERIFY(!s.app->Document()->IsModified());
    // The undo text is still the one left by Change: the switch added no undo step.
    QCOMPARE(s.app->Radio()->History().UndoDescription(), std::string("test"));

    // Kept: Settings.ini gets the language when the program ends.
    QVERIFY(s.settings->WriteBack());
    const std::string ini = testsupport::ReadText(s.Path("Settings.ini"));
    // Both checks together show the Language line was replaced rather than a second one added.
    QVERIFY(ini.find("Language=1") != std::string::npos);
    QVERIFY(ini.find("Language=0") == std::string::npos);

    // Switching back must restore English everywhere and still leave the document bytes as they
    // were.
    Entry(s, commandid::kViewLanguageEnglish)->trigger();
    QCOMPARE(s.settings->m_nLanguage, 0);
    QCOMPARE(frame->TopMenu(0)->title(), english.Text(textid::kMenuTitleBase));
    QCOMPARE(ShownForm(s).freqRange, english.Text(1553));
    QCOMPARE(ShownForm(s).offTone, english.Text(textid::kToneNone));
    QVERIFY(Packed(s) == before);
}

void LanguageMenuTest::theEntriesSayWhichLanguageIsInUse() {
    // Starting in Chinese shows that the check marks follow the ini at start-up, not only a menu
    // click.
    GuiSession s(GuiSession::ShippedIniWith("Language", "1").c_str());
    QAction* english = Entry(s, commandid::kViewLanguageEnglish);
    QAction* chinese = Entry(s, commandid::kViewLanguageChinese);
    QVERIFY(english && chinese);
    // The two entries are exclusive: exactly one is checked.
    QVERIFY(chinese->isChecked() && !english->isChecked());
    // Each language is named in its own words, whatever the language in use.
    QCOMPARE(english->text(), QStringLiteral("English"));
    QCOMPARE(chinese->text(), QStringLiteral("中文"));
    QVERIFY(s.app->MainFrame()->LanguageMenu()->menuAction()->isVisible());
    english->trigger();
    // Triggering an entry moves the check to it and clears the other.
    QVERIFY(english->isChecked() && !chinese->isChecked());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(LanguageMenuTest)
#include "LanguageMenuTest.moc"
