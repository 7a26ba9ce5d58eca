// The EEPROM map: the table of the whole image, the cell display, the change
// list against the last opening of the run, and Device > E2 Map / F5.
#include "DialogDriver.h"
#include "FormDriver.h"

#include "gui/dialogs/EepromMapDialog.h"
#include "gui/frame/CommandIds.h"
#include "gui/view/ChannelGrid.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

#include <cstring>

using namespace formdriver;

namespace {

const QColor kChangeColour(0x7B, 0xEA, 0x32);

MemoryImage Pattern() {
    MemoryImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 7 + i / 256);
    return image;
}

// n bytes of the image from address on, as numbers for a readable failure.
std::vector<int> Bytes(const MemoryImage& image, std::size_t address, std::size_t n) {
    return std::vector<int>(image.begin() + address, image.begin() + address + n);
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

// The addresses whose cells carry the change colour.
std::vector<int> GreenCells(const EepromMapDialog* map) {
    std::vector<int> at;
    for (int address = 0; address < static_cast<int>(memmap::kImageSize); ++address) {
        const QTableWidgetItem* cell = map->Grid()->item(address / 16, 1 + address % 16);
        if (cell && cell->background().style() != Qt::NoBrush &&
            cell->background().color() == kChangeColour)
            at.push_back(address);
    }
    return at;
}

struct MapState {
    QStringList lines;
    std::vector<int> green;
    QString cell0013;
};

// F5 on the main window; what the map showed.
MapState OpenByF5(GuiSession& s, bool* shown = nullptr) {
    MapState state;
    const bool opened = dialogdriver::PressKey(s.app->MainFrame(), Qt::Key_F5, [&](QDialog* d) {
        auto* map = qobject_cast<EepromMapDialog*>(d);
        if (!map)
            return;
        state.lines = Lines(map->ChangeList());
        state.green = GreenCells(map);
        state.cell0013 = map->Grid()->TextMatrix(2, 4);
    });
    if (shown)
        *shown = opened;
    return state;
}

} // namespace

class EepromMapDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() { EepromMapDialog::ForgetSnapshot(); }
    void tableShowsEveryByteUnderItsLabels();
    void columnsShareTheGridWidthCentred();
    void enteringACellShowsItsAddressAndValue_data();
    void enteringACellShowsItsAddressAndValue();
    void changesListedAgainstThePreviousOpening();
    void openingsOfTheMapKeepNoScratchFile();
    void characterColumnShowsEachRowsBytes();
    void aChangeLineLeadsToItsByte();
    void escapeClosesWhateverHasTheFocus_data();
    void escapeClosesWhateverHasTheFocus();
    void menuEntryAndF5ByLevel_data();
    void menuEntryAndF5ByLevel();
};

void EepromMapDialogTest::tableShowsEveryByteUnderItsLabels() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    const MemoryImage image = Pattern();
    EepromMapDialog map(image, *s.settings);
    CTextTable* grid = map.Grid();
    QVERIFY(grid);
    QCOMPARE(grid->Rows(), 513);
    QCOMPARE(grid->Cols(), 18);
    QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("Addr."));
    QCOMPARE(grid->TextMatrix(0, 1), QStringLiteral("__0"));
    QCOMPARE(grid->TextMatrix(0, 11), QStringLiteral("__A"));
    QCOMPARE(grid->TextMatrix(0, 16), QStringLiteral("__F"));
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("000_"));
    QCOMPARE(grid->TextMatrix(0x8F, 0), QStringLiteral("08E_"));
    QCOMPARE(grid->TextMatrix(512, 0), QStringLiteral("1FF_"));
    for (int address = 0; address < static_cast<int>(image.size()); ++address) {
        const QString expected = QString::asprintf("%02X", image[address]);
        const QString shown = grid->TextMatrix(address / 16 + 1, address % 16 + 1);
        QVERIFY2(shown == expected, qPrintable(QString::number(address, 16)));
    }
    // A map opened for the first time in the run lists nothing.
    QCOMPARE(map.ChangeList()->count(), 0);
    QVERIFY(GreenCells(&map).empty());
}

void EepromMapDialogTest::columnsShareTheGridWidthCentred() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    EepromMapDialog map(Pattern(), *s.settings);
    QVERIFY(dialogdriver::ShowActive(&map));
    CTextTable* grid = map.Grid();
    const int w = grid->columnWidth(1);
    QVERIFY(w > 0);
    int total = grid->columnWidth(0);
    for (int c = 1; c <= 16; ++c) {
        QCOMPARE(grid->columnWidth(c), w);
        total += grid->columnWidth(c);
    }
    // The label column is 1.4 times a byte column, give or take the
    // rounding, and all 17 fit beside the vertical scroll bar.
    QVERIFY(std::abs(grid->columnWidth(0) - w * 14 / 10) <= 2);
    QVERIFY(total <= grid->viewport()->width());
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    for (int c = 0; c <= 16; ++c)
        QCOMPARE(grid->ColAlignment(c), int(CTextTable::kCenterCenter));
    QCOMPARE(Qt::Alignment(grid->item(0x8E, 4)->textAlignment()), Qt::AlignCenter);
    QCOMPARE(grid->RowHeight(0), 2 * grid->RowHeight(1));
}

void EepromMapDialogTest::enteringACellShowsItsAddressAndValue_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("label");
    QTest::newRow("first") << 0x0000 << "$0000:";
    QTest::newRow("row 08E_, column __3") << 0x08E3 << "$08E3:";
    QTest::newRow("last") << 0x1FFF << "$1FFF:";
}

void EepromMapDialogTest::enteringACellShowsItsAddressAndValue() {
    QFETCH(int, address);
    QFETCH(QString, label);
    GuiSession s(GuiSession::ShippedIni().c_str());
    MemoryImage image = Pattern();
    image[address] = 0x34;
    image[0x0001] = 0x0A;
    EepromMapDialog map(image, *s.settings);
    QVERIFY(dialogdriver::ShowActive(&map));
    CTextTable* grid = map.Grid();
    // Start elsewhere, so that entering the cell is a change of cell.
    QVERIFY(grid->SetCurrentCell(1, 2));
    QCOMPARE(map.AddressText()->text(), QStringLiteral("$0001:"));
    QCOMPARE(map.ValueText()->text(), QStringLiteral("0x0A"));
    dialogdriver::ClickCell(grid, address / 16 + 1, address % 16 + 1);
    QCOMPARE(map.AddressText()->text(), label);
    QCOMPARE(map.ValueText()->text(), QStringLiteral("0x34"));
    // The table is only shown: a typed key changes no cell.
    QTest::keyClicks(grid, QStringLiteral("12"));
    QCOMPARE(grid->TextMatrix(address / 16 + 1, address % 16 + 1), QStringLiteral("34"));
}

// The first F5 lists nothing; then channel 1's receive frequency typed into
// the grid and its editor left open: the next F5 commits it, packs, and lists
// exactly the bytes that changed (written out below), in address order and
// green; a third F5 with nothing changed lists nothing again.
void EepromMapDialogTest::changesListedAgainstThePreviousOpening() {
    GuiSession s(IniWithRange(0).c_str());
    QVERIFY(Activate(s));
    bool shown = false;
    MapState first = OpenByF5(s, &shown);
    QVERIFY(shown);
    QVERIFY(first.lines.isEmpty());
    QVERIFY(first.green.empty());
    s.app->View()->CommitEdits();
    // Channel 1 of a new image: RX and TX 136.00000 MHz, packed BCD 0x13600000
    // stored little-endian at 0x0010 and 0x0014.
    const MemoryImage before = s.app->Image();
    QCOMPARE(Bytes(before, 0x0010, 8),
             (std::vector<int>{0x00, 0x00, 0x60, 0x13, 0x00, 0x00, 0x60, 0x13}));
    // The desktop gives the main window back its activation when the map closes.
    QVERIFY(Activate(s));

    CChannelGrid* channels = s.app->View()->ChannelGrid();
    CTextTable* grid = channels->Grid();
    dialogdriver::ClickCell(grid, 1, CChannelGrid::kColRx);
    QLineEdit* editor = channels->FrequencyEditor();
    QVERIFY(!editor->isHidden());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("145.1125"));
    QVERIFY(!editor->isHidden());

    // 145.11250 MHz is 0x14511250; TX, equal to RX, goes along: the eight
    // frequency bytes change, nothing else.
    const MapState second = OpenByF5(s);
    QVERIFY(editor->isHidden());
    QCOMPARE(Bytes(s.app->Image(), 0x0010, 8),
             (std::vector<int>{0x50, 0x12, 0x51, 0x14, 0x50, 0x12, 0x51, 0x14}));
    QCOMPARE(
        second.lines,
        (QStringList{QStringLiteral("$0010:0x00 -> 0x50"), QStringLiteral("$0011:0x00 -> 0x12"),
                     QStringLiteral("$0012:0x60 -> 0x51"), QStringLiteral("$0013:0x13 -> 0x14"),
                     QStringLiteral("$0014:0x00 -> 0x50"), QStringLiteral("$0015:0x00 -> 0x12"),
                     QStringLiteral("$0016:0x60 -> 0x51"), QStringLiteral("$0017:0x13 -> 0x14")}));
    QVERIFY(second.green ==
            (std::vector<int>{0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017}));
    QCOMPARE(second.cell0013, QStringLiteral("14"));

    const MapState third = OpenByF5(s);
    QVERIFY(third.lines.isEmpty());
    QVERIFY(third.green.empty());
}

void EepromMapDialogTest::openingsOfTheMapKeepNoScratchFile() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(s.QPath("")));
    OpenByF5(s);
    OpenByF5(s);
    const QStringList left = QDir(s.QPath("")).entryList({QStringLiteral("*.tmp")}, QDir::Files);
    QDir::setCurrent(cwd);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// Beside the hex, each row's sixteen bytes as characters: printable ASCII
// as it is, every other byte as a dot; the column fits beside the bytes.
void EepromMapDialogTest::characterColumnShowsEachRowsBytes() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    MemoryImage image{};
    image.fill(0xFF);
    const char text[] = "KV240 Tessa~\x7f";
    std::memcpy(image.data() + 0x20, text, 14);
    image[0x2E] = 0x00;
    image[0x2F] = 0x20;
    EepromMapDialog map(image, *s.settings);
    QVERIFY(dialogdriver::ShowActive(&map));
    CTextTable* grid = map.Grid();
    QCOMPARE(grid->TextMatrix(0, EepromMapDialog::kCharsCol), QStringLiteral("0123456789ABCDEF"));
    QCOMPARE(grid->TextMatrix(3, EepromMapDialog::kCharsCol), QStringLiteral("KV240 Tessa~... "));
    QCOMPARE(grid->TextMatrix(1, EepromMapDialog::kCharsCol), QString(16, QLatin1Char('.')));
    QCOMPARE(EepromMapDialog::CharacterText(reinterpret_cast<const unsigned char*>("A\x1f"), 2),
             QStringLiteral("A."));
    int total = 0;
    for (int c = 0; c <= EepromMapDialog::kCharsCol; ++c)
        total += grid->columnWidth(c);
    QVERIFY(total <= grid->viewport()->width());
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    // Its cells name no byte: entering one leaves the address shown.
    QVERIFY(grid->SetCurrentCell(3, 2));
    QCOMPARE(map.AddressText()->text(), QStringLiteral("$0021:"));
    QVERIFY(grid->SetCurrentCell(3, EepromMapDialog::kCharsCol));
    QCOMPARE(map.AddressText()->text(), QStringLiteral("$0021:"));
}

// A click on a line of the change list makes its byte the current cell,
// scrolled into view, with its address and value shown.
void EepromMapDialogTest::aChangeLineLeadsToItsByte() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    MemoryImage image = Pattern();
    EepromMapDialog::TakeSnapshot(image);
    image[0x0011] ^= 0xFF;
    image[0x1E42] = 0x5A;
    EepromMapDialog map(image, *s.settings);
    QVERIFY(dialogdriver::ShowActive(&map));
    QListWidget* list = map.ChangeList();
    // Pattern: byte n holds n x 7 + n / 256, low 8 bits.
    QCOMPARE(Lines(list), (QStringList{QStringLiteral("$0011:0x77 -> 0x88"),
                                       QStringLiteral("$1E42:0xEC -> 0x5A")}));
    QListWidgetItem* line = list->item(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(line).center());
    CTextTable* grid = map.Grid();
    QCOMPARE(grid->Row(), 0x1E4 + 1);
    QCOMPARE(grid->Col(), 0x2 + 1);
    QCOMPARE(map.AddressText()->text(), QStringLiteral("$1E42:"));
    QCOMPARE(map.ValueText()->text(), QStringLiteral("0x5A"));
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(0x1E4, 3))));
    // The keyboard in the list goes the same way.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(map.AddressText()->text(), QStringLiteral("$0011:"));
}

void EepromMapDialogTest::escapeClosesWhateverHasTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("a selected byte") << QStringLiteral("grid");
    QTest::newRow("the change list") << QStringLiteral("list");
}

void EepromMapDialogTest::escapeClosesWhateverHasTheFocus() {
    QFETCH(QString, focus);
    GuiSession s(GuiSession::ShippedIni().c_str());
    EepromMapDialog map(Pattern(), *s.settings);
    QVERIFY(dialogdriver::ShowActive(&map));
    QWidget* target = map.Grid();
    if (focus == QStringLiteral("grid"))
        dialogdriver::ClickCell(map.Grid(), 5, 5);
    else
        target = map.ChangeList();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!map.isVisible());
}

void EepromMapDialogTest::menuEntryAndF5ByLevel_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("level 0") << 0;
    QTest::newRow("level 5") << 5;
    QTest::newRow("level 9") << 9;
}

void EepromMapDialogTest::menuEntryAndF5ByLevel() {
    QFETCH(int, level);
    GuiSession s(GuiSession::ShippedIniWith("Level", std::to_string(level)).c_str());
    QVERIFY(Activate(s));
    bool shown = false;
    OpenByF5(s, &shown);
    QVERIFY(shown);
    QAction* entry = s.app->MainFrame()->MenuAction(commandid::kDeviceE2Map);
    QCOMPARE(entry != nullptr, level == 9);
    if (entry) {
        QVERIFY(entry->isEnabled());
        bool fromMenu = false;
        dialogdriver::ArmShownHook(fromMenu, {});
        entry->trigger();
        CShownHookDialog::SetShownHook(nullptr);
        QVERIFY(fromMenu);
    }
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(EepromMapDialogTest)
#include "EepromMapDialogTest.moc"
