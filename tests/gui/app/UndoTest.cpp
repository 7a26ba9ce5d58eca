// Edit > Undo and Redo: every kind of edit is one step that gives back the
// exact bytes, the menu names the step, the keys and toolbar buttons reach
// it, New, Open and Read start a new history, the unsaved-edits state
// follows undo back to the saved bytes, and the service values stay out of
// the history.
#include "../dialogs/DialogDriver.h"
#include "../service/ServiceFixture.h"
#include "FormDriver.h"
#include "ImageGenerator.h"
#include "SimProcess.h"

#include "core/codec/FieldCodec.h"
#include "core/document/EditHistory.h"
#include "core/document/EditTexts.h"
#include "gui/controls/FilteredEdit.h"
#include "gui/dialogs/AniCodeDlg.h"
#include "gui/dialogs/ImportDialog.h"
#include "gui/dialogs/RadioDlg.h"
#include "gui/dialogs/TransferDialog.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/service/AdjustCommand.h"
#include "gui/service/AdjustLoginDialog.h"
#include "gui/service/TuneParamDialog.h"
#include "gui/view/VfoGroup.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace formdriver;

namespace {

constexpr int kFreqRange = 1554, kUhfMin = 1563, kVfoRx = 1831, kVfoPower = 1827;
constexpr int kSqla = 1474, kPrioScan = 1341, kKeyTone = 1470;
constexpr int kColPower = 5, kColName = 11;

CMainFrame* Frame(GuiSession& s) {
    return s.app->MainFrame();
}

bool Trigger(GuiSession& s, int id) {
    QAction* action = Frame(s)->MenuAction(id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

QString MenuText(GuiSession& s, int id) {
    return Frame(s)->MenuAction(id)->text();
}

// "&Undo Edit RX Freq of channel 12\tCtrl+Z" as the language file builds it.
QString NamedEntry(GuiSession& s, int namedText, const QString& step, const QString& shortcut) {
    return QString::fromStdString(s.settings->GetText(namedText)).arg(step) + QLatin1Char('\t') +
           shortcut;
}

QString Text(GuiSession& s, int number) {
    return QString::fromStdString(s.settings->GetText(number));
}

void ClickCell(GuiSession& s, int channel, int col) {
    dialogdriver::ClickCell(s.app->View()->ChannelGrid()->Grid(), channel, col);
}

// The addresses two images differ at, for a failure message.
QByteArray Diff(const Image& a, const Image& b) {
    QByteArray text("differs at");
    for (int at : Differences(a, b))
        text += " 0x" + QByteArray::number(at, 16);
    return text;
}

bool Modified(GuiSession& s) {
    return s.app->Document()->IsModified();
}

// The kinds of edit, each made as a user makes it.
enum EditKind {
    kGridFlag,
    kGridName,
    kOptionCheck,
    kOptionList,
    kVfoField,
    kVfoList,
    kFreqRangeReset,
    kBandLimitReset,
};

// Makes the edit; answers the description the menu should name.
QString MakeEdit(GuiSession& s, int kind) {
    switch (kind) {
    case kGridFlag:
        ClickCell(s, 1, kColPower);
        return Text(s, edittext::kEditCell).arg(QStringLiteral("Power")).arg(1);
    case kGridName: {
        ClickCell(s, 1, kColName);
        FilteredEdit* editor = s.app->View()->ChannelGrid()->NameEditor();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("ab"));
        s.app->View()->ChannelGrid()->Grid()->setFocus();
        return Text(s, edittext::kEditCell).arg(QStringLiteral("Name")).arg(1);
    }
    case kOptionCheck:
        Click(s, kKeyTone);
        return Text(s, edittext::kEditControl).arg(QStringLiteral("KEY TONE"));
    case kOptionList:
        Choose(s, kSqla, Control<QComboBox>(s, kSqla)->currentIndex() == 0 ? 1 : 0);
        return Text(s, edittext::kEditControl).arg(QStringLiteral("SQLA"));
    case kVfoField:
        TypeAndTab(Control<QLineEdit>(s, kVfoRx), QStringLiteral("150.125"));
        return Text(s, edittext::kEditVfo).arg(QStringLiteral("RX FREQ"), QStringLiteral("A"));
    case kVfoList:
        Choose(s, kVfoPower, Control<QComboBox>(s, kVfoPower)->currentIndex() == 0 ? 1 : 0);
        return Text(s, edittext::kEditVfo).arg(QStringLiteral("POWER"), QStringLiteral("A"));
    case kFreqRangeReset:
        s.answers = {messages::kAnswerYes};
        Choose(s, kFreqRange, 1); // one step up: UHF only
        return Text(s, edittext::kEditControl).arg(QStringLiteral("FREQ RANGE"));
    case kBandLimitReset:
        s.answers = {messages::kAnswerYes};
        TypeAndTab(Control<QLineEdit>(s, kUhfMin), QStringLiteral("410"));
        return Text(s, edittext::kEditControl).arg(QStringLiteral("UHF FREQ"));
    }
    return QString();
}

// A file with channels in both banks of the VHF + UHF range and names on
// them, so that a reset has something to clear.
bool OpenBothBanks(GuiSession& s) {
    return MakeFile(s, "both.dat", 2,
                    {"5 rx=145.00000 tx=145.60000 name=FIVE", "60 rx=440.00000 tx=445.00000"}) &&
           s.app->OpenDocumentFile(s.QPath("both.dat"));
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void gridFrequencyEditIsNamedAndUndoneExactly();
    void everyKindOfEditIsOneStep_data();
    void everyKindOfEditIsOneStep();
    void vfoFieldIsOneStepWhenLeft();
    void aniAndFmDialogsAreOneStepPerOk();
    void importIsOneStep();
    void keysAndToolbarReachUndoAndRedo();
    void undoWithTypingNotYetCommitted_data();
    void undoWithTypingNotYetCommitted();
    void modifiedStateFollowsUndo();
    void newAndOpenStartANewHistory();
    void readStartsANewHistory();
    void undoKeepsTheBankShown();
    void serviceValuesStayAsReadThroughUndoAndRedo();
    void editMenuSpeaksBothLanguages_data();
    void editMenuSpeaksBothLanguages();

private:
    QTemporaryDir m_config;
};

void UndoTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
    qputenv("XDG_DATA_HOME", (m_config.path() + "/data").toUtf8()); // read backups
}

void UndoTest::cleanupTestCase() {
    TransferDialog::SetShownHook(nullptr);
    ImportDialog::SetShownHook(nullptr);
}

void UndoTest::gridFrequencyEditIsNamedAndUndoneExactly() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditUndo)->isEnabled());
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled());
    const Image before = Packed(s);

    QVERIFY(TypeRx(s, 12, QStringLiteral("145.125"), true));
    const Image after = Packed(s);
    QVERIFY(after != before);
    QCOMPARE(MenuText(s, commandid::kEditUndo),
             NamedEntry(s, edittext::kUndoNamed, QStringLiteral("Edit RX Freq of channel 12"),
                        QStringLiteral("Ctrl+Z")));

    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY2(Packed(s) == before, Diff(before, Packed(s)).constData());
    QCOMPARE(s.app->Image(), [&] {
        MemoryImage image{};
        std::copy(before.begin(), before.end(), image.begin());
        return image;
    }());
    QCOMPARE(s.app->View()->Grid()->item(11, CChannelGrid::kColRx)->text(), QString());
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditUndo)->isEnabled());
    QCOMPARE(MenuText(s, commandid::kEditRedo),
             NamedEntry(s, edittext::kRedoNamed, QStringLiteral("Edit RX Freq of channel 12"),
                        QStringLiteral("Ctrl+Y")));

    QVERIFY(Trigger(s, commandid::kEditRedo));
    QVERIFY(Packed(s) == after);
    QCOMPARE(s.app->View()->Grid()->item(11, CChannelGrid::kColRx)->text(),
             QStringLiteral("145.12500"));
    // Showing what was undone changed nothing: no step of its own.
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled());
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
}

void UndoTest::everyKindOfEditIsOneStep_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("grid flag") << int(kGridFlag);
    QTest::newRow("grid name") << int(kGridName);
    QTest::newRow("option check box") << int(kOptionCheck);
    QTest::newRow("option list") << int(kOptionList);
    QTest::newRow("VFO field") << int(kVfoField);
    QTest::newRow("VFO list") << int(kVfoList);
    QTest::newRow("range with channel reset") << int(kFreqRangeReset);
    QTest::newRow("band limit with channel reset") << int(kBandLimitReset);
}

void UndoTest::everyKindOfEditIsOneStep() {
    QFETCH(int, kind);
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(OpenBothBanks(s));
    QVERIFY(Activate(s));
    const Image before = Packed(s);
    const int range = s.settings->m_nFreqRange;

    const QString description = MakeEdit(s, kind);
    s.app->View()->CommitEditors();
    const Image after = Packed(s);
    QVERIFY(after != before);
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
    QCOMPARE(QString::fromStdString(s.app->Document()->History().UndoDescription()), description);
    QVERIFY(Modified(s));

    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY2(Packed(s) == before, Diff(before, Packed(s)).constData());
    QCOMPARE(s.settings->m_nFreqRange, range);
    QVERIFY(!Modified(s));
    QVERIFY(Trigger(s, commandid::kEditRedo));
    QVERIFY2(Packed(s) == after, Diff(after, Packed(s)).constData());
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
    // The form shows the bytes put back: storing it changes none of them.
    s.app->Document()->CommitEdits();
    QVERIFY(!s.app->Document()->IsModified());
    QVERIFY(Packed(s) == before);
}

// Return in a VFO field keeps it open; the value it is left with (on the
// raster, TX following) is the one step, never the raw typed text.
void UndoTest::vfoFieldIsOneStepWhenLeft() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    const Image before = Packed(s);
    auto* rx = Control<QLineEdit>(s, kVfoRx);
    rx->setFocus(Qt::MouseFocusReason);
    rx->selectAll();
    QTest::keyClicks(rx, QStringLiteral("150.1234"));
    QTest::keyClick(rx, Qt::Key_Return);
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(0));
    QTest::keyClick(rx, Qt::Key_Tab);
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
    ViewModel model;
    s.app->GetRadioData()->DecodeVfo(0, model);
    QCOMPARE(codec::BcdToFrequencyText(model.Vfo(0).rxFreq), rx->text().toStdString());
    QCOMPARE(rx->text().size(), 9); // five decimals: put on the raster
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
}

void UndoTest::aniAndFmDialogsAreOneStepPerOk() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    const Image start = Packed(s);

    // ANI: two codes typed, one OK, one step.
    QVERIFY(dialogdriver::RunCommand(Frame(s), commandid::kViewAni, [](QDialog* d) {
        auto* ani = qobject_cast<CAniCodeDlg*>(d);
        for (int row : {1, 2}) {
            dialogdriver::ClickCell(ani->Grid(), row, 1);
            ani->Editor()->selectAll();
            QTest::keyClicks(ani->Editor(), QStringLiteral("12%1").arg(row));
            dialogdriver::ClickCell(ani->Grid(), row, 0);
        }
        ani->OkButton()->click();
    }));
    const Image afterAni = Packed(s);
    QVERIFY(afterAni != start);
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
    QCOMPARE(s.app->Document()->History().UndoDescription(),
             s.settings->GetText(edittext::kEditAni));

    // Cancel makes no step.
    QVERIFY(dialogdriver::RunCommand(Frame(s), commandid::kViewRadio, [](QDialog* d) {
        qobject_cast<CRadioDlg*>(d)->VfoFreqList()->setCurrentIndex(3);
    }));
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));

    QVERIFY(dialogdriver::RunCommand(Frame(s), commandid::kViewRadio, [](QDialog* d) {
        auto* fm = qobject_cast<CRadioDlg*>(d);
        fm->VfoFreqList()->setCurrentIndex(fm->VfoFreqList()->currentIndex() == 3 ? 4 : 3);
        fm->OkButton()->click();
    }));
    const Image afterFm = Packed(s);
    QVERIFY(afterFm != afterAni);
    QCOMPARE(s.app->Document()->History().UndoDescription(),
             s.settings->GetText(edittext::kEditFm));

    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == afterAni);
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == start);
}

void UndoTest::importIsOneStep() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    const Image before = Packed(s);
    const std::string csv = s.Path("list.csv");
    testsupport::CopyFile(std::string(TEV_TEST_DATA) + "/exchange/spreadsheet.csv", csv);
    s.fileNames = QStringList{QString::fromStdString(csv)};
    ImportDialog::SetShownHook(
        [](ImportDialog* d) { QTimer::singleShot(0, d, [d] { d->ImportButton()->click(); }); });
    QVERIFY(Trigger(s, commandid::kFileImport));
    ImportDialog::SetShownHook(nullptr);
    const Image after = Packed(s);
    QVERIFY(after != before);
    QVERIFY(s.app->GetRadioData()->ProgrammedChannelCount() > 1);
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
    QCOMPARE(s.app->Document()->History().UndoDescription(),
             s.settings->GetText(edittext::kImport));

    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
    QCOMPARE(s.app->GetRadioData()->ProgrammedChannelCount(), 1);
    QVERIFY(Trigger(s, commandid::kEditRedo));
    QVERIFY(Packed(s) == after);
}

void UndoTest::keysAndToolbarReachUndoAndRedo() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    QAction* undoButton = Frame(s)->findChild<QAction*>(QStringLiteral("tool32820"));
    QAction* redoButton = Frame(s)->findChild<QAction*>(QStringLiteral("tool32821"));
    QVERIFY(undoButton && redoButton);
    QVERIFY(!undoButton->isEnabled());

    const Image before = Packed(s);
    ClickCell(s, 1, kColPower);
    const Image after = Packed(s);
    QVERIFY(after != before);
    QVERIFY(undoButton->isEnabled());
    QVERIFY(undoButton->toolTip().contains(QStringLiteral("Power")));

    CTextTable* grid = s.app->View()->ChannelGrid()->Grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Packed(s) == before);
    QVERIFY(redoButton->isEnabled());
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(Packed(s) == after);
    undoButton->trigger();
    QVERIFY(Packed(s) == before);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(Packed(s) == after);
    redoButton->trigger(); // nothing left to redo
    QVERIFY(Packed(s) == after);
}

enum UndoWay { kUndoMenu, kUndoToolbar, kUndoKey };

void UndoTest::undoWithTypingNotYetCommitted_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("vfo");
    QTest::newRow("grid cell, Edit > Undo") << int(kUndoMenu) << false;
    QTest::newRow("grid cell, toolbar") << int(kUndoToolbar) << false;
    QTest::newRow("grid cell, Ctrl+Z") << int(kUndoKey) << false;
    QTest::newRow("VFO field, Edit > Undo") << int(kUndoMenu) << true;
    QTest::newRow("VFO field, toolbar") << int(kUndoToolbar) << true;
    QTest::newRow("VFO field, Ctrl+Z") << int(kUndoKey) << true;
}

// Undo reached while a grid cell editor or a VFO field still holds typing.
// The menu and the toolbar take the typing in as the step it is and take that
// step back; Ctrl+Z in the field takes the typing back as any text field
// does. Either way the earlier edit stays, the record store holds the bytes
// from before the typing, and the form shows them: leaving it afterwards
// makes no step.
void UndoTest::undoWithTypingNotYetCommitted() {
    QFETCH(int, way);
    QFETCH(bool, vfo);
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    ClickCell(s, 1, kColPower); // the earlier edit
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
    const Image beforeTyping = Packed(s);
    const std::string powerStep = s.app->Document()->History().UndoDescription();

    auto* vfoRx = Control<QLineEdit>(s, kVfoRx);
    const QString vfoShown = vfoRx->text();
    QLineEdit* field = nullptr;
    if (vfo) {
        field = vfoRx;
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("150.125"));
    } else {
        QVERIFY(TypeRx(s, 12, QStringLiteral("145.125"), false));
        field = s.app->View()->ChannelGrid()->FrequencyEditor();
    }
    QVERIFY(field->hasFocus());
    QCOMPARE(field->text(), vfo ? QStringLiteral("150.125") : QStringLiteral("145.125"));
    QVERIFY(Packed(s) == beforeTyping); // nothing taken in yet

    switch (way) {
    case kUndoMenu:
        QVERIFY(Trigger(s, commandid::kEditUndo));
        break;
    case kUndoToolbar: {
        QAction* button = Frame(s)->findChild<QAction*>(QStringLiteral("tool32820"));
        QVERIFY(button && button->isEnabled());
        button->trigger();
        break;
    }
    case kUndoKey:
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        break;
    }

    QVERIFY2(Packed(s) == beforeTyping, Diff(beforeTyping, Packed(s)).constData());
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
    QCOMPARE(s.app->Document()->History().UndoDescription(), powerStep);
    if (way == kUndoKey) {
        // The field's own undo: the text as it was, nothing for Redo.
        QVERIFY(!Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled());
    } else {
        // The typing was the step undone: Redo brings it.
        const QString step =
            vfo ? Text(s, edittext::kEditVfo).arg(QStringLiteral("RX FREQ"), QStringLiteral("A"))
                : QStringLiteral("Edit RX Freq of channel 12");
        QCOMPARE(QString::fromStdString(s.app->Document()->History().RedoDescription()), step);
    }
    // The form shows the store: the field as before the typing, the cell empty.
    if (vfo)
        QCOMPARE(vfoRx->text(), vfoShown);
    else if (!field->isHidden())
        QCOMPARE(field->text(), QString());
    QCOMPARE(s.app->View()->Grid()->item(11, CChannelGrid::kColRx)->text(), QString());
    s.app->View()->CommitEditors();
    s.app->Document()->CommitEdits();
    QVERIFY2(Packed(s) == beforeTyping, Diff(beforeTyping, Packed(s)).constData());
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1));
    QCOMPARE(s.app->View()->Grid()->item(11, CChannelGrid::kColRx)->text(), QString());
    QCOMPARE(vfoRx->text(), vfoShown);

    // The earlier edit is the next to go.
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(0));
    QVERIFY(Packed(s) != beforeTyping);
}

void UndoTest::modifiedStateFollowsUndo() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    ClickCell(s, 1, kColPower);
    s.fileNames = QStringList{s.QPath("saved.dat")};
    QVERIFY(Frame(s)->OnCommand(commandid::kFileSave));
    QVERIFY(!Modified(s));
    QVERIFY(Frame(s)->windowTitle().startsWith(QStringLiteral("saved.dat ")));

    Click(s, kPrioScan);
    QVERIFY(Modified(s));
    QVERIFY(Trigger(s, commandid::kEditUndo)); // back to the saved bytes
    QVERIFY(!Modified(s));
    QVERIFY(!Frame(s)->windowTitle().contains(QLatin1Char('*')));
    QVERIFY(Trigger(s, commandid::kEditUndo)); // before the save: unsaved again
    QVERIFY(Modified(s));
    QVERIFY(Frame(s)->windowTitle().startsWith(QStringLiteral("saved.dat*")));
    QVERIFY(Trigger(s, commandid::kEditRedo));
    QVERIFY(!Modified(s));
}

void UndoTest::newAndOpenStartANewHistory() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "other.dat", 0, {"3 rx=150.00000 tx=150.00000"}));
    QVERIFY(Activate(s));

    ClickCell(s, 1, kColPower);
    QVERIFY(Frame(s)->MenuAction(commandid::kEditUndo)->isEnabled());
    s.answers = {messages::kAnswerNo}; // do not save
    QVERIFY(Frame(s)->OnCommand(commandid::kFileNew));
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditUndo)->isEnabled());
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled());
    QCOMPARE(MenuText(s, commandid::kEditUndo),
             QString::fromStdString(s.settings->GetText(commandid::kEditUndo)));

    ClickCell(s, 1, kColPower);
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled());
    QVERIFY(s.app->OpenDocumentFile(s.QPath("other.dat")));
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditUndo)->isEnabled());
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled());
    // The opened file is what the next step goes back to.
    const Image opened = Packed(s);
    ClickCell(s, 3, kColPower);
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == opened);
}

void UndoTest::readStartsANewHistory() {
    testsupport::TempDir work;
    const MemoryImage radio = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, 5);
    testsupport::WriteBytes(work.File("radio.bin"), Image(radio.begin(), radio.end()));
    SimProcess sim({"--image", work.File("radio.bin")});
    QVERIFY(!sim.Device().empty());
    const std::string ports = PortsIni(1, {sim.Device()});
    const std::string ini = IniWithRange(0) + "\n" + ports.substr(ports.find("[Ports]"));
    GuiSession s(ini.c_str());
    QVERIFY(Activate(s));
    TransferDialog::SetShownHook(
        [](TransferDialog* d) { QTimer::singleShot(0, d, [d] { d->OkButton()->click(); }); });

    ClickCell(s, 1, kColPower);
    QVERIFY(Frame(s)->MenuAction(commandid::kEditUndo)->isEnabled());
    s.answers = {messages::kAnswerNo}; // the unsaved edit is not saved
    QVERIFY(Frame(s)->OnCommand(commandid::kDeviceRead));
    TransferDialog::SetShownHook(nullptr);
    QVERIFY(s.app->Image() == radio);
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditUndo)->isEnabled());
    QVERIFY(!Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled());
    QCOMPARE(sim.Stop(), 0);
}

// Undo in the second bank of the VHF + UHF range keeps that bank on screen.
void UndoTest::undoKeepsTheBankShown() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(OpenBothBanks(s));
    QVERIFY(Activate(s));
    Click(s, CVfoGroup::kIdVfoB);
    QVERIFY(!s.app->View()->IsVfoAShown());
    const Image before = Packed(s);
    ClickCell(s, 10, kColPower); // grid row 10: channel 60
    QCOMPARE(Differences(before, Packed(s)),
             std::vector<int>{memmap::kChannels + 59 * memmap::kRecordSize + memmap::kRecFlags});
    QCOMPARE(QString::fromStdString(s.app->Document()->History().UndoDescription()),
             Text(s, edittext::kEditCell).arg(QStringLiteral("Power")).arg(60));
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
    QVERIFY(!s.app->View()->IsVfoAShown());
    QVERIFY(Control<QAbstractButton>(s, CVfoGroup::kIdVfoB)->isChecked());
    QCOMPARE(s.app->View()->Grid()->item(9, CChannelGrid::kColRx)->text(),
             QStringLiteral("440.00000"));
}

// The service values of an image: the tuning block and Manual Tune.
Image ServiceValues(const Image& image) {
    Image values(image.begin() + memmap::kTuning,
                 image.begin() + memmap::kTuning + memmap::kTuningBytes);
    values.push_back(image[EditHistory::kManualTuneAddress] & EditHistory::kManualTuneBit);
    return values;
}

// image with the service values of from.
Image WithServiceValues(const Image& image, const Image& from) {
    MemoryImage a{}, b{};
    std::copy(from.begin(), from.end(), a.begin());
    std::copy(image.begin(), image.end(), b.begin());
    EditHistory::CopyServiceValues(a, b);
    return Image(b.begin(), b.end());
}

// A service session between two edits, as a technician has it: View >
// Adjust, Manual Tune ticked, TUNE1 reads the radio's tuning bytes. It is no
// undo step, and undo and redo of the edits around it leave the tuning block
// and the Manual Tune flag as the session left them.
void UndoTest::serviceValuesStayAsReadThroughUndoAndRedo() {
    using namespace servicetest;
    SimRadio radio;
    QVERIFY(!radio.Device().empty());
    GuiSession s(Ini(radio.Ports()).c_str());
    // The file's tuning bytes are another radio's (A0 upwards), Manual Tune off.
    QVERIFY(MakeFile(s, "fleet.dat", 0, {"3 rx=150.00000 tx=150.00000"}));
    Image file = testsupport::ReadBytes(s.Path("fleet.dat"));
    for (int k = 0; k < memmap::kTuningBytes; ++k)
        file[kFileHeader + memmap::kTuning + k] = static_cast<unsigned char>(0xA0 + k);
    file[kFileHeader + EditHistory::kManualTuneAddress] |= EditHistory::kManualTuneBit;
    testsupport::WriteBytes(s.Path("fleet.dat"), file);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("fleet.dat")));
    QVERIFY(Activate(s));
    const Image opened = Packed(s);

    ClickCell(s, 3, kColPower);
    const Image firstEdit = Packed(s);

    TuneParamDialog::SetShownHook(
        [](TuneParamDialog* t) { QTimer::singleShot(0, t, [t] { t->CancelButton()->click(); }); });
    AdjustLoginDialog::SetShownHook([](AdjustLoginDialog* d) {
        QTimer::singleShot(0, d, [d] {
            servicetest::Activate(d);
            d->PasswordEdit()->setFocus();
            QTest::keyClicks(d->PasswordEdit(), QString::fromLatin1(kPassword));
            d->ManualTuneBox()->click();
            d->Tune1Button()->click();
            d->CancelButton()->click();
        });
    });
    QVERIFY(Frame(s)->OnCommand(commandid::kViewAdjust));
    AdjustLoginDialog::SetShownHook(nullptr);
    TuneParamDialog::SetShownHook(nullptr);
    const Image session = Packed(s);
    Image read = radio.RadioTuning();
    for (int k = memmap::kTuningRadioBytes; k < memmap::kTuningBytes; ++k)
        read.push_back(static_cast<unsigned char>(0xA0 + k)); // never leave the program
    read.push_back(0);                                        // Manual Tune on
    QCOMPARE(ServiceValues(session), read);
    QVERIFY(session == WithServiceValues(firstEdit, session));
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(1)); // no step

    Click(s, kKeyTone);
    const Image secondEdit = Packed(s);
    QCOMPARE(s.app->Document()->History().UndoCount(), std::size_t(2));
    const Image backToFirst = WithServiceValues(firstEdit, session);
    const Image backToOpened = WithServiceValues(opened, session);
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY2(Packed(s) == backToFirst, Diff(Packed(s), backToFirst));
    QVERIFY(Trigger(s, commandid::kEditUndo));
    QVERIFY2(Packed(s) == backToOpened, Diff(Packed(s), backToOpened));
    // Back at the file's bytes but for the calibration read: still unsaved.
    QVERIFY(Modified(s));
    QVERIFY(Trigger(s, commandid::kEditRedo));
    QVERIFY(Trigger(s, commandid::kEditRedo));
    QVERIFY(Packed(s) == secondEdit);
    QCOMPARE(ServiceValues(Packed(s)), read);
    QVERIFY(!Trigger(s, commandid::kEditRedo));
}

void UndoTest::editMenuSpeaksBothLanguages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << QStringLiteral("0") << QStringLiteral("&Edit");
    QTest::newRow("Chinese") << QStringLiteral("1") << QStringLiteral("编辑(&E)");
}

// Every text of the Edit menu, its steps and its boxes is in the language
// file, and the menu shows the program's language.
void UndoTest::editMenuSpeaksBothLanguages() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    const std::string ini = GuiSession::ShippedIniWith("Language", language.toStdString());
    GuiSession s(ini.c_str());
    for (int number : edittext::kAllTexts)
        QVERIFY2(!s.settings->GetText(number).empty(), qPrintable(QString::number(number)));
    for (int number : edittext::kBoxTexts)
        QVERIFY2(!s.settings->GetText(number).empty(), qPrintable(QString::number(number)));
    for (int id : edittext::kMenuEntries) {
        QString expected = QString::fromStdString(s.settings->GetText(id));
        QVERIFY2(!expected.isEmpty(), qPrintable(QString::number(id)));
        QCOMPARE(MenuText(s, id), expected);
    }
    QCOMPARE(Frame(s)->EditMenu()->title(), title);
    // The Edit menu stands after File; the template menus keep their places.
    QCOMPARE(Frame(s)->menuBar()->actions().value(1), Frame(s)->EditMenu()->menuAction());
    QCOMPARE(Frame(s)->TopMenuCount(), 5);
    // A step's name in the program's language.
    QVERIFY(Activate(s));
    ClickCell(s, 1, kColPower);
    const QString power = s.app->View()->Grid()->horizontalHeaderItem(kColPower)->text();
    QVERIFY(
        MenuText(s, commandid::kEditUndo).contains(Text(s, edittext::kEditCell).arg(power).arg(1)));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(UndoTest)
#include "UndoTest.moc"
