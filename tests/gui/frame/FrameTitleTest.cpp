// The main window's title: "name.dat – title", a '*' after the name while the
// form holds unsaved edits, "Untitled" for a document without a file. Asking for
// the title never commits an editor nor changes the record store.
#include "FormDriver.h"

#include "core/settings/TextIds.h"
#include "gui/frame/CommandIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Id of the combo box that the option cases change.
constexpr int kSqla = 1474;

// Channel 2's receive cell typed into; commit leaves the editor.
bool TypeRx(GuiSession& s, const QString& typed, bool commit) {
    // Always channel 2; with commit false the typed text stays in the open editor.
    return formdriver::TypeRx(s, 2, typed, commit);
}

QString Title(const GuiSession& s, const QString& name) {
    // Expected caption: the name, a space, an en dash (U+2013), a space, then the settings' title,
    // e.g. "club.dat* – " followed by m_strTitle.
    return name + QStringLiteral(" \u2013 ") + QString::fromStdString(s.settings->m_strTitle);
}

// The name of a document without a file, as the language file gives it.
QString Untitled(const GuiSession& s, const QString& mark = QString()) {
    // mark follows the name directly, e.g. "*" for an unsaved document without a file.
    return QString::fromStdString(s.settings->GetText(textid::kUntitled)) + mark;
}

// Forces a refresh before reading, so the tests that use it do not wait on the frame's timer;
// timerMarksAnEditWithoutBeingAsked checks that path on its own.
QString Caption(GuiSession& s) {
    s.app->MainFrame()->UpdateFrameTitle();
    return s.app->MainFrame()->windowTitle();
}

} // namespace

class FrameTitleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void followsTheEditsOfTheOpenFile_data();
    void followsTheEditsOfTheOpenFile();
    void saveAndNewClearTheMark();
    void openEditorStaysOpenWhileTheTitleIsAsked();
    void timerMarksAnEditWithoutBeingAsked();

private:
    QTemporaryDir m_config;
};

void FrameTitleTest::followsTheEditsOfTheOpenFile_data() {
    // edit picks the change made after opening; marked says whether a '*' must follow the name.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("marked");
    QTest::newRow("untouched") << "none" << false;
    QTest::newRow("grid edit") << "grid" << true;
    QTest::newRow("option changed") << "option" << true;
    // Changing the option and then restoring it must leave no mark: the test asks for the title to
    // follow the content, not whether any change happened.
    QTest::newRow("option changed and back") << "option back" << false;
}

void FrameTitleTest::followsTheEditsOfTheOpenFile() {
    QFETCH(QString, edit);
    QFETCH(bool, marked);
    GuiSession s(GuiSession::ShippedIni().c_str());
    // The file is created first and then opened by path, so the title carries a real file name.
    QVERIFY(formdriver::MakeFile(s, "club.dat", 0));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("club.dat")));
    QVERIFY(formdriver::Activate(s));
    QCOMPARE(Caption(s), Title(s, QStringLiteral("club.dat")));

    auto* sqla = formdriver::Control<QComboBox>(s, kSqla);
    // Saved before any edit so "option back" can restore it; the +3 below needs at least
    // sqlaIndex+4 entries in the combo box.
    const int sqlaIndex = sqla->currentIndex();
    if (edit == "grid")
        QVERIFY(TypeRx(s, QStringLiteral("145"), true));
    // Both option cases start here, so "option back" first changes the value and then the next
    // step puts it back.
    if (edit.startsWith("option"))
        formdriver::Choose(sqla, sqlaIndex + 3);
    if (edit == "option back")
        formdriver::Choose(sqla, sqlaIndex);
    QCOMPARE(Caption(s),
             Title(s, marked ? QStringLiteral("club.dat*") : QStringLiteral("club.dat")));
    // No message box may be recorded while the title is asked for.
    QVERIFY(s.boxes.isEmpty());
}

void FrameTitleTest::saveAndNewClearTheMark() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    QVERIFY(formdriver::MakeFile(s, "club.dat", 0));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("club.dat")));
    QVERIFY(formdriver::Activate(s));
    QVERIFY(TypeRx(s, QStringLiteral("145"), true));
    QCOMPARE(Caption(s), Title(s, QStringLiteral("club.dat*")));

    // File > Save through the frame, as the menu runs it: the title follows.
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileSave));
    QCOMPARE(s.app->MainFrame()->windowTitle(), Title(s, QStringLiteral("club.dat")));

    // The document was just saved, so New has nothing to ask about; the empty box list below
    // confirms that no box was shown.
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileNew));
    QCOMPARE(s.app->MainFrame()->windowTitle(), Title(s, Untitled(s)));
    QVERIFY(s.boxes.isEmpty());
}

void FrameTitleTest::openEditorStaysOpenWhileTheTitleIsAsked() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    // No file is opened, so the title uses the untitled name.
    QVERIFY(formdriver::Activate(s));
    // Snapshot of the records before typing; comparing it at the end shows that asking for the
    // title committed nothing.
    const formdriver::Image before = formdriver::Packed(s);
    QVERIFY(TypeRx(s, QStringLiteral("145"), false));
    QLineEdit* editor = s.app->View()->ChannelGrid()->FrequencyEditor();
    // No '*' is expected, because the typed text is still uncommitted in the editor.
    QCOMPARE(Caption(s), Title(s, Untitled(s)));
    QVERIFY(!editor->isHidden());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), QStringLiteral("145"));
    QCOMPARE(formdriver::Packed(s), before);
}

void FrameTitleTest::timerMarksAnEditWithoutBeingAsked() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    QVERIFY(formdriver::Activate(s));
    QVERIFY(TypeRx(s, QStringLiteral("145"), true));
    // Caption is never called here, so only the frame's periodic refresh can add the '*'; the
    // macro keeps processing events and polls for up to ten refresh periods.
    QTRY_COMPARE_WITH_TIMEOUT(s.app->MainFrame()->windowTitle(),
                              Title(s, Untitled(s, QStringLiteral("*"))),
                              10 * CMainFrame::kTitleRefreshMs);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(FrameTitleTest)
#include "FrameTitleTest.moc"
