// Radio: the presets and the current frequency shown from their indexes, the
// in-place drop-down, OK writing what the user changed and Cancel nothing.
#include "DialogDriver.h"
#include "GuiSession.h"

#include "core/codec/RadioData.h"
#include "core/settings/TextIds.h"
#include "gui/dialogs/RadioDlg.h"
#include "gui/frame/CommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

using Presets = std::array<int, memmap::kFmBytes>;

// A session whose FM bytes are given (current frequency, then presets 1 to
// 16); the dialog on it, shown and active.
struct RadioFixture {
    explicit RadioFixture(const Presets& bytes, const std::string& ini = GuiSession::ShippedIni())
        : s(ini.c_str()) {
        // The presets are written before MakeClean, so the document starts unmodified and
        // Modified() later reports only what the dialog wrote.
        data = s.app->GetRadioData();
        s.Change([&bytes](CRadioData& d) { d.SetFmPresets(bytes); });
        s.MakeClean();
    }
    bool Modified() { return s.app->Document()->IsModified(); }
    bool Open() {
        // Each call builds a new dialog, and the unique_ptr destroys the previous one, so a test
        // can open the dialog again on the same session.
        dlg = std::make_unique<CRadioDlg>(*s.app->Radio(), *s.settings, s.app->m_fmList,
                                          s.app->MainFrame());
        return dialogdriver::ShowActive(dlg.get());
    }
    // Reads back through data, so it shows what the dialog wrote and not what its grid displays.
    Presets Stored() const {
        Presets out{};
        data->GetFmPresets(out);
        return out;
    }
    // Row 0 is the header, so row r shows byte r. For example, bytes[7] is shown in row 7, and
    // byte 0 (the current frequency) has no row.
    QString Cell(int row) const { return dlg->Grid()->TextMatrix(row, 1); }
    // The text shown for a preset whose index names no frequency, for any index from 211 to 255.
    QString NoFrequency() const { return QString::fromStdString(s.settings->GetText(901)); }
    // Opens the drop-down on a preset, goes to the entry with the keys and
    // leaves it by clicking the number column.
    void Choose(int row, int index) {
        // Clicking column 1 opens the in-place drop-down over the preset cell.
        dialogdriver::ClickCell(dlg->Grid(), row, 1);
        QComboBox* editor = dlg->Editor();
        // An index of -1 means no entry is selected, so Home first moves to entry 0 and the
        // stepping below can start from there.
        if (editor->currentIndex() < 0)
            QTest::keyClick(editor, Qt::Key_Home);
        // This steps one entry per key press. For example, Choose(3, 85) from entry 0 sends 85
        // Down presses.
        while (editor->currentIndex() < index)
            QTest::keyClick(editor, Qt::Key_Down);
        while (editor->currentIndex() > index)
            QTest::keyClick(editor, Qt::Key_Up);
        // Clicking the number column closes the drop-down and keeps its choice. Stored bytes
        // change only on OK.
        dialogdriver::ClickCell(dlg->Grid(), row, 0);
    }

    // s is declared first, so it is built before the constructor body uses it. dlg is declared
    // last, so it is destroyed first, while the settings and app it refers to still exist.
    GuiSession s;
    const CRadioData* data = nullptr;
    std::unique_ptr<CRadioDlg> dlg;
};

// For example, Filled(85, 255) gives byte 0 = 85 and bytes 1 to 16 = 255.
Presets Filled(int current, int preset) {
    Presets bytes;
    bytes.fill(preset);
    bytes[0] = current;
    return bytes;
}

} // namespace

// Each private slot is a Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class RadioDlgTest : public QObject {
    Q_OBJECT

private slots:
    void presetShownByItsIndex_data();
    void presetShownByItsIndex();
    void gridAndVfoFreqList();
    void choosingAPresetStoresItsIndex();
    void theEntryForNoFrequencyStores255();
    void editorOpensOnlyOverPresetCells();
    void vfoFreqChoiceStoresItsIndex();
    void escapeClosesWhateverHasTheFocus_data();
    void escapeClosesWhateverHasTheFocus();
    void typedMegahertzPickTheirEntry_data();
    void typedMegahertzPickTheirEntry();
    void vfoFreqWithoutEntrySelectsNothingAndKeepsItsByte_data();
    void vfoFreqWithoutEntrySelectsNothingAndKeepsItsByte();
    void cancelWritesNothing();
    void untouchedValuesKeepTheirBytes();
    void presetTextNamingNoEntryKeepsItsByte();
    void enterWithTheEditorOpenKeepsTheChoice();
    void languageTexts();
    void commandOpensTheDialog();
};

void RadioDlgTest::presetShownByItsIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text"); // empty: language text 901
    // Entries rise in 0.1 MHz steps from 87.0. For example, index 85 is 87.0 + 8.5 = 95.5, and
    // index 210 is 108.0.
    QTest::newRow("0") << 0 << "87.0";
    QTest::newRow("85") << 85 << "95.5";
    QTest::newRow("210") << 210 << "108.0";
    QTest::newRow("211, the entry for none") << 211 << "";
    QTest::newRow("212") << 212 << "";
    QTest::newRow("255, empty") << 255 << "";
}

void RadioDlgTest::presetShownByItsIndex() {
    QFETCH(int, index);
    QFETCH(QString, text);
    // Every other byte is 0, so row 6 must still show 87.0, which proves the value shows only in
    // its own row.
    Presets bytes = Filled(0, 0);
    bytes[7] = index;
    RadioFixture f(bytes);
    QVERIFY(f.Open());
    QCOMPARE(f.Cell(7), text.isEmpty() ? f.NoFrequency() : text);
    QCOMPARE(f.Cell(6), QStringLiteral("87.0"));
}

void RadioDlgTest::gridAndVfoFreqList() {
    RadioFixture f(Filled(85, 255));
    QVERIFY(f.Open());
    CTextTable* grid = f.dlg->Grid();
    // The 17 rows are the header plus presets 1 to 16.
    QCOMPARE(grid->Rows(), 17);
    QCOMPARE(grid->Cols(), 2);
    std::vector<std::string> headers;
    f.s.settings->SplitText(textid::kFmGridHeaders, headers);
    QCOMPARE(grid->TextMatrix(0, 0).toStdString(), headers.at(0));
    QCOMPARE(grid->TextMatrix(0, 1).toStdString(), headers.at(1));
    for (int row = 1; row <= 16; ++row)
        QCOMPARE(grid->TextMatrix(row, 0), QString::number(row));
    QCOMPARE(grid->ColWidth(0), 40);
    QVERIFY(grid->ColWidth(1) >= 106);
    // The two columns together fill the viewport exactly, with no gap and no scrolling.
    QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());

    // The 211 frequencies without the entry for none (which names no digit).
    QComboBox* vfo = f.dlg->VfoFreqList();
    QCOMPARE(vfo->count(), 211);
    QCOMPARE(vfo->itemText(0), QStringLiteral("87.0"));
    QCOMPARE(vfo->itemText(210), QStringLiteral("108.0"));
    QCOMPARE(vfo->currentText(), QStringLiteral("95.5"));
    // The drop-down has one more entry than the VFOFREQ list: index 211, the entry for none.
    QCOMPARE(f.dlg->Editor()->count(), 212);
}

void RadioDlgTest::choosingAPresetStoresItsIndex() {
    const Presets before = Filled(20, 255);
    RadioFixture f(before);
    QVERIFY(f.Open());
    f.Choose(3, 85);
    QVERIFY(f.dlg->Editor()->isHidden());
    QCOMPARE(f.Cell(3), QStringLiteral("95.5"));
    // The stored bytes are compared before OK to show that choosing writes nothing yet.
    QVERIFY(f.Stored() == before); // nothing before OK
    f.dlg->OkButton()->click();
    Presets expected = before;
    expected[3] = 85;
    QVERIFY(f.Stored() == expected);
    QVERIFY(f.Modified());
}

void RadioDlgTest::theEntryForNoFrequencyStores255() {
    RadioFixture f(Filled(20, 50));
    QVERIFY(f.Open());
    f.Choose(2, 211);
    QCOMPARE(f.Cell(2), f.NoFrequency());
    f.dlg->OkButton()->click();
    // Entry 211 is stored as 255, not as its index, and the next preset keeps its 50.
    QCOMPARE(f.Stored()[2], 255);
    QCOMPARE(f.Stored()[3], 50);
}

void RadioDlgTest::editorOpensOnlyOverPresetCells() {
    RadioFixture f(Filled(20, 50));
    QVERIFY(f.Open());
    CTextTable* grid = f.dlg->Grid();
    dialogdriver::ClickCell(grid, 5, 0);
    QVERIFY(f.dlg->Editor()->isHidden());
    dialogdriver::ClickCell(grid, 5, 1);
    QComboBox* editor = f.dlg->Editor();
    QVERIFY(!editor->isHidden());
    QVERIFY(editor->hasFocus());
    // The drop-down opens on the entry whose index equals the stored byte.
    QCOMPARE(editor->currentIndex(), 50);
    // The drop-down covers the centre of the cell: the cell rectangle is moved into the dialog's
    // coordinates by the grid's position.
    QVERIFY(editor->geometry().contains(grid->CellRect(5, 1).translated(grid->pos()).center()));
    // From the keyboard: space on the current preset.
    dialogdriver::ClickCell(grid, 8, 0);
    QVERIFY(editor->isHidden());
    grid->setFocus();
    QVERIFY(grid->SetCurrentCell(9, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    QVERIFY(!editor->isHidden());
}

// Escape closes the dialog as Cancel does from the grid and the list; an
// open drop-down over a preset first only cancels its choice.
void RadioDlgTest::escapeClosesWhateverHasTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("a selected preset") << QStringLiteral("grid");
    QTest::newRow("the VFOFREQ list") << QStringLiteral("list");
    QTest::newRow("an open editor") << QStringLiteral("editor");
}

void RadioDlgTest::escapeClosesWhateverHasTheFocus() {
    QFETCH(QString, focus);
    RadioFixture f(Filled(20, 5));
    QVERIFY(f.Open());
    // The grid is the target unless a row below replaces it.
    QWidget* target = f.dlg->Grid();
    if (focus == QStringLiteral("grid")) {
        dialogdriver::ClickCell(f.dlg->Grid(), 4, 0);
        QVERIFY(f.dlg->Grid()->hasFocus());
    } else if (focus == QStringLiteral("list")) {
        target = f.dlg->VfoFreqList();
        target->setFocus(Qt::TabFocusReason);
    } else {
        dialogdriver::ClickCell(f.dlg->Grid(), 4, 1);
        QVERIFY(f.dlg->IsEditorOpen());
        // Down moves from entry 5 to entry 6. Escape must then drop that move, so the cell still
        // shows index 5, 87.5, and the dialog stays open.
        QTest::keyClick(f.dlg->Editor(), Qt::Key_Down);
        QTest::keyClick(f.dlg->Editor(), Qt::Key_Escape);
        QVERIFY(f.dlg->isVisible());
        QVERIFY(!f.dlg->IsEditorOpen());
        QCOMPARE(f.Cell(4), QStringLiteral("87.5"));
        // After the drop-down closes, the second Escape goes to whatever widget has the focus
        // then.
        target = QApplication::focusWidget();
    }
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!f.dlg->isVisible());
    QCOMPARE(f.dlg->result(), int(QDialog::Rejected));
    QVERIFY(f.Stored() == Filled(20, 5));
}

void RadioDlgTest::vfoFreqChoiceStoresItsIndex() {
    RadioFixture f(Filled(20, 255));
    QVERIFY(f.Open());
    QComboBox* vfo = f.dlg->VfoFreqList();
    vfo->setFocus();
    // Byte 20 shows 89.0, so one Down selects entry 21, 89.1, which OK stores as 21.
    QTest::keyClick(vfo, Qt::Key_Down);
    QCOMPARE(vfo->currentText(), QStringLiteral("89.1"));
    f.dlg->OkButton()->click();
    Presets expected = Filled(21, 255);
    QVERIFY(f.Stored() == expected);
}

// Typed as the radio shows them, with a dot: the closed VFOFREQ list and the
// preset's in-place list pick the entry typed, not one that merely starts
// with the same megahertz.
void RadioDlgTest::typedMegahertzPickTheirEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::newRow("95.5") << "95.5" << 85;
    QTest::newRow("87.0, the first") << "87.0" << 0;
    // The index is ten times (MHz - 87.0). For example, 100.1 gives 131.
    QTest::newRow("100.1") << "100.1" << 131;
    QTest::newRow("107.9") << "107.9" << 209;
    QTest::newRow("108, the last") << "108" << 210;
}

void RadioDlgTest::typedMegahertzPickTheirEntry() {
    QFETCH(QString, typed);
    QFETCH(int, index);
    const Presets before = Filled(20, 255);
    RadioFixture f(before);
    QVERIFY(f.Open());
    QComboBox* vfo = f.dlg->VfoFreqList();
    vfo->setFocus();
    QTest::keyClicks(vfo, typed);
    // The VFOFREQ list keeps each index in its item data.
    QCOMPARE(vfo->currentData().toInt(), index);

    dialogdriver::ClickCell(f.dlg->Grid(), 5, 1);
    QComboBox* editor = f.dlg->Editor();
    QVERIFY(!editor->isHidden());
    QTest::keyClicks(editor, typed);
    // The drop-down's entries are in index order, so its position is the index itself.
    QCOMPARE(editor->currentIndex(), index);
    dialogdriver::ClickCell(f.dlg->Grid(), 5, 0);
    QVERIFY(editor->isHidden());

    f.dlg->OkButton()->click();
    Presets expected = before;
    expected[0] = index;
    expected[5] = index;
    QVERIFY(f.Stored() == expected);
}

void RadioDlgTest::vfoFreqWithoutEntrySelectsNothingAndKeepsItsByte_data() {
    QTest::addColumn<int>("current");
    QTest::newRow("211, the entry for none") << 211;
    QTest::newRow("212") << 212;
    QTest::newRow("erased 0xFF") << 0xFF;
}

void RadioDlgTest::vfoFreqWithoutEntrySelectsNothingAndKeepsItsByte() {
    QFETCH(int, current);
    const Presets before = Filled(current, 0xFF);
    RadioFixture f(before);
    QVERIFY(f.Open());
    // With no entry for that byte, the list selects nothing, and OK must not overwrite the byte.
    QCOMPARE(f.dlg->VfoFreqList()->currentIndex(), -1);
    f.dlg->OkButton()->click();
    QVERIFY(f.Stored() == before);
}

void RadioDlgTest::cancelWritesNothing() {
    const Presets before = Filled(30, 40);
    RadioFixture f(before);
    QVERIFY(f.Open());
    f.Choose(1, 100);
    f.Choose(16, 211);
    // The preset choices and the VFOFREQ change must all be dropped by Cancel, and the document
    // must stay unmodified.
    f.dlg->VfoFreqList()->setCurrentIndex(5);
    f.dlg->CancelButton()->click();
    QCOMPARE(f.dlg->result(), int(QDialog::Rejected));
    QVERIFY(f.Stored() == before);
    QVERIFY(!f.Modified());
}

// Bytes a radio may hold, any of 0 to 255: OK without a change keeps all 17;
// one preset chosen changes that byte alone.
void RadioDlgTest::untouchedValuesKeepTheirBytes() {
    // A fixed seed makes every round repeatable.
    QRandomGenerator random(74);
    for (int round = 0; round < 20; ++round) {
        Presets before;
        for (int& b : before)
            b = random.bounded(256);
        RadioFixture f(before);
        QVERIFY(f.Open());
        f.dlg->OkButton()->click();
        QVERIFY2(f.Stored() == before, qPrintable(QString::number(round)));
        // A dialog closed with OK and no change must leave the document unmodified.
        QVERIFY(!f.Modified());

        // This opens a new dialog on the bytes just checked.
        QVERIFY(f.Open());
        const int row = 1 + random.bounded(16);
        // Indexes 0 to 210 are stored as themselves. 211 is left out because it stores 255.
        const int index = random.bounded(211);
        f.Choose(row, index);
        f.dlg->OkButton()->click();
        Presets expected = before;
        expected[row] = index;
        QVERIFY2(f.Stored() == expected, qPrintable(QString::number(round)));
    }
}

void RadioDlgTest::presetTextNamingNoEntryKeepsItsByte() {
    const Presets before = Filled(20, 33);
    RadioFixture f(before);
    QVERIFY(f.Open());
    // A text that begins with a digit and equals no entry of the list.
    f.dlg->Grid()->SetTextMatrix(4, 1, QStringLiteral("95,5"));
    f.dlg->OkButton()->click();
    QVERIFY(f.Stored() == before);
}

void RadioDlgTest::enterWithTheEditorOpenKeepsTheChoice() {
    RadioFixture f(Filled(20, 255));
    QVERIFY(f.Open());
    dialogdriver::ClickCell(f.dlg->Grid(), 6, 1);
    QComboBox* editor = f.dlg->Editor();
    QVERIFY(!editor->isHidden());
    // Home and then Down select entry 1. Return accepts the whole dialog, and the choice still
    // open in the drop-down is stored.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
    QCOMPARE(f.Stored()[6], 1);
}

// Headers missing from text 1120 stay empty; an entry for none that begins
// with a digit is in the VFOFREQ list and stands for index 211 there.
void RadioDlgTest::languageTexts() {
    RadioFixture f(Filled(211, 255));
    std::string lang = testsupport::ReadText(f.s.Path("QLB_EN.lng"));
    // Text 1120 keeps only its first header, and text 901 becomes a text that begins with a digit.
    const std::pair<std::string, std::string> texts[] = {{"S0201120=", "Preset,600"},
                                                         {"S0200901=", "0 NONE"}};
    for (const auto& [key, value] : texts) {
        const std::size_t at = lang.find(key);
        QVERIFY(at != std::string::npos);
        // This replaces the rest of the key's line, up to its newline, with the new value.
        lang.replace(at, lang.find('\n', at) - at, key + value);
    }
    testsupport::WriteText(f.s.Path("QLB_EN.lng"), lang);
    // The dialog takes m_fmList when it is built, so the change must come before Open.
    f.s.app->m_fmList.back() = "0 NONE";
    QVERIFY(f.Open());
    QCOMPARE(f.dlg->Grid()->TextMatrix(0, 0), QStringLiteral("Preset"));
    // The header that text 1120 no longer holds is empty.
    QCOMPARE(f.dlg->Grid()->TextMatrix(0, 1), QString());
    QComboBox* vfo = f.dlg->VfoFreqList();
    // The entry for none begins with a digit, so the list has 212 entries, and byte 211 selects
    // it.
    QCOMPARE(vfo->count(), 212);
    QCOMPARE(vfo->currentText(), QStringLiteral("0 NONE"));
    QCOMPARE(f.Cell(1), QStringLiteral("0 NONE"));
    f.dlg->OkButton()->click();
    // OK with nothing changed keeps 211 and 255.
    QVERIFY(f.Stored() == Filled(211, 255));
}

void RadioDlgTest::commandOpensTheDialog() {
    RadioFixture f(Filled(85, 255));
    CMainFrame* frame = f.s.app->MainFrame();
    QVERIFY(frame->MenuAction(commandid::kViewRadio)->isEnabled());
    QString shown;
    // The callback reads the dialog while the command is showing it.
    QVERIFY(dialogdriver::RunCommand(frame, commandid::kViewRadio, [&](QDialog* d) {
        if (auto* radio = qobject_cast<CRadioDlg*>(d))
            shown = radio->VfoFreqList()->currentText();
    }));
    QCOMPARE(shown, QStringLiteral("95.5"));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(RadioDlgTest)
#include "RadioDlgTest.moc"
