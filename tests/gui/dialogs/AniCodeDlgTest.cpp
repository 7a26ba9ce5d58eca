// ANI CODE: the group opened first, the grid, the in-place editor and its
// characters, group switching, OK and Cancel, and codes the user did not
// touch keeping their stored bytes.
#include "DialogDriver.h"
#include "GuiSession.h"

#include "core/codec/RadioData.h"
#include "core/settings/TextIds.h"
#include "gui/controls/FilteredEdit.h"
#include "gui/dialogs/AniCodeDlg.h"
#include "gui/frame/CommandIds.h"
#include "gui/view/TEVView.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr int kGroupBytes = memmap::kAniCodesPerGroup * memmap::kNameSize;
using Bytes = std::vector<unsigned char>;

void SilentBeep() {}

// A code's six bytes as the ANI table holds them: character codes (0-9 as
// themselves, A-Z from 12), 0xFF after the end.
Bytes CodeBytes(std::initializer_list<unsigned char> codes) {
    Bytes bytes(codes);
    bytes.resize(memmap::kNameSize, 0xFF);
    return bytes;
}

// A session whose record store holds a code "G<n>A" first and "2ND" second in
// every group n (1 to 10), written byte by byte, the rest of the table empty,
// and the ANI group byte given; the dialog on it, shown and active.
struct AniFixture {
    explicit AniFixture(int groupByte, const std::string& ini = GuiSession::ShippedIni())
        : s(ini.c_str()) {
        data = s.app->GetRadioData();
        s.Change([groupByte](CRadioData& d) {
            unsigned char* table = d.GetStore().aniCodes;
            std::memset(table, 0xFF, sizeof d.GetStore().aniCodes);
            for (int g = 0; g < memmap::kAniGroups; ++g) {
                const Bytes first = g < 9 ? CodeBytes({18, static_cast<unsigned char>(g + 1), 12})
                                          : CodeBytes({18, 1, 0, 12}); // G10A
                const Bytes second = CodeBytes({2, 25, 15});           // 2ND
                std::memcpy(table + g * kGroupBytes, first.data(), first.size());
                std::memcpy(table + g * kGroupBytes + memmap::kNameSize, second.data(),
                            second.size());
            }
            d.GetStore().aniIdentity[0] = static_cast<unsigned char>(groupByte);
        });
        s.MakeClean();
    }
    bool Modified() { return s.app->Document()->IsModified(); }
    bool Open() {
        dlg = std::make_unique<CAniCodeDlg>(*s.app->Radio(), *s.settings, s.app->MainFrame());
        return dialogdriver::ShowActive(dlg.get());
    }
    Bytes Table() const {
        const unsigned char* t = data->GetStore().aniCodes;
        return Bytes(t, t + sizeof data->GetStore().aniCodes);
    }
    QString Cell(int row) const { return dlg->Grid()->TextMatrix(row, 1); }
    // Opens the editor on a code with a click and types into it.
    void Type(int row, const QString& typed) {
        dialogdriver::ClickCell(dlg->Grid(), row, 1);
        dlg->Editor()->selectAll();
        QTest::keyClick(dlg->Editor(), Qt::Key_Backspace);
        QTest::keyClicks(dlg->Editor(), typed);
    }
    // Types a code and leaves the editor by clicking the number column.
    void Enter(int row, const QString& typed) {
        Type(row, typed);
        dialogdriver::ClickCell(dlg->Grid(), row, 0);
    }
    void ChooseGroup(int position) {
        QComboBox* list = dlg->GroupList();
        list->setFocus(Qt::TabFocusReason);
        while (list->currentIndex() < position)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > position)
            QTest::keyClick(list, Qt::Key_Up);
    }
    // The six bytes of code index (0 to 79) of table group group (0 to 9).
    Bytes StoredCode(int group, int index) const {
        const Bytes table = Table();
        const std::size_t at =
            static_cast<std::size_t>(group * kGroupBytes + index * memmap::kNameSize);
        return Bytes(table.begin() + at, table.begin() + at + memmap::kNameSize);
    }

    GuiSession s;
    const CRadioData* data = nullptr;
    std::unique_ptr<CAniCodeDlg> dlg;
};

} // namespace

class AniCodeDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FilteredEdit::SetBeepHook(SilentBeep); }
    void opensOnTheStoredGroup_data();
    void opensOnTheStoredGroup();
    void gridShowsNumbersHeadersAndCodes_data();
    void gridShowsNumbersHeadersAndCodes();
    void editorTakesCodeCharactersAndCommitsCapitals();
    void editorOpensOnlyOverCodeCells();
    void escapeLeavesTheCodeAsItWas();
    void escapeClosesWhateverHasTheFocus_data();
    void escapeClosesWhateverHasTheFocus();
    void typingOnACodeEditsItAndTabOrEnterMoveOn();
    void groupsKeepTheirEditsUntilOk();
    void cancelDiscardsTheEditsOfEveryGroup();
    void enterWithTheEditorOpenKeepsTheEditAndMovesOn();
    void untouchedCodesKeepTheirStoredBytes();
    void languageListsTooShort();
    void commandStoresTheFormFirst();
};

void AniCodeDlgTest::opensOnTheStoredGroup_data() {
    QTest::addColumn<int>("groupByte");
    QTest::addColumn<int>("position");
    QTest::newRow("1 opens the first") << 1 << 0;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("9") << 9 << 8;
    QTest::newRow("0 opens the tenth") << 0 << 9;
    QTest::newRow("10 opens the tenth") << 10 << 9;
    QTest::newRow("erased 0xFF") << 0xFF << (0xFF + 9) % 10;
    QTest::newRow("11") << 11 << 0;
}

void AniCodeDlgTest::opensOnTheStoredGroup() {
    QFETCH(int, groupByte);
    QFETCH(int, position);
    AniFixture f(groupByte);
    QVERIFY(f.Open());
    QCOMPARE(f.dlg->CurrentGroup(), position);
    QCOMPARE(f.dlg->GroupList()->currentIndex(), position);
    QCOMPARE(f.Cell(1), QStringLiteral("G%1A").arg(position + 1));
    // The dialog never writes the group byte.
    f.dlg->OkButton()->click();
    QCOMPARE(int(f.data->GetStore().aniIdentity[0]), groupByte);
}

void AniCodeDlgTest::gridShowsNumbersHeadersAndCodes_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

void AniCodeDlgTest::gridShowsNumbersHeadersAndCodes() {
    QFETCH(int, language);
    AniFixture f(1, GuiSession::ShippedIniWith("Language", std::to_string(language)));
    QVERIFY(f.Open());
    CTextTable* grid = f.dlg->Grid();
    QCOMPARE(grid->Rows(), 81);
    QCOMPARE(grid->Cols(), 2);
    std::vector<std::string> headers;
    f.s.settings->SplitText(textid::kAniGridHeaders, headers);
    QCOMPARE(int(headers.size()), 2);
    QCOMPARE(grid->TextMatrix(0, 0).toStdString(), headers[0]);
    QCOMPARE(grid->TextMatrix(0, 1).toStdString(), headers[1]);
    for (int row = 1; row <= 80; ++row)
        QCOMPARE(grid->TextMatrix(row, 0), QString::number(row));
    QCOMPARE(f.Cell(2), QStringLiteral("2ND"));
    QCOMPARE(f.Cell(80), QString());
    QCOMPARE(grid->ColWidth(0), 40);
    QVERIFY(grid->ColWidth(1) >= 86);
    QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
    QCOMPARE(grid->ColAlignment(1), int(CTextTable::kCenterCenter));
    // The group list names the ten groups in the language's words.
    QCOMPARE(f.dlg->GroupList()->count(), 10);
    QCOMPARE(f.dlg->windowTitle().toStdString(), f.s.settings->GetText(CAniCodeDlg::kTemplateId));
}

void AniCodeDlgTest::editorTakesCodeCharactersAndCommitsCapitals() {
    AniFixture f(1);
    QVERIFY(f.Open());
    FilteredEdit* editor = f.dlg->Editor();
    std::string allowed = editor->Allowed();
    std::sort(allowed.begin(), allowed.end());
    std::string expected = "0123456789_ abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+*";
    std::sort(expected.begin(), expected.end());
    QCOMPARE(QString::fromStdString(allowed), QString::fromStdString(expected));

    f.Type(3, QStringLiteral("a#-b 1*9"));
    // '#' and '-' refused; the seventh character cannot be typed.
    QCOMPARE(editor->text(), QStringLiteral("ab 1*9"));
    QTest::keyClicks(editor, QStringLiteral("z"));
    QCOMPARE(editor->text(), QStringLiteral("ab 1*9"));
    QCOMPARE(f.Cell(3), QString());
    dialogdriver::ClickCell(f.dlg->Grid(), 5, 0);
    QVERIFY(editor->isHidden());
    QCOMPARE(f.Cell(3), QStringLiteral("AB 1*9"));
    f.dlg->OkButton()->click();
    QVERIFY(f.StoredCode(0, 2) == CodeBytes({12, 13, 11, 1, 40, 9})); // AB 1*9
}

void AniCodeDlgTest::editorOpensOnlyOverCodeCells() {
    AniFixture f(1);
    QVERIFY(f.Open());
    CTextTable* grid = f.dlg->Grid();
    FilteredEdit* editor = f.dlg->Editor();
    dialogdriver::ClickCell(grid, 4, 0);
    QVERIFY(editor->isHidden());
    // The current cell on a code, the mouse on the header row: still nothing.
    QVERIFY(grid->SetCurrentCell(2, 1));
    dialogdriver::ClickCell(grid, 0, 1);
    QVERIFY(editor->isHidden());

    dialogdriver::ClickCell(grid, 2, 1);
    QVERIFY(!editor->isHidden());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), QStringLiteral("2ND"));
    QCOMPARE(editor->selectedText(), QStringLiteral("2ND"));
    // The editor covers the cell it edits.
    const QRect cell = grid->CellRect(2, 1).translated(grid->pos());
    QVERIFY(editor->geometry().contains(cell.center()));
    QVERIFY(editor->geometry().width() >= cell.width() - 1);

    // Space on the current code cell opens it too, from the keyboard.
    dialogdriver::ClickCell(grid, 6, 0);
    QVERIFY(editor->isHidden());
    grid->setFocus();
    QVERIFY(grid->SetCurrentCell(7, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    QVERIFY(!editor->isHidden());
    QVERIFY(editor->geometry().contains(grid->CellRect(7, 1).translated(grid->pos()).center()));
}

void AniCodeDlgTest::escapeLeavesTheCodeAsItWas() {
    AniFixture f(1);
    QVERIFY(f.Open());
    f.Type(2, QStringLiteral("99"));
    QTest::keyClick(f.dlg->Editor(), Qt::Key_Escape);
    QVERIFY(f.dlg->Editor()->isHidden());
    QVERIFY(f.dlg->isVisible());
    QCOMPARE(f.Cell(2), QStringLiteral("2ND"));
}

// Escape closes the dialog as Cancel does from wherever the keyboard is;
// an open editor first only cancels its edit.
void AniCodeDlgTest::escapeClosesWhateverHasTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("a selected code") << QStringLiteral("grid");
    QTest::newRow("the group list") << QStringLiteral("group");
    QTest::newRow("an open editor") << QStringLiteral("editor");
}

void AniCodeDlgTest::escapeClosesWhateverHasTheFocus() {
    QFETCH(QString, focus);
    AniFixture f(1);
    QVERIFY(f.Open());
    const Bytes before = f.Table();
    QWidget* target = f.dlg->Grid();
    if (focus == QStringLiteral("grid")) {
        dialogdriver::ClickCell(f.dlg->Grid(), 3, 0);
        QVERIFY(f.dlg->Grid()->hasFocus());
    } else if (focus == QStringLiteral("group")) {
        target = f.dlg->GroupList();
        target->setFocus(Qt::TabFocusReason);
    } else {
        f.Type(2, QStringLiteral("99"));
        target = f.dlg->Editor();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(f.dlg->isVisible());
        QVERIFY(f.dlg->Editor()->isHidden());
        QCOMPARE(f.Cell(2), QStringLiteral("2ND"));
        target = QApplication::focusWidget();
        QCOMPARE(target, static_cast<QWidget*>(f.dlg->Grid()));
    }
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!f.dlg->isVisible());
    QCOMPARE(f.dlg->result(), int(QDialog::Rejected));
    QVERIFY(f.Table() == before);
}

// A character typed on a selected code opens the editor with it, as in the
// channel grid; Tab and Enter keep the edit and go on to the next code, on
// which typing edits again.
void AniCodeDlgTest::typingOnACodeEditsItAndTabOrEnterMoveOn() {
    AniFixture f(1);
    QVERIFY(f.Open());
    CTextTable* grid = f.dlg->Grid();
    grid->setFocus();
    QVERIFY(grid->SetCurrentCell(3, 1));
    QTest::keyClick(grid, Qt::Key_A);
    QVERIFY(f.dlg->IsEditorOpen());
    QCOMPARE(f.dlg->Editor()->text(), QStringLiteral("a"));
    QTest::keyClicks(f.dlg->Editor(), QStringLiteral("b1"));
    QTest::keyClick(f.dlg->Editor(), Qt::Key_Tab);
    QVERIFY(!f.dlg->IsEditorOpen());
    QCOMPARE(f.Cell(3), QStringLiteral("AB1"));
    QCOMPARE(grid->Row(), 4);
    QVERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_7);
    QTest::keyClick(f.dlg->Editor(), Qt::Key_Return);
    QCOMPARE(f.Cell(4), QStringLiteral("7"));
    QCOMPARE(grid->Row(), 5);
    // Enter on the grid moves on too: the dialog stays.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->Row(), 6);
    QVERIFY(f.dlg->isVisible());
    f.dlg->OkButton()->click();
    QVERIFY(f.StoredCode(0, 2) == CodeBytes({12, 13, 1})); // AB1
    QVERIFY(f.StoredCode(0, 3) == CodeBytes({7}));
}

// Group 1 edited, group 2 chosen and edited, group 1 chosen again: its edit
// is still there; OK stores both.
void AniCodeDlgTest::groupsKeepTheirEditsUntilOk() {
    AniFixture f(1);
    QVERIFY(f.Open());
    const Bytes before = f.Table();
    f.Enter(1, QStringLiteral("111"));
    f.ChooseGroup(1);
    QCOMPARE(f.dlg->CurrentGroup(), 1);
    QCOMPARE(f.Cell(1), QStringLiteral("G2A"));
    f.Enter(4, QStringLiteral("222"));
    // Nothing reaches the record store before OK.
    QVERIFY(f.Table() == before);
    f.ChooseGroup(0);
    QCOMPARE(f.Cell(1), QStringLiteral("111"));
    f.ChooseGroup(1);
    QCOMPARE(f.Cell(4), QStringLiteral("222"));
    f.dlg->OkButton()->click();
    QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
    QVERIFY(f.StoredCode(0, 0) == CodeBytes({1, 1, 1}));
    QVERIFY(f.StoredCode(1, 3) == CodeBytes({2, 2, 2}));
    QVERIFY(f.Modified());
    // Only those two codes changed.
    const Bytes after = f.Table();
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            const std::size_t code = i / memmap::kNameSize;
            QVERIFY(code == 0 || code == memmap::kAniCodesPerGroup + 3);
            ++changed;
        }
    QVERIFY(changed > 0);
}

void AniCodeDlgTest::cancelDiscardsTheEditsOfEveryGroup() {
    AniFixture f(1);
    QVERIFY(f.Open());
    const Bytes before = f.Table();
    f.Enter(1, QStringLiteral("111"));
    f.ChooseGroup(1);
    f.Enter(4, QStringLiteral("222"));
    f.dlg->CancelButton()->click();
    QCOMPARE(f.dlg->result(), int(QDialog::Rejected));
    QVERIFY(f.Table() == before);
    QVERIFY(!f.Modified());
}

// Enter in an open editor keeps the edit and goes on to the next code (the
// dialog stays); OK then stores it, as it stores an edit still open.
void AniCodeDlgTest::enterWithTheEditorOpenKeepsTheEditAndMovesOn() {
    AniFixture f(1);
    QVERIFY(f.Open());
    f.Type(5, QStringLiteral("x1"));
    QVERIFY(!f.dlg->Editor()->isHidden());
    QTest::keyClick(f.dlg->Editor(), Qt::Key_Return);
    QVERIFY(f.dlg->isVisible());
    QVERIFY(f.dlg->Editor()->isHidden());
    QCOMPARE(f.Cell(5), QStringLiteral("X1"));
    QCOMPARE(f.dlg->Grid()->Row(), 6);
    f.Type(6, QStringLiteral("y2"));
    f.dlg->OkButton()->click();
    QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
    QVERIFY(f.StoredCode(0, 4) == CodeBytes({35, 1})); // X1
    QVERIFY(f.StoredCode(0, 5) == CodeBytes({36, 2})); // Y2
}

// Tables of codes a radio may hold, also codes with bytes that name no
// character and gaps before later characters: opening and OK changes no byte;
// one code typed changes that code's six bytes and nothing else.
void AniCodeDlgTest::untouchedCodesKeepTheirStoredBytes() {
    AniFixture f(1);
    QRandomGenerator random(14);
    const unsigned char kinds[] = {0, 9, 10, 11, 12, 37, 38, 39, 40, 41, 42, 0x7F, 0xFE, 0xFF};
    for (int round = 0; round < 12; ++round) {
        const int groupByte = random.bounded(11);
        f.s.Change([&](CRadioData& d) {
            unsigned char* table = d.GetStore().aniCodes;
            for (std::size_t i = 0; i < sizeof d.GetStore().aniCodes; ++i)
                table[i] = kinds[random.bounded(int(std::size(kinds)))];
            d.GetStore().aniIdentity[0] = static_cast<unsigned char>(groupByte);
        });
        const Bytes before = f.Table();

        QVERIFY(f.Open());
        // Every group looked at, none edited.
        for (int g = 0; g < memmap::kAniGroups; ++g)
            f.ChooseGroup(g);
        f.dlg->OkButton()->click();
        QVERIFY2(f.Table() == before, qPrintable(QString::number(round)));

        QVERIFY(f.Open());
        const int group = f.dlg->CurrentGroup();
        const int row = 1 + random.bounded(80);
        const QString typed = QStringLiteral("R%1").arg(round);
        f.Type(row, typed);
        f.dlg->OkButton()->click();
        const Bytes after = f.Table();
        const std::size_t first = group * kGroupBytes + (row - 1) * memmap::kNameSize;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (i < first || i >= first + memmap::kNameSize)
                QVERIFY2(after[i] == before[i], qPrintable(QString::number(i, 16)));
        // R is code 29, the round's digits follow.
        Bytes expected = {29};
        for (const char digit : std::to_string(round))
            expected.push_back(static_cast<unsigned char>(digit - '0'));
        expected.resize(memmap::kNameSize, 0xFF);
        QVERIFY(f.StoredCode(group, row - 1) == expected);
    }
}

// Headers and group items missing from the language file: the header stays
// empty and every group is still in the list.
void AniCodeDlgTest::languageListsTooShort() {
    AniFixture f(1);
    std::string lang = testsupport::ReadText(f.s.Path("QLB_EN.lng"));
    const std::pair<std::string, std::string> shortLists[] = {{"S0201140=", "No."},
                                                              {"S0201142=", "0.A;1.B"}};
    for (const auto& [key, value] : shortLists) {
        const std::size_t at = lang.find(key);
        QVERIFY(at != std::string::npos);
        lang.replace(at, lang.find('\n', at) - at, key + value);
    }
    testsupport::WriteText(f.s.Path("QLB_EN.lng"), lang);
    f.s.Change([](CRadioData& d) { d.GetStore().aniIdentity[0] = 0; });
    QVERIFY(f.Open());
    QCOMPARE(f.dlg->Grid()->TextMatrix(0, 0), QStringLiteral("No."));
    QCOMPARE(f.dlg->Grid()->TextMatrix(0, 1), QString());
    QCOMPARE(f.dlg->GroupList()->count(), 10);
    QCOMPARE(f.dlg->CurrentGroup(), 9);
    QCOMPARE(f.Cell(1), QStringLiteral("G10A"));
    f.ChooseGroup(4);
    QCOMPARE(f.Cell(1), QStringLiteral("G5A"));
}

// View > ANI: an ANI group just chosen on the form is the one the dialog
// opens on.
void AniCodeDlgTest::commandStoresTheFormFirst() {
    AniFixture f(1);
    CMainFrame* frame = f.s.app->MainFrame();
    QVERIFY(frame->MenuAction(commandid::kViewAni)->isEnabled());
    auto* formGroup = f.s.app->View()->Item<QComboBox>(1253);
    QVERIFY(formGroup);
    const int item = formGroup->findData(3);
    QVERIFY(item >= 0);
    formGroup->setCurrentIndex(item);
    int shownGroup = -1;
    QVERIFY(dialogdriver::RunCommand(frame, commandid::kViewAni, [&](QDialog* d) {
        if (auto* ani = qobject_cast<CAniCodeDlg*>(d))
            shownGroup = ani->CurrentGroup();
    }));
    QCOMPARE(shownGroup, 2);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(AniCodeDlgTest)
#include "AniCodeDlgTest.moc"
