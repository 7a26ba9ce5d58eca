// The user manual, the help window and context help: every context the
// program can pass reaches an existing page and anchor in both languages, the
// manual's links all lead somewhere, and F1, Shift+F1, Help > Index and the
// port dialog's Help button open the right topics.
#include "FormDriver.h"
#include "GuiSession.h"

#include "core/settings/DialogTemplate.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/dialogs/ComPortDialog.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/HelpContexts.h"
#include "gui/frame/HelpWindow.h"
#include "gui/frame/MainFrame.h"
#include "gui/view/TEVView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

// The manual in the source tree, one sub-folder per language; initTestCase points TEV_HELP_DIR at
// it.
const QString kManual = QStringLiteral(TEV_SOURCE_DIR "/help");
// Folder names under the manual; every topic is checked in each.
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("zh")};

QString ReadFile(const QString& path) {
    QFile file(path);
    // An unopenable file reads as an empty string, and callers treat empty as missing; an existing
    // empty file reads the same way.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The element ids of a page.
QSet<QString> AnchorsOf(const QString& html) {
    // Captures the double-quoted value of id= or name=; \b keeps e.g. grid="x" from matching, and
    // single-quoted values are not matched. Static, so it is compiled once.
    static const QRegularExpression id(QStringLiteral("\\b(?:id|name)=\"([^\"]+)\""));
    QSet<QString> anchors;
    for (QRegularExpressionMatchIterator it = id.globalMatch(html); it.hasNext();)
        anchors.insert(it.next().captured(1));
    return anchors;
}

// COM1 to COM16 with no device behind them: the dialog probes nothing.
std::vector<ComPorts::Entry> NoPorts() {
    // kPortCount default entries, numbered 1 to kPortCount at index n-1.
    std::vector<ComPorts::Entry> ports(ComPortDialog::kPortCount);
    for (int n = 1; n <= ComPortDialog::kPortCount; ++n)
        ports[n - 1].number = n;
    return ports;
}

// Every shipped dialog template; the names of those that do not parse go to
// unparsed, so a broken template fails the test instead of dropping out.
QList<CDialogTemplate> Templates(QStringList& unparsed) {
    QList<CDialogTemplate> templates;
    const QDir dir(QStringLiteral(TEV_SOURCE_DIR "/res/templates"));
    // Only *.dlg files count; each template is read whole and parsed.
    for (const QString& name : dir.entryList({QStringLiteral("*.dlg")}, QDir::Files)) {
        CDialogTemplate tpl;
        if (tpl.Parse(ReadFile(dir.filePath(name)).toStdString()))
            templates.append(tpl);
        else
            unparsed.append(name);
    }
    return templates;
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTemplateAndFormControlHasATopic();
    void everyMenuEntryAndToolButtonHasATopic();
    void everyTopicExistsInBothLanguages();
    void manualHasNoBrokenLinks_data();
    void manualHasNoBrokenLinks();
    void bothLanguagesHaveTheSamePages();
    void manualIsFoundInTheDocumentedOrder();
    void missingManualNamesTheFoldersLookedIn();
    void unknownContextOpensTheContents();
    void helpIndexOpensTheContents();
    void f1OpensTheTopicOfTheFocusedControl_data();
    void f1OpensTheTopicOfTheFocusedControl();
    void f1InTheGridOpensTheColumnsTopic();
    void shiftF1ThenClickNamesTheControl();
    void portDialogHelpButtonOpensItsTopic();
    void f1InsideADialogOpensItsTopic();
    void helpOverAModalDialogStaysUsableAndOutlivesIt();
    void chineseSettingOpensTheChineseManual();
    void searchListsThePagesWithEveryWord();
    void searchTabPutsTheKeyboardInItsField();
    void helpOpensBesideTheMainWindow();

private:
    QTemporaryDir m_config;
};

void HelpWindowTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
    QVERIFY(QFileInfo(kManual + QStringLiteral("/en/index.html")).isFile());
    qputenv("TEV_HELP_DIR", kManual.toUtf8());
}

void HelpWindowTest::everyTemplateAndFormControlHasATopic() {
    QStringList unparsed;
    const QList<CDialogTemplate> templates = Templates(unparsed);
    QVERIFY2(unparsed.isEmpty(), qPrintable(unparsed.join(QStringLiteral(", "))));
    // A lower bound, so an empty or misplaced folder cannot pass with no templates checked.
    QVERIFY(templates.size() >= 10);
    for (const CDialogTemplate& tpl : templates) {
        QVERIFY2(helpcontexts::Find(tpl.m_nId),
                 qPrintable(QStringLiteral("template %1 has no topic").arg(tpl.m_nId)));
        for (const DialogControl& c : tpl.m_controls) {
            // Controls with a negative id are not asked to have a topic.
            if (c.id < 0)
                continue;
            // Every control of the form has a topic of its own; a dialog's
            // controls may fall back to their dialog's.
            const HelpTopic* topic = tpl.m_nId == 101 ? helpcontexts::Find(c.id)
                                                      : helpcontexts::Resolve(c.id, tpl.m_nId);
            QVERIFY2(topic, qPrintable(QStringLiteral("control %1 of template %2 has no topic")
                                           .arg(c.id)
                                           .arg(tpl.m_nId)));
        }
    }
    // The grid's columns and in-place editors are contexts too.
    for (int column : textid::kGridColumns)
        QVERIFY2(helpcontexts::Find(column), qPrintable(QString::number(column)));
    for (int editor : {1706, 1701, 1050})
        QVERIFY(helpcontexts::Find(editor));
}

// F1 on an open menu asks for the command under the mouse: each entry of
// every menu and each toolbar button needs a topic of its own.
void HelpWindowTest::everyMenuEntryAndToolButtonHasATopic() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    QList<QAction*> actions;
    // One level: the entries of each top-level menu are collected; a submenu contributes only the
    // action that opens it.
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu())
            actions += top->menu()->actions();
    const QList<QToolBar*> bars = frame->findChildren<QToolBar*>();
    QVERIFY(!bars.isEmpty());
    for (QToolBar* bar : bars)
        actions += bar->actions();
    int commands = 0;
    for (QAction* action : actions) {
        // The action's data holds the command id; toInt gives 0 when there is none, so such
        // actions are skipped along with separators.
        const int id = action->data().toInt();
        if (action->isSeparator() || id <= 0)
            continue;
        ++commands;
        // The recent-file entries share the topic of the first one.
        const int context = id > commandid::kFileRecentFirst &&
                                    id < commandid::kFileRecentFirst + commandid::kFileRecentCount
                                ? commandid::kFileRecentFirst
                                : id;
        QVERIFY2(
            helpcontexts::Find(context),
            qPrintable(QStringLiteral("command %1 (%2) has no topic").arg(id).arg(action->text())));
    }
    // A lower bound, so a menu bar that failed to build cannot pass with nothing checked.
    QVERIFY(commands >= 25);
}

void HelpWindowTest::everyTopicExistsInBothLanguages() {
    std::size_t count = 0;
    // Table returns the start of the topic array and writes its length into count.
    const HelpTopic* table = helpcontexts::Table(count);
    QVERIFY(count > 100);
    QSet<int> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const HelpTopic& topic = table[i];
        // A context listed twice would make the lookup ambiguous, so each may appear once.
        QVERIFY2(!seen.contains(topic.context),
                 qPrintable(QStringLiteral("context %1 twice").arg(topic.context)));
        seen.insert(topic.context);
        for (const QString& language : kLanguages) {
            const QString path = kManual + QLatin1Char('/') + language + QLatin1Char('/') +
                                 QLatin1String(topic.page);
            const QString html = ReadFile(path);
            QVERIFY2(!html.isEmpty(), qPrintable(path));
            // An empty anchor names the whole page, so only a non-empty one must exist among the
            // page's ids.
            if (*topic.anchor)
                QVERIFY2(AnchorsOf(html).contains(QLatin1String(topic.anchor)),
                         qPrintable(path + QLatin1Char('#') + QLatin1String(topic.anchor)));
        }
    }
}

void HelpWindowTest::manualHasNoBrokenLinks_data() {
    QTest::addColumn<QString>("page");
    for (const QString& language : kLanguages) {
        const QDir dir(kManual + QLatin1Char('/') + language);
        for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files))
            QTest::newRow(qPrintable(language + QLatin1Char('/') + name)) << dir.filePath(name);
    }
}

void HelpWindowTest::manualHasNoBrokenLinks() {
    QFETCH(QString, page);
    const QString html = ReadFile(page);
    QVERIFY(html.contains(QStringLiteral("<title>")));
    const QSet<QString> ownAnchors = AnchorsOf(html);
    // Group 2 is the double-quoted target of href or src; an empty target also matches.
    static const QRegularExpression ref(QStringLiteral("\\b(href|src)=\"([^\"]*)\""));
    int links = 0;
    for (QRegularExpressionMatchIterator it = ref.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(2);
        ++links;
        QVERIFY2(!target.contains(QStringLiteral("://")) && !target.startsWith(QLatin1Char('/')),
                 qPrintable(page + QStringLiteral(": outside link ") + target));
        // Split at the first '#': "#sql" gives no file and anchor "sql", so it resolves to the
        // page itself; "options.html#sql" resolves to a sibling file.
        const int hash = target.indexOf(QLatin1Char('#'));
        const QString file = hash < 0 ? target : target.left(hash);
        const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
        const QString path = file.isEmpty() ? page : QFileInfo(page).dir().filePath(file);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(page + QStringLiteral(": ") + target));
        if (!anchor.isEmpty()) {
            // Links within the page reuse its own anchors; others read the target file.
            const QSet<QString> anchors = file.isEmpty() ? ownAnchors : AnchorsOf(ReadFile(path));
            QVERIFY2(anchors.contains(anchor), qPrintable(page + QStringLiteral(": ") + target));
        }
    }
    QVERIFY(links > 0); // at least the style sheet
}

void HelpWindowTest::bothLanguagesHaveTheSamePages() {
    const QStringList english =
        QDir(kManual + QStringLiteral("/en")).entryList({QStringLiteral("*.html")}, QDir::Files);
    const QStringList chinese =
        QDir(kManual + QStringLiteral("/zh")).entryList({QStringLiteral("*.html")}, QDir::Files);
    // QDir sorts by name by default, so both lists come in the same order.
    QCOMPARE(chinese, english);
    // The same anchors on each page, so a topic exists in both or in neither.
    for (const QString& name : english)
        QCOMPARE(AnchorsOf(ReadFile(kManual + QStringLiteral("/zh/") + name)),
                 AnchorsOf(ReadFile(kManual + QStringLiteral("/en/") + name)));
}

void HelpWindowTest::manualIsFoundInTheDocumentedOrder() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // A fake executable folder under a temporary root: beside is bin/help, installed is
    // share/tev/help under the same root, and fromEnv stands for TEV_HELP_DIR.
    const QString exeDir = root.filePath(QStringLiteral("bin"));
    const QString beside = exeDir + QStringLiteral("/help");
    const QString installed = root.filePath(QStringLiteral("share/tev/help"));
    const QString fromEnv = root.filePath(QStringLiteral("env/help"));
    // A folder counts as a manual once it holds en/index.html; this writes a minimal one.
    auto makeManual = [](const QString& dir) {
        QDir().mkpath(dir + QStringLiteral("/en"));
        QFile index(dir + QStringLiteral("/en/index.html"));
        return index.open(QIODevice::WriteOnly) && index.write("<html></html>") > 0;
    };

    qputenv("TEV_HELP_DIR", fromEnv.toUtf8());
    // Search order: the environment folder, the folder beside the executable, then the installed
    // one.
    QCOMPARE(CHelpWindow::SearchPaths(exeDir), QStringList({fromEnv, beside, installed}));
    QCOMPARE(CHelpWindow::FindManual(exeDir), QString()); // none holds a manual yet
    // Manuals are added from lowest priority up, so each step shows that the newly added, higher
    // folder wins over those already there.
    QVERIFY(makeManual(installed));
    QCOMPARE(CHelpWindow::FindManual(exeDir), installed);
    QVERIFY(makeManual(beside));
    QCOMPARE(CHelpWindow::FindManual(exeDir), beside);
    QVERIFY(makeManual(fromEnv));
    QCOMPARE(CHelpWindow::FindManual(exeDir), fromEnv);
    // A folder without the manual's index does not count.
    QDir().mkpath(root.filePath(QStringLiteral("empty")));
    // The environment folder exists but lacks the index, so FindManual skips it and falls to the
    // next in order.
    qputenv("TEV_HELP_DIR", root.filePath(QStringLiteral("empty")).toUtf8());
    QCOMPARE(CHelpWindow::FindManual(exeDir), beside);
    qunsetenv("TEV_HELP_DIR");
    QCOMPARE(CHelpWindow::SearchPaths(exeDir), QStringList({beside, installed}));
    // Restore what initTestCase set; the later tests read the source manual.
    qputenv("TEV_HELP_DIR", kManual.toUtf8());
}

void HelpWindowTest::missingManualNamesTheFoldersLookedIn() {
    QTemporaryDir empty;
    // The empty folder has no index, so context 150 cannot be shown.
    qputenv("TEV_HELP_DIR", empty.path().toUtf8());
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    const bool shown = CHelpWindow::ShowHelp(150);
    // Taken while TEV_HELP_DIR still names the empty folder, so the list includes it; the variable
    // is restored before any check, so a failing check cannot leave it pointing at a deleted
    // folder.
    const QStringList looked = CHelpWindow::SearchPaths(QCoreApplication::applicationDirPath());
    qputenv("TEV_HELP_DIR", kManual.toUtf8());
    QVERIFY(!shown);
    QCOMPARE(s.boxes.size(), 1);
    const QString text = s.boxes[0].text;
    // The box text starts with message 4700 and goes on to name the folders; the next line keeps
    // an empty message from making startsWith trivially true.
    QVERIFY(text.startsWith(QString::fromStdString(s.settings->GetMessage(4700))));
    QVERIFY(!s.settings->GetMessage(4700).empty());
    QCOMPARE(looked.size(), 3);
    for (const QString& path : looked)
        QVERIFY2(text.contains(path), qPrintable(path));
    QVERIFY(text.contains(empty.path()));
}

void HelpWindowTest::unknownContextOpensTheContents() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // 424242 is in no table entry, yet ShowHelp still succeeds and falls back to the contents
    // page.
    QVERIFY(CHelpWindow::ShowHelp(424242));
    CHelpWindow* help = CHelpWindow::Instance();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->CurrentPage(), QStringLiteral("index.html"));
    QVERIFY(s.boxes.isEmpty());
}

void HelpWindowTest::helpIndexOpensTheContents() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // Another page first, so reaching index.html below has to come from the menu entry.
    QVERIFY(CHelpWindow::ShowHelp(150)); // somewhere else first
    QAction* index = s.app->MainFrame()->MenuAction(commandid::kHelpIndex);
    QVERIFY(index && index->isEnabled());
    // trigger does nothing on a disabled action, hence the check above.
    index->trigger();
    CHelpWindow* help = CHelpWindow::Instance();
    QCOMPARE(help->CurrentPage(), QStringLiteral("index.html"));
    QVERIFY(help->ContentsList()->count() >= 15);
    // The contents list opens its pages.
    QListWidget* contents = help->ContentsList();
    for (int row = 0; row < contents->count(); ++row) {
        QListWidgetItem* item = contents->item(row);
        // Emitting the signal stands in for a mouse click; each item carries its page file name
        // under Qt::UserRole.
        emit contents->itemClicked(item);
        QCOMPARE(help->CurrentPage(), item->data(Qt::UserRole).toString());
        QVERIFY(!help->Browser()->toPlainText().isEmpty());
    }
}

void HelpWindowTest::f1OpensTheTopicOfTheFocusedControl_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("anchor");
    // Each row: the form control's id, then the page and anchor F1 must open.
    QTest::newRow("SQLA") << 1474 << "options.html"
                          << "sql";
    QTest::newRow("VFO RX FREQ") << 1831 << "vfo.html"
                                 << "rx-freq";
    QTest::newRow("band limit") << 1563 << "range.html"
                                << "band-limits";
    QTest::newRow("SCAN MODE") << 1340 << "options.html"
                               << "scan-mode";
}

void HelpWindowTest::f1OpensTheTopicOfTheFocusedControl() {
    QFETCH(int, control);
    QFETCH(QString, page);
    QFETCH(QString, anchor);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(formdriver::Activate(s));
    QWidget* widget = formdriver::Control<QWidget>(s, control);
    QVERIFY(widget);
    widget->setFocus();
    // Focus may arrive only after pending events, so this waits for it.
    QTRY_VERIFY(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_F1);
    CHelpWindow* help = CHelpWindow::Instance();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->CurrentPage(), page);
    QCOMPARE(help->CurrentAnchor(), anchor);
    QVERIFY(s.boxes.isEmpty());
}

void HelpWindowTest::f1InTheGridOpensTheColumnsTopic() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(formdriver::Activate(s));
    auto* grid = formdriver::Control<QTableWidget>(s, 1703);
    QVERIFY(grid);
    struct Case {
        int column;
        const char* anchor;
    };
    // Row 2 is fixed; each column must open its own anchor on channels.html.
    for (const Case& c :
         {Case{1, "rx-freq"}, Case{3, "tones"}, Case{5, "flags"}, Case{11, "name"}}) {
        grid->setFocus();
        grid->setCurrentCell(2, c.column);
        QTest::keyClick(grid, Qt::Key_F1);
        CHelpWindow* help = CHelpWindow::Instance();
        QVERIFY(help);
        QCOMPARE(help->CurrentPage(), QStringLiteral("channels.html"));
        QCOMPARE(help->CurrentAnchor(), QLatin1String(c.anchor));
        // The help window took the activation, so the form is activated again before the next key.
        formdriver::Activate(s);
    }
}

void HelpWindowTest::shiftF1ThenClickNamesTheControl() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(formdriver::Activate(s));
    QWidget* frame = s.app->MainFrame();
    // Shift+F1 on the frame enters context-help mode, which the next click or Escape ends.
    QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(CHelpWindow::InContextHelpMode());
    // Escape leaves the mode without help.
    QTest::keyClick(frame, Qt::Key_Escape);
    QVERIFY(!CHelpWindow::InContextHelpMode());

    QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(CHelpWindow::InContextHelpMode());
    auto* check = formdriver::Control<QWidget>(s, 1466); // BATT SAVE
    QVERIFY(check);
    const auto* checkBox = qobject_cast<QAbstractButton*>(check);
    const bool before = checkBox->isChecked();
    // A click near the control's left edge, halfway down; the unchanged check state checked at the
    // end shows the click was taken as a help request.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    QVERIFY(!CHelpWindow::InContextHelpMode());
    CHelpWindow* help = CHelpWindow::Instance();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->CurrentPage(), QStringLiteral("options.html"));
    QCOMPARE(help->CurrentAnchor(), QStringLiteral("batt-save"));
    // The click asked for help; it did not reach the check box.
    QCOMPARE(checkBox->isChecked(), before);
}

void HelpWindowTest::portDialogHelpButtonOpensItsTopic() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // The contents page first, so connect.html below is a change.
    QVERIFY(CHelpWindow::ShowHelp(commandid::kHelpIndex));
    // Built without parent and never shown: only the Help button's callback is exercised.
    ComPortDialog dialog(1, NoPorts(), *s.settings);
    dialog.SetHelp([] { CHelpWindow::ShowHelp(ComPortDialog::kTemplateId); });
    auto* button = CDialogBuilder::Item<QPushButton>(&dialog, 9);
    QVERIFY(button && button->isEnabled());
    button->click();
    CHelpWindow* help = CHelpWindow::Instance();
    QCOMPARE(help->CurrentPage(), QStringLiteral("connect.html"));
    QCOMPARE(help->CurrentAnchor(), QStringLiteral("port-dialog"));
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("Communication Port")));
    // The contents list marks the page shown.
    QListWidgetItem* current = help->ContentsList()->currentItem();
    QVERIFY(current);
    QCOMPARE(current->data(Qt::UserRole).toString(), QStringLiteral("connect.html"));
}

void HelpWindowTest::f1InsideADialogOpensItsTopic() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(formdriver::Activate(s));
    QVERIFY(CHelpWindow::ShowHelp(commandid::kHelpIndex));
    QString page;
    QString anchor;
    // The dialog as the program runs it: modal, over the main window, whose
    // own F1 must not take the key.
    ComPortDialog dialog(1, NoPorts(), *s.settings, s.app->MainFrame());
    // exec blocks until the dialog closes, so the key is sent from a zero-delay timer run inside
    // its event loop; reject always runs so exec returns, and a missing button leaves page empty
    // so the checks fail.
    QTimer::singleShot(0, &dialog, [&] {
        // A port button has no topic of its own: its dialog's opens.
        QWidget* button = CDialogBuilder::Find(&dialog, 1021);
        if (button) {
            // The dialog must be the active window for F1 to reach it and not the main window.
            QApplication::setActiveWindow(&dialog);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_F1);
            page = CHelpWindow::Instance()->CurrentPage();
            anchor = CHelpWindow::Instance()->CurrentAnchor();
        }
        dialog.reject();
    });
    dialog.exec();
    QCOMPARE(page, QStringLiteral("connect.html"));
    QCOMPARE(anchor, QStringLiteral("port-dialog"));
}

void HelpWindowTest::helpOverAModalDialogStaysUsableAndOutlivesIt() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    bool blocked = true;
    bool shownOverDialog = false;
    {
        ComPortDialog dialog(1, NoPorts(), *s.settings, s.app->MainFrame());
        dialog.SetHelp([] { CHelpWindow::ShowHelp(ComPortDialog::kTemplateId); });
        QTimer::singleShot(0, &dialog, [&] {
            CDialogBuilder::Item<QPushButton>(&dialog, 9)->click();
            CHelpWindow* help = CHelpWindow::Instance();
            shownOverDialog = help && help->isVisible();
            // A window of the modal dialog's own is not blocked by it (a
            // window of the program's would be until the dialog closes).
            blocked = !help || help->parentWidget() != &dialog || !help->isWindow();
            dialog.reject();
        });
        dialog.exec();
    }
    QVERIFY(shownOverDialog);
    QVERIFY(!blocked);
    // The dialog is gone; the help window is still there, on its own.
    CHelpWindow* help = CHelpWindow::Instance();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // After the dialog is destroyed the help window has no parent, so it was not deleted along
    // with it.
    QCOMPARE(help->parentWidget(), nullptr);
    QCOMPARE(help->CurrentPage(), QStringLiteral("connect.html"));
}

void HelpWindowTest::chineseSettingOpensTheChineseManual() {
    // Language 1 selects the zh folder of the manual.
    const std::string ini = GuiSession::ShippedIniWith("Language", "1");
    GuiSession s(ini.c_str());
    QVERIFY(CHelpWindow::ShowHelp(150));
    CHelpWindow* help = CHelpWindow::Instance();
    QVERIFY(help->LanguageDir().endsWith(QStringLiteral("/zh")));
    QCOMPARE(help->CurrentPage(), QStringLiteral("connect.html"));
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("串口")));
    // The window title must end with the language file's text 4701.
    QCOMPARE(help->windowTitle().endsWith(QString::fromStdString(s.settings->GetText(4701))), true);
}

void HelpWindowTest::searchListsThePagesWithEveryWord() {
    struct Case {
        const char* language;
        const char* words;
        const char* page; // a page among the results; nullptr: no result
    };
    // A page must hold every word: "dialout zzqqxx" finds nothing though "dialout" alone does;
    // "usermod DIALOUT" shows that case is ignored.
    const Case cases[] = {
        {"0", "dialout", "connect.html"},         {"0", "usermod DIALOUT", "connect.html"},
        {"0", "backups hidden", "transfer.html"}, {"0", "zzqqxx", nullptr},
        {"0", "dialout zzqqxx", nullptr},         {"1", "备份", "transfer.html"},
    };
    // A fresh session per case, so each case's Language setting takes effect.
    for (const Case& c : cases) {
        const std::string ini = GuiSession::ShippedIniWith("Language", c.language);
        GuiSession s(ini.c_str());
        QVERIFY(CHelpWindow::ShowHelp(commandid::kHelpIndex));
        CHelpWindow* help = CHelpWindow::Instance();
        const int found = help->Search(QString::fromUtf8(c.words));
        QListWidget* results = help->SearchResults();
        if (!c.page) {
            QCOMPARE(found, 0);
            continue;
        }
        QVERIFY2(found > 0, c.words);
        // Scans every row, so the page need not be the first result; row stays -1 if it is absent.
        int row = -1;
        for (int i = 0; i < results->count(); ++i)
            if (results->item(i)->data(Qt::UserRole).toString() == QLatin1String(c.page))
                row = i;
        QVERIFY2(row >= 0, c.words);
        emit results->itemClicked(results->item(row));
        QCOMPARE(help->CurrentPage(), QLatin1String(c.page));
        // The first word is found and selected on the page.
        const QString first = QString::fromUtf8(c.words).split(QLatin1Char(' ')).first();
        // Compared lowercased, since the page's casing may differ from the typed word; for
        // "usermod DIALOUT" the selection must be "usermod".
        QCOMPARE(help->Browser()->textCursor().selectedText().toLower(), first.toLower());
    }
}

void HelpWindowTest::searchTabPutsTheKeyboardInItsField() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(CHelpWindow::ShowHelp(commandid::kHelpIndex));
    CHelpWindow* help = CHelpWindow::Instance();
    QApplication::setActiveWindow(help);
    // Focus only counts in the active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(help));
    // Focus is put in the contents list on the first tab, so switching to the second must move it
    // into the search field.
    help->Tabs()->setCurrentIndex(0);
    help->ContentsList()->setFocus();
    help->Tabs()->setCurrentIndex(1);
    QVERIFY(help->SearchField()->hasFocus());
    QTest::keyClicks(help->SearchField(), QStringLiteral("dialout"));
    // Return runs the search typed so far.
    QTest::keyClick(help->SearchField(), Qt::Key_Return);
    QVERIFY(help->SearchResults()->count() > 0);
}

// The help window takes the room beside the main window; a main window that
// fills the screen keeps its left two thirds, where the form begins.
void HelpWindowTest::helpOpensBesideTheMainWindow() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    const QRect screen = frame->screen()->availableGeometry();
    frame->showNormal();
    // The main window takes the top-left third of the width and half the height, leaving room to
    // its right.
    frame->setGeometry(screen.x(), screen.y(), screen.width() / 3, screen.height() / 2);
    // Any window left from an earlier test is hidden, so ShowHelp shows it again from hidden.
    if (CHelpWindow* old = CHelpWindow::Instance())
        old->hide();
    QVERIFY(CHelpWindow::ShowHelp(commandid::kHelpIndex));
    CHelpWindow* help = CHelpWindow::Instance();
    QVERIFY(!help->frameGeometry().intersects(frame->frameGeometry()));
    QVERIFY(screen.contains(help->geometry().center()));

    help->hide();
    // The main window now fills the screen, leaving no room beside it; PlaceBeside is called
    // directly.
    frame->setGeometry(screen);
    help->PlaceBeside(frame);
    // At the screen's right edge (the window frame may add a pixel or two).
    QVERIFY(std::abs(help->geometry().right() - screen.right()) <= 4);
    // On a 1920-pixel screen at x 0, with kMinBesideWidth under 640, the help window must start at
    // or right of 1919 - 640 = 1279, leaving the left two thirds uncovered.
    QVERIFY(help->x() >=
            screen.right() - std::max(CHelpWindow::kMinBesideWidth, screen.width() / 3));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
