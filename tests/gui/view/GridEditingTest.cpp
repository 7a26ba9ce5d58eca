// Editing the channel grid as in a spreadsheet: a typed character or F2
// starts an edit, Escape cancels it, Ctrl+A selects all of a field's text, a
// double click flips a flag once, Tab and Enter scroll only to show the next
// cell, and a new document shows channel 1.
#include "GridDriver.h"
#include "SimProcess.h"

#include "core/codec/MemoryMap.h"
#include "gui/dialogs/TransferDialog.h"
#include "gui/frame/CommandIds.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace formdriver;
using namespace griddriver;

namespace {

int g_nBeeps = 0;
void CountBeep() {
    ++g_nBeeps;
}

// Channel 2 programmed; channels 3 on empty.
const std::vector<std::string> kChannelTwo = {"2 rx=145.00000 tx=145.60000 name=AB"};

QWidget* EditorOf(const GridForm& f, const QString& kind) {
    if (kind == QLatin1String("frequency"))
        return f.channels->FrequencyEditor();
    if (kind == QLatin1String("name"))
        return f.channels->NameEditor();
    if (kind == QLatin1String("tone"))
        return f.channels->ToneEditor();
    return nullptr;
}

// The first tone of the list that begins with prefix, as a list's type-ahead finds it.
QString FirstToneStartingWith(const GuiSession& s, const QString& prefix) {
    for (const std::string& tone : s.app->m_toneList) {
        const QString text = QString::fromStdString(tone);
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return text;
    }
    return QString();
}

} // namespace

class GridEditingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void typedCharacterStartsTheEdit_data();
    void typedCharacterStartsTheEdit();
    void f2EditsWithTheTextKept();
    void toneChosenInTheOpenListReachesTheCell();
    void escapeCancelsTheEdit_data();
    void escapeCancelsTheEdit();
    void nameEditorKeysWorkLikeTheOthers();
    void tabAndEnterScrollOnlyToShowTheNextCell();
    void ctrlASelectsAllTextOfEveryField();
    void doubleClickFlipsAFlagOnce();
    void channelOneIsShownAfterNewOpenAndRead();

private:
    QTemporaryDir m_config;
};

void GridEditingTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
    qputenv("XDG_DATA_HOME", (m_config.path() + "/data").toUtf8()); // read backups
    FilteredEdit::SetBeepHook(&CountBeep);
    TransferDialog::SetShownHook(
        [](TransferDialog* d) { QTimer::singleShot(0, d, [d] { d->OkButton()->click(); }); });
}

void GridEditingTest::init() {
    g_nBeeps = 0;
}

void GridEditingTest::cleanupTestCase() {
    TransferDialog::SetShownHook(nullptr);
    FilteredEdit::SetBeepHook(nullptr);
}

void GridEditingTest::typedCharacterStartsTheEdit_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed"); // the first character lands on the grid
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("editedCol"); // the cell the edit goes into
    QTest::addColumn<QString>("shown"); // the cell after Enter; "tone:" + prefix for tones
    QTest::newRow("RX replaced") << 2 << kColRx << "146.5"
                                 << "frequency" << kColRx << "146.50000";
    QTest::newRow("TX replaced") << 2 << kColTx << "147"
                                 << "frequency" << kColTx << "147.00000";
    QTest::newRow("name replaced") << 2 << kColName << "xy"
                                   << "name" << kColName << "XY";
    QTest::newRow("tone found by its beginning") << 2 << kColDecode << "D2"
                                                 << "tone" << kColDecode << "tone:D2";
    QTest::newRow("empty channel's flag opens RX") << 5 << kColPower << "150"
                                                   << "frequency" << kColRx << "150.00000";
    QTest::newRow("refused character keeps the text") << 2 << kColRx << "x"
                                                      << "frequency" << kColRx << "145.00000";
    QTest::newRow("flag of a channel takes no typing") << 2 << kColPower << "1"
                                                       << "" << kColPower << "";
}

void GridEditingTest::typedCharacterStartsTheEdit() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, editor);
    QFETCH(int, editedCol);
    QFETCH(QString, shown);
    FileSession fs(0, kChannelTwo);
    QVERIFY(fs.ok);
    GridForm f(fs.s);
    QVERIFY(f.active);
    const QString before = f.Cell(row, editedCol);
    const Image packed = f.Packed();
    QSignalSpy edited(f.channels, &CChannelGrid::Edited);
    QVERIFY(f.grid->SetCurrentCell(row, col));
    f.grid->setFocus();

    QTest::keyClicks(f.grid, typed.left(1));
    QWidget* open = EditorOf(f, editor);
    if (!open) {
        // Nothing opens and nothing changes: Space is what flips a flag.
        for (QWidget* e : {EditorOf(f, "frequency"), EditorOf(f, "name"), EditorOf(f, "tone")})
            QVERIFY(e->isHidden());
        QVERIFY(f.grid->hasFocus());
        QCOMPARE(f.Cell(row, col), before);
        QVERIFY(Differences(packed, f.Packed()).empty());
        QCOMPARE(edited.count(), 0);
        return;
    }
    QVERIFY(!open->isHidden());
    QVERIFY(open->hasFocus());
    QCOMPARE(f.grid->Col(), editedCol);
    if (auto* line = qobject_cast<QLineEdit*>(open)) {
        // The character took the place of the old text, or was refused.
        const bool refused = shown == before;
        QCOMPARE(line->text(), refused ? before : typed.left(1));
        QCOMPARE(g_nBeeps, refused ? 1 : 0);
    }
    QTest::keyClicks(open, typed.mid(1));
    QTest::keyClick(open, Qt::Key_Return);
    QVERIFY(open->isHidden());
    if (shown.startsWith(QLatin1String("tone:")))
        shown = FirstToneStartingWith(fs.s, shown.mid(5));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(f.Cell(row, editedCol), shown);
    QCOMPARE(edited.count(), shown == before ? 0 : 1);
}

void GridEditingTest::f2EditsWithTheTextKept() {
    FileSession fs(0, kChannelTwo);
    QVERIFY(fs.ok);
    GridForm f(fs.s);
    QVERIFY(f.active);
    const Image packed = f.Packed();

    // Frequency: the text stays, the cursor after it.
    QVERIFY(f.grid->SetCurrentCell(2, kColRx));
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_F2);
    QLineEdit* frequency = f.channels->FrequencyEditor();
    QVERIFY(!frequency->isHidden());
    QCOMPARE(frequency->text(), QStringLiteral("145.00000"));
    QVERIFY(!frequency->hasSelectedText());
    QCOMPARE(frequency->cursorPosition(), frequency->text().size());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(frequency, Qt::Key_Backspace);
    QTest::keyClicks(frequency, QStringLiteral("5"));
    QTest::keyClick(frequency, Qt::Key_Return);
    QCOMPARE(f.Cell(2, kColRx), QStringLiteral("145.05000"));

    // Name: typed on after the old text.
    QVERIFY(f.grid->SetCurrentCell(2, kColName));
    QTest::keyClick(f.grid, Qt::Key_F2);
    QTest::keyClicks(f.channels->NameEditor(), QStringLiteral("c"));
    QTest::keyClick(f.channels->NameEditor(), Qt::Key_Return);
    QCOMPARE(f.Cell(2, kColName), QStringLiteral("ABC"));

    // Tone: the list opens on the cell's item.
    QVERIFY(f.grid->SetCurrentCell(2, kColDecode));
    QTest::keyClick(f.grid, Qt::Key_F2);
    QVERIFY(!f.channels->ToneEditor()->isHidden());
    QCOMPARE(f.channels->ToneEditor()->currentText(), f.Cell(2, kColDecode));
    QTest::keyClick(f.channels->ToneEditor(), Qt::Key_Escape);

    // A flag has no text to edit: F2 leaves it.
    const Image edited = f.Packed();
    QVERIFY(!Differences(packed, edited).empty());
    const QString power = f.Cell(2, kColPower);
    QVERIFY(f.grid->SetCurrentCell(2, kColPower));
    QTest::keyClick(f.grid, Qt::Key_F2);
    QCOMPARE(f.Cell(2, kColPower), power);
    QVERIFY(Differences(edited, f.Packed()).empty());
}

// The list dropping down takes the focus from the tone editor: the edit goes
// on, and the item chosen in the list is what the cell gets.
void GridEditingTest::toneChosenInTheOpenListReachesTheCell() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QSignalSpy edited(f.channels, &CChannelGrid::Edited);
    f.ClickCell(1, kColDecode);
    QComboBox* tones = f.channels->ToneEditor();
    const QString before = f.Cell(1, kColDecode);
    tones->showPopup();
    QVERIFY(tones->view()->isVisible());
    QVERIFY(!tones->isHidden());
    QTest::keyClick(tones->view(), Qt::Key_Down);
    QTest::keyClick(tones->view(), Qt::Key_Down);
    QTest::keyClick(tones->view(), Qt::Key_Return);
    QVERIFY(!tones->view()->isVisible());
    QVERIFY(!tones->isHidden());
    const QString chosen = tones->currentText();
    QVERIFY(chosen != before);
    QCOMPARE(f.Cell(1, kColDecode), before);
    QTest::keyClick(tones, Qt::Key_Return);
    QVERIFY(tones->isHidden());
    QCOMPARE(f.Cell(1, kColDecode), chosen);
    QCOMPARE(edited.count(), 1);
}

void GridEditingTest::escapeCancelsTheEdit_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed"); // keys for a tone: Down
    QTest::newRow("RX") << kColRx << "frequency"
                        << "150";
    QTest::newRow("RX emptied") << kColRx << "frequency"
                                << "";
    QTest::newRow("TX") << kColTx << "frequency"
                        << "150";
    QTest::newRow("name") << kColName << "name"
                          << "zz";
    QTest::newRow("tone") << kColDecode << "tone"
                          << "";
}

// The cell, the record store and the edit history's signal all stay as they
// were; a control run with Enter shows the same keys do change the cell.
void GridEditingTest::escapeCancelsTheEdit() {
    QFETCH(int, col);
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    for (const bool cancel : {true, false}) {
        FileSession fs(0, kChannelTwo);
        QVERIFY(fs.ok);
        GridForm f(fs.s);
        QVERIFY(f.active);
        const QString before = f.Cell(2, col);
        const Image packed = f.Packed();
        QSignalSpy edited(f.channels, &CChannelGrid::Edited);
        f.ClickCell(2, col);
        QWidget* open = EditorOf(f, editor);
        QVERIFY(!open->isHidden());
        if (auto* line = qobject_cast<QLineEdit*>(open)) {
            QTest::keyClick(line, Qt::Key_Backspace);
            QTest::keyClicks(line, typed);
        } else {
            QTest::keyClick(open, Qt::Key_Down);
        }
        QTest::keyClick(open, cancel ? Qt::Key_Escape : Qt::Key_Return);
        QVERIFY(open->isHidden());
        QVERIFY(f.grid->hasFocus());
        fs.s.app->View()->CommitEdits();
        if (cancel) {
            QCOMPARE(f.Cell(2, col), before);
            QVERIFY(Differences(packed, f.Packed()).empty());
            QCOMPARE(edited.count(), 0);
            QVERIFY(!fs.s.app->Document()->IsModified());
        } else {
            QVERIFY(f.Cell(2, col) != before);
            QCOMPARE(edited.count(), 1);
            QCOMPARE(edited.at(0).at(0).toInt(), 1);
            QCOMPARE(edited.at(0).at(1).toInt(), col);
        }
    }
}

// Tab, Enter and Escape in the name editor, the last column: Tab and Enter
// commit and go on to the next row without moving row 1 out of view.
void GridEditingTest::nameEditorKeysWorkLikeTheOthers() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    for (const int key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) {
        f.ClickCell(1, kColName);
        QTest::keyClicks(f.channels->NameEditor(), QStringLiteral("k%1").arg(key % 10));
        QTest::keyClick(f.channels->NameEditor(), Qt::Key(key));
        QVERIFY(f.channels->NameEditor()->isHidden());
        QCOMPARE(f.Cell(1, kColName), QStringLiteral("K%1").arg(key % 10));
        QCOMPARE(f.grid->Row(), 2);
        QCOMPARE(f.grid->Col(), kColRx);
        QCOMPARE(f.FirstShownRow(), 1);
        QVERIFY(f.grid->hasFocus());
    }
    f.ClickCell(1, kColName);
    QTest::keyClicks(f.channels->NameEditor(), QStringLiteral("gone"));
    QTest::keyClick(f.channels->NameEditor(), Qt::Key_Escape);
    QCOMPARE(f.Cell(1, kColName), QStringLiteral("K%1").arg(Qt::Key_Enter % 10));
    QCOMPARE(f.grid->Row(), 1);
}

void GridEditingTest::tabAndEnterScrollOnlyToShowTheNextCell() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QScrollBar* bar = f.grid->verticalScrollBar();
    int last = 1;
    while (f.IsRowShown(last + 1))
        ++last;
    QVERIFY(last > 5 && last < 99);

    // Inside the view: no row moves, whatever key.
    for (const int key : {Qt::Key_Tab, Qt::Key_Return}) {
        QVERIFY(f.grid->SetCurrentCell(last - 2, kLastCol));
        f.grid->setFocus();
        QTest::keyClick(f.grid, Qt::Key(key));
        QCOMPARE(f.grid->Row(), last - 1);
        QCOMPARE(bar->value(), 0);
    }
    // From the last row in view to one that is not: just far enough.
    QVERIFY(f.grid->SetCurrentCell(last, kLastCol));
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.grid->Row(), last + 1);
    QVERIFY(f.IsRowShown(last + 1));
    QCOMPARE(f.FirstShownRow(), 2);
    // The same with an editor open on that row's name (a channel made first).
    f.ClickCell(last + 1, kColRx);
    QTest::keyClicks(f.channels->FrequencyEditor(), QStringLiteral("150"));
    QTest::keyClick(f.channels->FrequencyEditor(), Qt::Key_Return);
    QCOMPARE(f.FirstShownRow(), 2);
    f.ClickCell(last + 1, kColName);
    QTest::keyClicks(f.channels->NameEditor(), QStringLiteral("n"));
    QTest::keyClick(f.channels->NameEditor(), Qt::Key_Tab);
    QCOMPARE(f.Cell(last + 1, kColName), QStringLiteral("N"));
    QCOMPARE(f.grid->Row(), last + 2);
    QVERIFY(f.IsRowShown(last + 2));
    QCOMPARE(f.FirstShownRow(), 3);
}

// Every edit field of the form and both text editors of the grid.
void GridEditingTest::ctrlASelectsAllTextOfEveryField() {
    FileSession fs(2, kChannelTwo);
    QVERIFY(fs.ok);
    GridForm f(fs.s);
    QVERIFY(f.active);
    QWidget* page = fs.s.app->View()->Page();
    const Image packed = f.Packed();
    int fields = 0;
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || !edit->isEnabled() || edit->parentWidget() != page ||
            edit->text().isEmpty())
            continue;
        edit->setFocus(Qt::MouseFocusReason);
        edit->deselect();
        edit->setCursorPosition(1);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QVERIFY2(edit->selectedText() == edit->text(), qPrintable(edit->objectName()));
        ++fields;
    }
    QVERIFY(fields >= 6);
    for (const int col : {kColRx, kColName}) {
        QVERIFY(f.grid->SetCurrentCell(2, col));
        f.grid->setFocus();
        QTest::keyClick(f.grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && !editor->hasSelectedText());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(editor->selectedText(), f.Cell(2, col));
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QCOMPARE(g_nBeeps, 0);
    fs.s.app->View()->CommitEdits();
    QVERIFY(Differences(packed, f.Packed()).empty());
}

// Double clicks through the window, as the platform delivers them: press,
// release, press, double click, release.
void GridEditingTest::doubleClickFlipsAFlagOnce() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QWindow* window = f.grid->window()->windowHandle();
    QVERIFY(window);
    const int flags = memmap::kChannels + memmap::kRecFlags;
    const Image before = f.Packed();
    const QString first = f.Cell(1, kColPower);
    QSignalSpy edited(f.channels, &CChannelGrid::Edited);
    const QPoint at = f.grid->viewport()->mapTo(f.grid->window(), f.Center(1, kColPower));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    QVERIFY(f.Cell(1, kColPower) != first);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(Differences(before, f.Packed()), std::vector<int>{flags});
    // Two single clicks are two flips.
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QCOMPARE(edited.count(), 3);
    QVERIFY(f.Cell(1, kColPower) != first);
    // A double click on a frequency opens its editor, which takes the second click.
    QTest::mouseDClick(window, Qt::LeftButton, {},
                       f.grid->viewport()->mapTo(f.grid->window(), f.Center(1, kColRx)));
    QVERIFY(!f.channels->FrequencyEditor()->isHidden());
    QCOMPARE(edited.count(), 3);
}

void GridEditingTest::channelOneIsShownAfterNewOpenAndRead() {
    testsupport::TempDir work;
    MemoryImage radio{};
    radio.fill(0xFF);
    testsupport::WriteBytes(work.File("radio.bin"), Image(radio.begin(), radio.end()));
    SimProcess sim({"--image", work.File("radio.bin")});
    QVERIFY(!sim.Device().empty());
    const std::string ports = PortsIni(1, {sim.Device()});
    const std::string ini = IniWithRange(0) + "\n" + ports.substr(ports.find("[Ports]"));
    GuiSession s(ini.c_str());
    GridForm f(s);
    QVERIFY(f.active);
    QVERIFY(MakeFile(s, "other.dat", 0, {"90 rx=150.00000 tx=150.00000"}));
    QScrollBar* bar = f.grid->verticalScrollBar();

    const auto scrollAway = [&] {
        QVERIFY(f.grid->SetCurrentCell(90, kColRx));
        QVERIFY(bar->value() > 0);
        QVERIFY(!f.IsRowShown(1));
    };
    const auto channelOneShown = [&](const char* after) {
        QVERIFY2(bar->value() == 0, after);
        QVERIFY2(f.IsRowShown(1), after);
        QVERIFY2(f.grid->Row() < 1, after); // no cursor left on a row of the old document
    };
    scrollAway();
    s.app->OnFileNew();
    channelOneShown("New");
    scrollAway();
    QVERIFY(s.app->OpenDocumentFile(s.QPath("other.dat")));
    channelOneShown("Open");
    scrollAway();
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceRead));
    QVERIFY(s.app->Image() == radio);
    channelOneShown("Read");
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(GridEditingTest)
#include "GridEditingTest.moc"
