// The main frame: menu level, menu texts, accelerators, status panes, toolbar
// and the close question.
#include "GuiSession.h"

#include "core/settings/TextIds.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// Shipped ini with its Level key set to the given value.
std::string IniWithLevel(int level) {
    return GuiSession::ShippedIniWith("Level", std::to_string(level));
}

// The Device menu as a string: command ids, "-" for separators.
QString DeviceMenu(CMainFrame* frame) {
    // Each action's data holds its command id; separators become "-", so the layout with its
    // separators compares as one string, e.g. read, "-", write and fleet write for level 0.
    QStringList items;
    for (QAction* a : frame->TopMenu(1)->actions())
        items.append(a->isSeparator() ? QStringLiteral("-") : QString::number(a->data().toInt()));
    return items.join(QLatin1Char(' '));
}

// Counts the close requests a window gets.
class CloseCounter : public QObject {
public:
    explicit CloseCounter(int& count) : m_count(count) {}
    // Counts Close events and then passes them on to the base filter, so the frame still handles
    // the close itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    // Refers to the caller's counter, so the filter must be removed before that counter goes out
    // of scope.
    int& m_count;
};

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void menuLevel_data();
    void menuLevel();
    void menusTakeTheLanguageTexts();
    void missingMenuTitleIsEmpty();
    void closeAsksAndOnlyYesCloses_data();
    void closeAsksAndOnlyYesCloses();
    void exitCommandAsksTheSameQuestion();
    void portPaneShowsNumberAndDevice();
    void rangeAboveTwoIsLowered();
    void rangePaneShowsEveryRangeNameWhole();
    void toolbarButtonsHaveIcons();
    void commandsWithoutHandlerAreDisabled();
    void idleTextsAreInTheProgramLanguage_data();
    void idleTextsAreInTheProgramLanguage();
    void toolbarButtonsTellTheirMenuTextAndShortcut_data();
    void toolbarButtonsTellTheirMenuTextAndShortcut();
    void portAndWriteIconsDifferInColour();
    void ctrlQAsksTheCloseQuestion();
    void restoredWindowShowsTheWholeForm();
    void enterAnswersNoWhereNoIsTheDefault();

private:
    QTemporaryDir m_config;
};

void MainFrameTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

// Rows: -1 keeps the shipped ini untouched; level 0 matches it; level 5 adds a trailing separator;
// level 9 adds E2 Map after a separator, giving read, "-", write, fleet write, "-", E2 Map.
void MainFrameTest::menuLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("device");
    const QString readWrite = QStringLiteral("%1 - %2 %3")
                                  .arg(commandid::kDeviceRead)
                                  .arg(commandid::kDeviceWrite)
                                  .arg(commandid::kDeviceWriteFleet);
    QTest::newRow("no level") << -1 << readWrite;
    QTest::newRow("level 0") << 0 << readWrite;
    QTest::newRow("level 5") << 5 << readWrite + QStringLiteral(" -");
    QTest::newRow("level 9") << 9
                             << readWrite + QStringLiteral(" - %1").arg(commandid::kDeviceE2Map);
}

void MainFrameTest::menuLevel() {
    QFETCH(int, level);
    QFETCH(QString, device);
    // A negative level means no override at all, testing the shipped default.
    const std::string ini = level < 0 ? GuiSession::ShippedIni() : IniWithLevel(level);
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    QCOMPARE(DeviceMenu(frame), device);
    // Among these rows only level 9 creates the E2 Map action.
    QCOMPARE(frame->MenuAction(commandid::kDeviceE2Map) != nullptr, level == 9);

    // F5 reaches the E2 Map command whatever the menu shows.
    int e2map = 0;
    // The handler is installed after the frame is built; F5 reaches it even at levels where the
    // menu has no E2 Map entry.
    frame->SetCommandHandler(commandid::kDeviceE2Map, [&e2map] { ++e2map; });
    frame->activateWindow();
    // Key clicks only arrive once the window is active; without the wait the F5 could be lost.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F5);
    QCOMPARE(e2map, 1);
}

void MainFrameTest::menusTakeTheLanguageTexts() {
    const std::string ini = IniWithLevel(9);
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    // Level 9 shows five top menus, each titled by the text numbered kMenuTitleBase plus its
    // position.
    QCOMPARE(frame->TopMenuCount(), 5);
    for (int p = 0; p < frame->TopMenuCount(); ++p) {
        const std::string title = s.settings->GetText(textid::kMenuTitleBase + p);
        QVERIFY(!title.empty());
        QCOMPARE(frame->TopMenu(p)->title().toStdString(), title);
    }
    // For menu entries the command id doubles as the text number, so GetText(id) gives the
    // expected label.
    for (int id : textid::kMenuEntries) {
        QAction* action = frame->MenuAction(id);
        QVERIFY2(action, qPrintable(QString::number(id)));
        QString expected = QString::fromStdString(s.settings->GetText(id));
        // Same tab decoding as the language file stores it.
        expected.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        QCOMPARE(action->text(), expected);
    }
    // The shortcut after the tab is shown as the entry's key.
    QVERIFY(frame->MenuAction(commandid::kFileNew)->text().contains(QLatin1Char('\t')));
}

void MainFrameTest::missingMenuTitleIsEmpty() {
    const std::string ini = GuiSession::ShippedIni();
    // false leaves the program uninitialised, so the language file can be edited before
    // InitInstance builds the frame.
    GuiSession s(ini.c_str(), false);
    // A language file without the first menu title.
    std::string lang = testsupport::ReadText(s.Path("QLB_EN.lng"));
    // The key must exist; a ";" in front makes the line unreadable as that entry, so the first
    // title goes missing.
    const std::size_t at = lang.find("S0232790=");
    QVERIFY(at != std::string::npos);
    lang.insert(at, ";");
    testsupport::WriteText(s.Path("QLB_EN.lng"), lang);
    QVERIFY(s.app->InitInstance());
    QVERIFY(s.app->MainFrame()->TopMenu(0)->title().isEmpty());
    // The second top menu still gets its text: only the commented entry is affected.
    QCOMPARE(s.app->MainFrame()->TopMenu(1)->title().toStdString(), s.settings->GetText(32791));
}

// Only Yes closes; No and Cancel both keep the window.
void MainFrameTest::closeAsksAndOnlyYesCloses_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("No") << int(messages::kAnswerNo) << false;
    QTest::newRow("Cancel") << int(messages::kAnswerCancel) << false;
    QTest::newRow("Yes") << int(messages::kAnswerYes) << true;
}

void MainFrameTest::closeAsksAndOnlyYesCloses() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    // Queued answer for the hooked message box; each box the program raises takes the next answer
    // and is recorded in s.boxes.
    s.answers = {answer};
    // close() returns false when the question refuses it, and the frame stays visible.
    QCOMPARE(frame->close(), closes);
    QCOMPARE(frame->isVisible(), !closes);
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text.toStdString(), s.settings->GetMessage(textid::kMsgConfirmExit));
    // Nothing to save: Yes or No, no Cancel that would do what No does.
    QCOMPARE(s.boxes[0].type & messages::kButtonMask, unsigned(messages::kYesNo));
}

void MainFrameTest::exitCommandAsksTheSameQuestion() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    s.answers = {messages::kAnswerNo};
    // OnCommand returns true for a handled command; answering No to the same question keeps the
    // window.
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileExit));
    QCOMPARE(s.boxes.size(), 1);
    QVERIFY(s.app->MainFrame()->isVisible());
}

void MainFrameTest::portPaneShowsNumberAndDevice() {
    // The appended [Ports] section maps COM3 to a device path, which the pane shows in its
    // tooltip.
    const std::string ini = GuiSession::ShippedIni() + "\n[Ports]\nCOM3=/dev/ttyRADIO\n";
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    frame->SetPortPane(3);
    // The number is shown padded by a space on each side.
    QCOMPARE(frame->PortPane()->text(), QStringLiteral(" COM3 "));
    QVERIFY(frame->PortPane()->toolTip().contains(QStringLiteral("/dev/ttyRADIO")));
    // The pane keeps the width its creation text gave it.
    const int width = frame->PortPane()->width();
    // A two-digit port must not change the pane's width.
    frame->SetPortPane(16);
    QCOMPARE(frame->PortPane()->text(), QStringLiteral(" COM16 "));
    QCOMPARE(frame->PortPane()->width(), width);
}

void MainFrameTest::rangeAboveTwoIsLowered() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // With three ranges the valid indices are 0 to 2; SetRangePane lowers 3 to 2 and shows that
    // range's name.
    s.settings->m_nFreqRange = 3;
    s.app->MainFrame()->SetRangePane();
    QCOMPARE(s.settings->m_nFreqRange, 2);
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("VHF + UHF"));
}

void MainFrameTest::rangePaneShowsEveryRangeNameWhole() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    QLabel* pane = frame->RangePane();
    const int width = pane->width();
    QCOMPARE(s.settings->m_nRangeCount, 3);
    for (int range = 0; range < s.settings->m_nRangeCount; ++range) {
        s.settings->m_nFreqRange = range;
        frame->SetRangePane();
        const QString name = QString::fromStdString(s.settings->m_pRanges[range].name);
        QCOMPARE(pane->text(), name);
        // The label's inner width must hold the whole name as the font draws it, so no range name
        // is cut.
        QVERIFY2(pane->contentsRect().width() >= pane->fontMetrics().horizontalAdvance(name),
                 qPrintable(name));
        // The width stays fixed across all names, so the status bar does not shift as the range
        // changes.
        QCOMPARE(pane->width(), width);
    }
}

void MainFrameTest::toolbarButtonsHaveIcons() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QList<int> ids;
    for (QAction* a : s.app->MainFrame()->ToolBar()->actions()) {
        if (a->isSeparator())
            continue;
        ids.append(a->data().toInt());
        QVERIFY2(!a->icon().isNull(), qPrintable(QString::number(a->data().toInt())));
    }
    // Order of the buttons with separators skipped; any added, missing or moved button fails here.
    QCOMPARE(ids, QList<int>({commandid::kFileNew, commandid::kFileOpen, commandid::kFileSave,
                              commandid::kEditUndo, commandid::kEditRedo, commandid::kFilePrint,
                              commandid::kDeviceRead, commandid::kComPort, commandid::kDeviceWrite,
                              commandid::kHelpAbout}));
    // Each button has a picture of its own.
    QList<QImage> pictures;
    for (QAction* a : s.app->MainFrame()->ToolBar()->actions()) {
        if (a->isSeparator())
            continue;
        // Icons are compared as 16x16 images; QList::contains uses QImage equality, so two
        // identical pictures fail.
        const QImage image = a->icon().pixmap(16, 16).toImage();
        QVERIFY(!pictures.contains(image));
        pictures.append(image);
    }
}

void MainFrameTest::commandsWithoutHandlerAreDisabled() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    QVERIFY(frame->MenuAction(commandid::kFileNew)->isEnabled());
    int radio = 0;
    // Setting a handler enables the entry and triggering it calls the handler once.
    frame->SetCommandHandler(commandid::kViewRadio, [&radio] { ++radio; });
    QVERIFY(frame->MenuAction(commandid::kViewRadio)->isEnabled());
    frame->MenuAction(commandid::kViewRadio)->trigger();
    QCOMPARE(radio, 1);
    // Without its handler the entry is disabled.
    frame->SetCommandHandler(commandid::kViewRadio, nullptr);
    QVERIFY(!frame->MenuAction(commandid::kViewRadio)->isEnabled());
    // OnCommand reports false for a command with no handler.
    QVERIFY(!frame->OnCommand(commandid::kViewRadio));
}

void MainFrameTest::idleTextsAreInTheProgramLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("noRecentFile");
    // The English row expects the text exactly as the language file spells it.
    QTest::newRow("English") << 0 << QStringLiteral("Ready") << QStringLiteral("Recently File");
    QTest::newRow("Chinese") << 1 << QString::fromUtf8("就绪") << QString::fromUtf8("最近文件");
}

void MainFrameTest::idleTextsAreInTheProgramLanguage() {
    QFETCH(int, language);
    QFETCH(QString, ready);
    QFETCH(QString, noRecentFile);
    const std::string ini = GuiSession::ShippedIniWith("Language", std::to_string(language));
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    QCOMPARE(frame->MessagePane()->text(), ready);
    // The File menu's entry that stands in while no file is recent.
    QVERIFY(s.app->RecentFiles().isEmpty());
    // The entry without command data, not a separator and visible, is the one shown while the
    // recent list is empty; exactly one must exist.
    QStringList standIns;
    for (QAction* a : frame->TopMenu(0)->actions())
        if (!a->isSeparator() && !a->data().isValid() && a->isVisible())
            standIns.append(a->text());
    QCOMPARE(standIns, QStringList{noRecentFile});
}

void MainFrameTest::toolbarButtonsTellTheirMenuTextAndShortcut_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("tip");
    // An entry with a shortcut shows it in parentheses after the text; one without shows the text
    // alone.
    QTest::newRow("English Open") << 0 << commandid::kFileOpen << "Open... (Ctrl+O)";
    QTest::newRow("English Write") << 0 << commandid::kDeviceWrite << "Write (Ctrl+W)";
    QTest::newRow("English Port") << 0 << commandid::kComPort << "Port";
    QTest::newRow("English About") << 0 << commandid::kHelpAbout << "About ...";
    QTest::newRow("Chinese Write")
        << 1 << commandid::kDeviceWrite << QString::fromUtf8("写入 (Ctrl+W)");
    QTest::newRow("Chinese Save") << 1 << commandid::kFileSave
                                  << QString::fromUtf8("保存 (Ctrl+S)");
}

// Hovering a toolbar button names its command as the menu does, with the
// shortcut, in a tooltip and in the status bar.
void MainFrameTest::toolbarButtonsTellTheirMenuTextAndShortcut() {
    QFETCH(int, language);
    QFETCH(int, id);
    QFETCH(QString, tip);
    const std::string ini = GuiSession::ShippedIniWith("Language", std::to_string(language));
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    for (QAction* a : frame->ToolBar()->actions()) {
        if (a->isSeparator())
            continue;
        // Every button's tooltip is non-empty, carries no mnemonic ampersand, and equals its
        // status tip.
        QVERIFY2(!a->toolTip().isEmpty() && !a->toolTip().contains(QLatin1Char('&')),
                 qPrintable(a->toolTip()));
        QCOMPARE(a->statusTip(), a->toolTip());
    }
    // Buttons are found by object name, "tool" followed by the command id.
    QAction* button = frame->findChild<QAction*>(QStringLiteral("tool%1").arg(id));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), tip);
    // showStatusText puts the status tip into the frame's status bar and returns true when it was
    // delivered.
    QVERIFY(button->showStatusText(frame));
    QCOMPARE(frame->statusBar()->currentMessage(), tip);
}

// Port and Write sit side by side: their pictures have different main colours.
void MainFrameTest::portAndWriteIconsDifferInColour() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    auto mainHue = [&](int id) {
        QAction* a = s.app->MainFrame()->findChild<QAction*>(QStringLiteral("tool%1").arg(id));
        const QImage image = a->icon().pixmap(32, 32).toImage();
        // The hue most pixels of clear colour have, in steps of 30 degrees.
        QList<int> counts(12, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only nearly opaque, strongly saturated pixels count; grey pixels have hue -1 in
                // QColor and are skipped by the hue >= 0 test.
                if (c.alpha() > 200 && c.hsvSaturation() > 120 && c.hsvHue() >= 0)
                    ++counts[c.hsvHue() / 30];
            }
        // std::max_element returns the first largest bucket, so a tie goes to the lower hue.
        return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    };
    const int port = mainHue(commandid::kComPort);
    const int write = mainHue(commandid::kDeviceWrite);
    const int read = mainHue(commandid::kDeviceRead);
    // Write must differ from both neighbours; Port and Read may share a hue.
    QVERIFY2(port != write && read != write,
             qPrintable(QStringLiteral("%1 %2 %3").arg(port).arg(write).arg(read)));
}

// Ctrl+Q reaches Exit: a close request of the window, with the same question
// the close box asks; Cancel keeps the program running.
void MainFrameTest::ctrlQAsksTheCloseQuestion() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    // The first close with Cancel records the close box's boxes as the reference for Ctrl+Q.
    s.answers = {messages::kAnswerCancel};
    QVERIFY(!frame->close());
    const QList<RecordedBox> closeBox = s.boxes;
    s.boxes.clear();

    int closeRequests = 0;
    CloseCounter counter(closeRequests);
    // The filter is installed only around the key click, so only the close Ctrl+Q causes is
    // counted.
    frame->installEventFilter(&counter);
    s.answers = {messages::kAnswerCancel};
    QTest::keyClick(frame, Qt::Key_Q, Qt::ControlModifier);
    frame->removeEventFilter(&counter);
    // Exactly one Close event shows Ctrl+Q goes through the window's close, and Cancel leaves it
    // visible.
    QCOMPARE(closeRequests, 1);
    QVERIFY(frame->isVisible());
    // Same number of boxes with the same text and type as the close box asked.
    QCOMPARE(s.boxes.size(), closeBox.size());
    for (int i = 0; i < s.boxes.size(); ++i) {
        QCOMPARE(s.boxes[i].text, closeBox[i].text);
        QCOMPARE(s.boxes[i].type, closeBox[i].type);
    }
    QVERIFY(frame->MenuAction(commandid::kFileExit)->text().contains(QStringLiteral("Ctrl+Q")));
}

// Un-maximised, the window shows the whole form: the view needs no scroll
// bar. The test runs on a 1920x1080 offscreen screen (tests.cmake), which
// holds the whole window; the offscreen platform's own 800x800 cuts its width.
void MainFrameTest::restoredWindowShowsTheWholeForm() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CMainFrame* frame = s.app->MainFrame();
    // processEvents lets the restored geometry and layout take effect before sizes are read.
    frame->showNormal();
    QCoreApplication::processEvents();
    auto* view = qobject_cast<QScrollArea*>(frame->centralWidget());
    QVERIFY(view && view->widget());
    const QSize screen = frame->screen()->availableGeometry().size();
    QVERIFY2(frame->width() > 504 && frame->height() > 408,
             qPrintable(QStringLiteral("%1x%2").arg(frame->width()).arg(frame->height())));
    QVERIFY2(frame->width() < screen.width() && frame->height() < screen.height(),
             qPrintable(QStringLiteral("window %1x%2 on a screen of %3x%4")
                            .arg(frame->width())
                            .arg(frame->height())
                            .arg(screen.width())
                            .arg(screen.height())));
    // A scroll bar maximum of 0 means the view cannot scroll in that direction.
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    QVERIFY(view->viewport()->width() >= view->widget()->width());
    QVERIFY(view->viewport()->height() >= view->widget()->height());
}

// The questions whose Yes loses data default to No: Enter in the real
// message box answers No (with Cancel offered too, as the tuning question
// of a write has it), and Yes still is Yes.
void MainFrameTest::enterAnswersNoWhereNoIsTheDefault() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // Removing the hook makes DoMessageBox show a real QMessageBox instead of replying from the
    // queue.
    CTEVApp::SetMessageBoxHook(nullptr);
    // kDefaultSecond makes No the default; the third case lacks it, so Yes stays the default.
    const unsigned question = messages::kYesNo | messages::kIconQuestion;
    const unsigned withCancel = messages::kYesNoCancel | messages::kIconQuestion;
    const struct {
        unsigned type;
        int answer;
    } cases[] = {{question | messages::kDefaultSecond, messages::kAnswerNo},
                 {withCancel | messages::kDefaultSecond, messages::kAnswerNo},
                 {question, messages::kAnswerYes}};
    for (const auto& c : cases) {
        // DoMessageBox blocks in the box's own event loop; a zero-delay timer runs inside that
        // loop and presses Return on the active modal box, which chooses its default button.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(CTEVApp::DoMessageBox(QStringLiteral("Write anyway?"), c.type), c.answer);
    }
}

#include "GuiTestMain.h"
// Builds the test program's main for this test class.
TEV_GUI_TEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
