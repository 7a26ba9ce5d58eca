// The Edit menu's channel-row commands on the grid: the clipboard in our own
// form and as CSV text, paste of both, cut, delete, insert, move and sort in
// both banks of the VHF + UHF range and in the single bank of 99, the
// refusals with their messages, one undo step per command.
#include "GridDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/document/ChannelRows.h"
#include "core/document/EditTexts.h"
#include "core/settings/TextIds.h"
#include "gui/frame/CommandIds.h"
#include "gui/view/VfoGroup.h"

#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

using namespace formdriver;

namespace {

using namespace edittext;

CMainFrame* Frame(GuiSession& s) {
    return s.app->MainFrame();
}

bool Run(GuiSession& s, int id) {
    QAction* action = Frame(s)->MenuAction(id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

std::string Rx(GuiSession& s, int channel) {
    const std::uint32_t bcd =
        codec::Get32(s.app->GetRadioData()->GetStore().channels[channel - 1] + memmap::kRecRx);
    return bcd == 0xFFFFFFFFu ? std::string() : codec::BcdToFrequencyText(bcd);
}

std::string Name(GuiSession& s, int channel) {
    return s.app->GetRadioData()->GetChannelName(channel - 1);
}

QString GridRx(GuiSession& s, int row) {
    const QTableWidgetItem* item = s.app->View()->Grid()->item(row - 1, CChannelGrid::kColRx);
    return item ? item->text() : QString();
}

// Selects one channel (counted from 1) as a click on its row would.
void Select(GuiSession& s, int channel) {
    s.app->View()->ChannelGrid()->SelectChannels(channel - 1, 1);
}

std::vector<int> SelectedChannels(GuiSession& s) {
    std::vector<int> channels;
    for (int index : s.app->View()->ChannelGrid()->SelectedChannels())
        channels.push_back(index + 1);
    return channels;
}

QString Message(GuiSession& s, int number) {
    return QString::fromStdString(s.settings->GetText(number));
}

std::size_t Steps(GuiSession& s) {
    return s.app->Document()->History().UndoCount();
}

// A channel's 16-byte record and 6-byte name as hex, for expectations
// written out byte by byte.
QByteArray RowHex(GuiSession& s, int channel) {
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    QByteArray bytes(reinterpret_cast<const char*>(store.channels[channel - 1]),
                     memmap::kRecordSize);
    bytes += QByteArray(reinterpret_cast<const char*>(store.names[channel - 1]), memmap::kNameSize);
    return bytes.toHex(' ');
}

// Channels as tevcli sets them (rx, tx, name; no tones), by their bytes: RX
// and TX in BCD from the lowest byte, no tones (FF FF each), a new channel's
// flags (3F), the step and name-flag bytes tevcli leaves (FF FE FF), then the
// name in the radio's characters ('A' is 0C, 'B' 0D, ...; FF pads).
const QByteArray kAlphaHex("00 00 50 14 00 00 50 14 ff ff ff ff 3f ff fe ff 0c 17 1b 13 0c ff");
const QByteArray kCharlyHex("00 00 60 14 00 00 60 14 ff ff ff ff 3f ff fe ff 0e 13 0c 1d 17 24");
const QByteArray kBravoHex("00 00 40 14 00 00 40 14 ff ff ff ff 3f ff fe ff 0d 1d 0c 21 1a ff");

// Channels 1 to 4 in VHF and, for the VHF + UHF range, 51 to 54 in UHF; the
// last channel of each bank is left empty.
struct Fixture {
    explicit Fixture(int range, bool bankB = false)
        : ini(IniWithRange(range)), s(ini.c_str()), first(bankB ? 51 : 1),
          last(range == 2 ? first + 48 : 99) {
        std::vector<std::string> sets;
        const char* names[] = {"DELTA", "ALPHA", "CHARLY", "BRAVO"};
        const int mhz[] = {147, 145, 146, 144};
        for (int k = 0; k < 4; ++k) {
            const int channel = first + k;
            const int f = bankB ? mhz[k] + 300 : mhz[k];
            sets.push_back(std::to_string(channel) + " rx=" + std::to_string(f) +
                           ".00000 tx=" + std::to_string(f) + ".00000 name=" + names[k]);
        }
        if (range == 2 && !bankB)
            sets.push_back("51 rx=440.00000 tx=440.00000");
        ok = MakeFile(s, "rows.dat", range, sets) && s.app->OpenDocumentFile(s.QPath("rows.dat")) &&
             Activate(s);
        if (ok && bankB)
            Click(s, CVfoGroup::kIdVfoB);
        ok = ok && s.app->View()->IsVfoAShown() == !bankB;
    }

    std::string ini;
    GuiSession s;
    int first; // the bank's first channel
    int last;  // its last channel
    bool ok = false;
};

} // namespace

class RowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void copyPutsBothFormsOnTheClipboard();
    void pasteTakesOurOwnFormFirst();
    void pasteOfTextFollowsTheImportRules();
    void pasteTakesEverySpreadsheetLayout_data();
    void pasteTakesEverySpreadsheetLayout();
    void pasteRefusesWhatDoesNotFit();
    void ownRowsFollowTheBandsOfTheDocumentTheyLandIn();
    void ownRowsAllOutsideTheBandsPasteNothing();
    void cutEmptiesAndIsOneStep();
    void rowCommandsInEachBank_data();
    void rowCommandsInEachBank();
    void insertRefusesToLoseTheLastChannel();
    void moveKeysKeepTheRowSelected();
    void sortIsOneStepAndUndoesExactly();
    void commandsActOnRowsSelectedByClicks();
    void deletedRowTypedAgainStartsClean_data();
    void deletedRowTypedAgainStartsClean();

private:
    QTemporaryDir m_config;
};

void RowCommandsTest::copyPutsBothFormsOnTheClipboard() {
    Fixture f(0);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    Select(s, 2);
    const Image before = Packed(s);
    QApplication::clipboard()->clear();
    CTextTable* grid = s.app->View()->ChannelGrid()->Grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(Packed(s) == before);
    QCOMPARE(Steps(s), std::size_t(0));

    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime);
    const QByteArray own = mime->data(QString::fromLatin1(channelrows::kMimeType));
    std::vector<channelrows::Row> rows;
    QVERIFY(channelrows::DecodeRows(own.toStdString(), rows));
    QCOMPARE(rows.size(), std::size_t(1));
    const channelrows::Row& row = rows[0];
    QCOMPARE((QByteArray(reinterpret_cast<const char*>(row.record.data()), memmap::kRecordSize) +
              QByteArray(reinterpret_cast<const char*>(row.name.data()), memmap::kNameSize))
                 .toHex(' '),
             kAlphaHex);

    // The text a spreadsheet gets: the exchange header and the one row.
    const QStringList lines = mime->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("Location,Name,Frequency")));
    QVERIFY2(lines[1].startsWith(QStringLiteral("2,ALPHA,145.")), qPrintable(lines[1]));
}

void RowCommandsTest::pasteTakesOurOwnFormFirst() {
    Fixture f(0);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    Select(s, 3);
    QVERIFY(Run(s, commandid::kEditCopy));
    // The text beside our form names another channel: our form wins.
    auto* mime = new QMimeData;
    mime->setData(
        QString::fromLatin1(channelrows::kMimeType),
        QApplication::clipboard()->mimeData()->data(QString::fromLatin1(channelrows::kMimeType)));
    mime->setText(QStringLiteral("Name,Frequency\nOTHER,150.000\n"));
    QApplication::clipboard()->setMimeData(mime);

    const Image before = Packed(s);
    Select(s, 10);
    QVERIFY(Run(s, commandid::kEditPaste));
    QCOMPARE(RowHex(s, 10), kCharlyHex);
    QCOMPARE(GridRx(s, 10), QStringLiteral("146.00000"));
    QCOMPARE(Steps(s), std::size_t(1));
    QCOMPARE(s.app->Document()->History().UndoDescription(), s.settings->GetText(kPaste));
    QVERIFY(Run(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
}

void RowCommandsTest::pasteOfTextFollowsTheImportRules() {
    Fixture f(0);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    // Rows as a text editor holds them: one on the raster, one off it, one
    // outside the bands.
    QApplication::clipboard()->setText(
        QStringLiteral("Name,Frequency\nAIR,145.500\nOFF,145.5031\nFAR,300.000\n"));
    Select(s, 20);
    QVERIFY(Run(s, commandid::kEditPaste));
    QCOMPARE(Rx(s, 20), std::string("145.50000"));
    QCOMPARE(Name(s, 20), std::string("AIR"));
    QCOMPARE(Rx(s, 21), std::string("145.50500")); // put on the raster
    QCOMPARE(Rx(s, 22), std::string());            // skipped
    QCOMPARE(Steps(s), std::size_t(1));
    // The user is told what the rules changed.
    QCOMPARE(s.boxes.size(), 1);
    // What changed, each with the line of the pasted text it happened on.
    QCOMPARE(s.boxes[0].text.split('\n'),
             (QStringList{Message(s, kMsgPasteReport).arg(2).arg(1).arg(1),
                          "frequency 145.503100 MHz is off the 5/6.25 kHz raster: 145.505000 MHz: "
                          "line 3",
                          "skipped: 300.000000 MHz lies outside the band limits: line 4"}));
    QCOMPARE(s.boxes[0].type, unsigned(messages::kOk | messages::kIconInformation));

    // Text that is no channel list pastes nothing and says why.
    QApplication::clipboard()->setText(QStringLiteral("just some words"));
    const Image before = Packed(s);
    QVERIFY(Run(s, commandid::kEditPaste));
    QVERIFY(Packed(s) == before);
    QCOMPARE(s.boxes.size(), 2);
    QVERIFY2(s.boxes[1].text.startsWith(Message(s, kMsgNothingToPaste) + "\n") &&
                 s.boxes[1].text.contains("comma, semicolon or tab separated") &&
                 s.boxes[1].text.contains("Frequency and any of Location, Name"),
             qPrintable(s.boxes[1].text));
}

// Cells copied from a spreadsheet (tab separated), semicolon and comma lists,
// with or without a byte-order mark, paste the same channels.
void RowCommandsTest::pasteTakesEverySpreadsheetLayout_data() {
    QTest::addColumn<QString>("text");
    const char* rows[][3] = {{"Name", "Frequency", "Power"},
                             {"AIR", "145.500", "High"},
                             {"Long name", "145.525", "0.5W"},
                             {"Quoted; \"x\"", "146.000", "Low"}};
    const struct {
        const char* name;
        char separator;
        bool bom;
        const char* lineEnd;
        bool decimalComma;
    } layouts[] = {{"comma", ',', false, "\n", false},
                   {"comma with BOM", ',', true, "\r\n", false},
                   {"semicolon", ';', false, "\n", false},
                   {"semicolon, decimal comma, BOM", ';', true, "\r\n", true},
                   {"tab (spreadsheet cells)", '\t', false, "\n", false},
                   {"tab, decimal comma, BOM", '\t', true, "\n", true}};
    for (const auto& layout : layouts) {
        QString text = layout.bom ? QString(QChar(0xFEFF)) : QString();
        for (const auto& row : rows) {
            QStringList cells;
            for (const char* cell : row) {
                QString field = QString::fromUtf8(cell);
                if (layout.decimalComma && field.size() > 1 && field[0].isDigit())
                    field.replace('.', ',');
                if (field.contains(QChar(layout.separator)) || field.contains('"'))
                    field = '"' + field.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + '"';
                cells << field;
            }
            text += cells.join(QChar(layout.separator)) + QString::fromLatin1(layout.lineEnd);
        }
        QTest::newRow(layout.name) << text;
    }
}

void RowCommandsTest::pasteTakesEverySpreadsheetLayout() {
    QFETCH(QString, text);
    Fixture f(0);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    QApplication::clipboard()->setText(text);
    Select(s, 20);
    QVERIFY(Run(s, commandid::kEditPaste));
    QCOMPARE(Rx(s, 20), std::string("145.50000"));
    QCOMPARE(Name(s, 20), std::string("AIR"));
    QCOMPARE(Rx(s, 21), std::string("145.52500"));
    QCOMPARE(Name(s, 21), std::string("LONGNA")); // the space goes before the tail
    QCOMPARE(Rx(s, 22), std::string("146.00000"));
    QCOMPARE(Name(s, 22), std::string("QUOTED"));
    QCOMPARE(Rx(s, 23), std::string());
    const unsigned char* rec = s.app->GetRadioData()->GetStore().channels[20];
    QCOMPARE(rec[memmap::kRecFlags] & 0x10, 0); // 0.5 W is the low setting
    QCOMPARE(Steps(s), std::size_t(1));
    // The adapted rows are told with their lines.
    QCOMPARE(s.boxes.size(), 1);
    QVERIFY2(s.boxes[0].text.contains("power '0.5W' read as LOW: line 3") ||
                 s.boxes[0].text.contains("power '0,5W' read as LOW: line 3"),
             qPrintable(s.boxes[0].text));
}

void RowCommandsTest::pasteRefusesWhatDoesNotFit() {
    Fixture f(2);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    s.app->View()->ChannelGrid()->SelectChannels(0, 1);
    QVERIFY(Run(s, commandid::kEditCopy));
    QApplication::clipboard()->setText(QStringLiteral("Name,Frequency\nA,145.5\nB,146.5\n"));
    Select(s, f.last); // channel 49: two rows would run into channel 50
    const Image before = Packed(s);
    QVERIFY(Run(s, commandid::kEditPaste));
    QVERIFY(Packed(s) == before);
    QCOMPARE(Steps(s), std::size_t(0));
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text, Message(s, kMsgNoRoom).arg(2).arg(1).arg(f.last));
}

// Rows copied in a document of the VHF + UHF range go into one of VHF only:
// the rows inside its band land with every byte they were copied with, the
// others are left out as the paste of the same rows as text leaves them out,
// the user is told the same, and the paste is one step.
void RowCommandsTest::ownRowsFollowTheBandsOfTheDocumentTheyLandIn() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "wide.dat", 2,
                     {"1 rx=145.5 tx=145.5 name=INBAND", "2 rx=440.125 tx=440.125 name=UHF",
                      "3 rx=146.0 tx=446.0 name=SPLIT", "4 rx=147.0 tx=147.6 name=RPT"}));
    QVERIFY(MakeFile(s, "narrow.dat", 0, {"1 rx=144.0 tx=144.0 name=HOME"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("wide.dat")));
    QVERIFY(Activate(s));
    // 145.50000 MHz INBAND, and 147.00000 MHz with TX 147.60000 MHz RPT.
    const QByteArray inBand("00 00 55 14 00 00 55 14 ff ff ff ff 3f ff fe ff 14 19 0d 0c 19 0f");
    const QByteArray repeater("00 00 70 14 00 00 76 14 ff ff ff ff 3f ff fe ff 1d 1b 1f ff ff ff");
    QCOMPARE(RowHex(s, 1), inBand);
    QCOMPARE(RowHex(s, 4), repeater);
    s.app->View()->ChannelGrid()->SelectChannels(0, 4);
    QVERIFY(Run(s, commandid::kEditCopy));
    const QString clipboardText = QApplication::clipboard()->mimeData()->text();

    QVERIFY(s.app->OpenDocumentFile(s.QPath("narrow.dat")));
    QCOMPARE(s.settings->m_nFreqRange, 0);
    const Image before = Packed(s);
    const QByteArray eleven = RowHex(s, 11);
    const QByteArray twelve = RowHex(s, 12);
    Select(s, 10);
    QVERIFY(Run(s, commandid::kEditPaste));
    QCOMPARE(RowHex(s, 10), inBand);
    QCOMPARE(RowHex(s, 11), repeater);
    QCOMPARE(RowHex(s, 12), twelve); // nothing beyond the rows that landed
    QVERIFY(RowHex(s, 11) != eleven);
    QCOMPARE(GridRx(s, 10), QStringLiteral("145.50000"));
    QCOMPARE(GridRx(s, 11), QStringLiteral("147.00000"));
    QCOMPARE(GridRx(s, 12), QString());
    QCOMPARE(Steps(s), std::size_t(1));
    QCOMPARE(s.app->Document()->History().UndoDescription(), s.settings->GetText(kPaste));
    QCOMPARE(SelectedChannels(s), (std::vector<int>{10, 11}));
    // Told as a paste of the rows as text tells it, by the lines of the
    // clipboard's text.
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].type, unsigned(messages::kOk | messages::kIconInformation));
    const QStringList expected = {Message(s, kMsgPasteReport).arg(2).arg(0).arg(2),
                                  "skipped: 440.125000 MHz lies outside the band limits: line 3",
                                  "skipped: 446.000000 MHz lies outside the band limits: line 4"};
    QCOMPARE(s.boxes[0].text.split('\n'), expected);

    QVERIFY(Run(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
    QCOMPARE(GridRx(s, 10), QString());

    // The same rows as text: the same channels and the same report.
    QApplication::clipboard()->setText(clipboardText);
    Select(s, 10);
    QVERIFY(Run(s, commandid::kEditPaste));
    QCOMPARE(GridRx(s, 10), QStringLiteral("145.50000"));
    QCOMPARE(GridRx(s, 11), QStringLiteral("147.00000"));
    QCOMPARE(GridRx(s, 12), QString());
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(s.boxes[1].text.split('\n'), expected);
}

// Rows none of which the document's band takes: nothing changes, no step,
// and the user is told why.
void RowCommandsTest::ownRowsAllOutsideTheBandsPasteNothing() {
    const std::string ini = IniWithRange(1);
    GuiSession s(ini.c_str());
    QVERIFY(MakeFile(s, "vhf.dat", 0, {"1 rx=145.5 tx=145.5", "2 rx=150.0 tx=150.0"}));
    QVERIFY(MakeFile(s, "uhf.dat", 1, {"1 rx=440.0 tx=440.0"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("vhf.dat")));
    QVERIFY(Activate(s));
    s.app->View()->ChannelGrid()->SelectChannels(0, 2);
    QVERIFY(Run(s, commandid::kEditCopy));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("uhf.dat")));
    QCOMPARE(s.settings->m_nFreqRange, 1);
    const Image before = Packed(s);
    Select(s, 5);
    QVERIFY(Run(s, commandid::kEditPaste));
    QVERIFY(Packed(s) == before);
    QCOMPARE(Steps(s), std::size_t(0));
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text.split('\n'),
             (QStringList{Message(s, kMsgPasteReport).arg(0).arg(0).arg(2),
                          "skipped: 145.500000 MHz lies outside the band limits: line 2",
                          "skipped: 150.000000 MHz lies outside the band limits: line 3"}));
}

void RowCommandsTest::cutEmptiesAndIsOneStep() {
    Fixture f(0);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    const Image before = Packed(s);
    Select(s, 3);
    QVERIFY(Run(s, commandid::kEditCut));
    QCOMPARE(Rx(s, 3), std::string());
    QCOMPARE(GridRx(s, 3), QString());
    QCOMPARE(Steps(s), std::size_t(1));
    QCOMPARE(s.app->Document()->History().UndoDescription(), s.settings->GetText(kCut));
    std::vector<channelrows::Row> rows;
    QVERIFY(channelrows::DecodeRows(QApplication::clipboard()
                                        ->mimeData()
                                        ->data(QString::fromLatin1(channelrows::kMimeType))
                                        .toStdString(),
                                    rows));
    QCOMPARE(rows.size(), std::size_t(1));
    // Paste it back where it came from: the bytes of before, one more step.
    QVERIFY(Run(s, commandid::kEditPaste));
    QVERIFY(Packed(s) == before);
    QCOMPARE(Steps(s), std::size_t(2));
}

void RowCommandsTest::rowCommandsInEachBank_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("bankB");
    QTest::newRow("VHF, 99 channels") << 0 << false;
    QTest::newRow("VHF + UHF, channels 1-49") << 2 << false;
    QTest::newRow("VHF + UHF, channels 51-99") << 2 << true;
}

// Delete, insert and the refusal to empty the bank's first channel, in each
// bank; channels outside the bank keep every byte.
void RowCommandsTest::rowCommandsInEachBank() {
    QFETCH(int, range);
    QFETCH(bool, bankB);
    Fixture f(range, bankB);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    const int c = f.first;
    const auto outsideBank = [&] {
        Image image = Packed(s);
        for (int ch = f.first; ch <= f.last; ++ch) {
            for (int b = 0; b < memmap::kRecordSize; ++b)
                image[memmap::kChannels + (ch - 1) * memmap::kRecordSize + b] = 0;
            for (int b = 0; b < memmap::kNameSize; ++b)
                image[memmap::kNames + (ch - 1) * memmap::kNameSize + b] = 0;
        }
        return image;
    };
    const Image outside = outsideBank();
    const std::string second = Rx(s, c + 1);

    // Insert above the second row: rows 2 to 4 move down one.
    Select(s, c + 1);
    QVERIFY(Run(s, commandid::kEditInsert));
    QCOMPARE(Rx(s, c + 1), std::string());
    QCOMPARE(Rx(s, c + 2), second);
    QCOMPARE(Name(s, c + 4), std::string("BRAVO"));
    QCOMPARE(GridRx(s, 3), QString::fromStdString(second));
    QCOMPARE(SelectedChannels(s), std::vector<int>{c + 1});

    // Delete the moved row, with the key.
    Select(s, c + 2);
    QTest::keyClick(s.app->View()->ChannelGrid()->Grid(), Qt::Key_Delete);
    QCOMPARE(Rx(s, c + 2), std::string());
    QCOMPARE(s.boxes.size(), 0);

    // The bank's first row is kept, and the user told why.
    const Image kept = Packed(s);
    Select(s, c);
    QVERIFY(Run(s, commandid::kEditDelete));
    QVERIFY(Packed(s) == kept);
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text, Message(s, kMsgFirstEmpty).arg(c));
    // Inserting above it would empty it.
    QVERIFY(Run(s, commandid::kEditInsert));
    QVERIFY(Packed(s) == kept);
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(s.boxes[1].text, Message(s, kMsgFirstEmpty).arg(c));
    QVERIFY(s.app->View()->ChannelGrid()->Grid()->hasFocus());

    QCOMPARE(Steps(s), std::size_t(2));
    QVERIFY(outsideBank() == outside);
    QCOMPARE(s.app->View()->IsVfoAShown(), !bankB);
}

void RowCommandsTest::insertRefusesToLoseTheLastChannel() {
    Fixture f(2, true);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    Select(s, 99);
    QApplication::clipboard()->setText(QStringLiteral("Name,Frequency\nLAST,440.5\n"));
    QVERIFY(Run(s, commandid::kEditPaste));
    QCOMPARE(Rx(s, 99), std::string("440.50000"));
    const Image before = Packed(s);
    const std::size_t steps = Steps(s);
    Select(s, 53);
    QVERIFY(Run(s, commandid::kEditInsert));
    QVERIFY(Packed(s) == before);
    QCOMPARE(Steps(s), steps);
    QCOMPARE(s.boxes.last().text, Message(s, kMsgLastFallsOff).arg(53).arg(99));
}

void RowCommandsTest::moveKeysKeepTheRowSelected() {
    Fixture f(2, true);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    const Image before = Packed(s);
    CTextTable* grid = s.app->View()->ChannelGrid()->Grid();
    Select(s, 52);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(Name(s, 53), std::string("ALPHA"));
    QCOMPARE(Name(s, 52), std::string("CHARLY"));
    QCOMPARE(SelectedChannels(s), std::vector<int>{53});
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(Name(s, 54), std::string("ALPHA"));
    QCOMPARE(Steps(s), std::size_t(2));
    QCOMPARE(s.app->Document()->History().UndoDescription(), s.settings->GetText(kMoveDown));
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    QVERIFY(Packed(s) == before);
    QCOMPARE(SelectedChannels(s), std::vector<int>{52});
    // Moving the second row above an empty first is fine; the first row up
    // is at the edge and moves nothing.
    Select(s, 51);
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    QVERIFY(Packed(s) == before);
    QCOMPARE(s.boxes.size(), 0);
}

void RowCommandsTest::sortIsOneStepAndUndoesExactly() {
    Fixture f(2);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    const Image before = Packed(s);
    QVERIFY(Run(s, commandid::kEditSortRx));
    QCOMPARE((std::vector<std::string>{Name(s, 1), Name(s, 2), Name(s, 3), Name(s, 4)}),
             (std::vector<std::string>{"BRAVO", "ALPHA", "CHARLY", "DELTA"}));
    QCOMPARE(GridRx(s, 1), QStringLiteral("144.00000"));
    QCOMPARE(Rx(s, 51), std::string("440.00000")); // the other bank stays
    QVERIFY(Run(s, commandid::kEditSortName));
    QCOMPARE((std::vector<std::string>{Name(s, 1), Name(s, 2), Name(s, 3), Name(s, 4)}),
             (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLY", "DELTA"}));
    QCOMPARE(Steps(s), std::size_t(2));
    QCOMPARE(s.app->Document()->History().UndoDescription(), s.settings->GetText(kSortName));
    QVERIFY(Run(s, commandid::kEditUndo));
    QVERIFY(Run(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == before);
    // Sorting a sorted bank is no step.
    QVERIFY(Run(s, commandid::kEditRedo));
    const Image sorted = Packed(s);
    QVERIFY(Run(s, commandid::kEditSortRx));
    QVERIFY(Packed(s) == sorted);
    QCOMPARE(Steps(s), std::size_t(1));
    QVERIFY(Frame(s)->MenuAction(commandid::kEditRedo)->isEnabled()); // no new step dropped it
}

// Rows chosen as a user chooses them, by clicks on their numbers: a Shift
// range is copied and pasted whole, a Ctrl selection with a gap is deleted
// without touching the row between, and a range moves down together and
// stays selected.
void RowCommandsTest::commandsActOnRowsSelectedByClicks() {
    Fixture f(0);
    QVERIFY(f.ok);
    GuiSession& s = f.s;
    griddriver::GridForm g(s);
    QVERIFY(g.active && g.grid);
    QCOMPARE(RowHex(s, 2), kAlphaHex);
    QCOMPARE(RowHex(s, 3), kCharlyHex);
    QCOMPARE(RowHex(s, 4), kBravoHex);

    g.ClickCell(2, 0);
    g.ClickCell(3, 0, Qt::ShiftModifier);
    QCOMPARE(SelectedChannels(s), (std::vector<int>{2, 3}));
    QVERIFY(Run(s, commandid::kEditCopy));
    g.ClickCell(10, 0);
    QVERIFY(Run(s, commandid::kEditPaste));
    QCOMPARE(RowHex(s, 10), kAlphaHex);
    QCOMPARE(RowHex(s, 11), kCharlyHex);
    QCOMPARE(Rx(s, 12), std::string());
    QCOMPARE(Steps(s), std::size_t(1));

    const Image beforeDelete = Packed(s);
    g.ClickCell(2, 0);
    g.ClickCell(4, 0, Qt::ControlModifier);
    QCOMPARE(SelectedChannels(s), (std::vector<int>{2, 4}));
    QVERIFY(Run(s, commandid::kEditDelete));
    QCOMPARE(Rx(s, 2), std::string());
    QCOMPARE(Rx(s, 4), std::string());
    QCOMPARE(Rx(s, 3), std::string("146.00000"));
    QCOMPARE(Steps(s), std::size_t(2));
    QVERIFY(Run(s, commandid::kEditUndo));
    QVERIFY(Packed(s) == beforeDelete);

    g.ClickCell(2, 0);
    g.ClickCell(3, 0, Qt::ShiftModifier);
    QVERIFY(Run(s, commandid::kEditMoveDown));
    QCOMPARE(RowHex(s, 2), kBravoHex);
    QCOMPARE(RowHex(s, 3), kAlphaHex);
    QCOMPARE(RowHex(s, 4), kCharlyHex);
    QCOMPARE(SelectedChannels(s), (std::vector<int>{3, 4}));
    QCOMPARE(g.Cell(3, CChannelGrid::kColName), QStringLiteral("ALPHA"));
}

void RowCommandsTest::deletedRowTypedAgainStartsClean_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("channel");
    QTest::newRow("Delete") << int(commandid::kEditDelete) << 0 << 3;
    QTest::newRow("Cut") << int(commandid::kEditCut) << 0 << 3;
    QTest::newRow("Delete, channels 51-99") << int(commandid::kEditDelete) << 2 << 53;
}

// A repeater channel deleted (or cut) and later typed into again is a new
// channel: no tones, a new channel's flags and the slot's default name, in
// the grid and in the record store; the slot beside it keeps every byte.
void RowCommandsTest::deletedRowTypedAgainStartsClean() {
    QFETCH(int, command);
    QFETCH(int, range);
    QFETCH(int, channel);
    const std::string ini = IniWithRange(range);
    GuiSession s(ini.c_str());
    const std::string c = std::to_string(channel);
    const std::string mhz = range == 2 ? "440" : "145";
    QVERIFY(MakeFile(s, "rpt.dat", range,
                     {c + " rx=" + mhz + ".5 tx=" + mhz +
                          ".1 rxtone=88.5 txtone=D023I power=LOW "
                          "wide=NARROW bcl=ON txend=ON scrambler=ON beatshift=ON name=RPTLO",
                      std::to_string(channel + 1) + " rx=" + mhz + ".7 rxtone=100.0 name=NEXT"}));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("rpt.dat")));
    griddriver::GridForm g(s);
    QVERIFY(g.active && g.grid);
    if (channel > 50)
        Click(s, CVfoGroup::kIdVfoB);
    const int row = channel > 50 ? channel - 50 : channel;
    const channelrows::Row next = channelrows::GetRow(*s.app->GetRadioData(), channel);

    Select(s, channel);
    QVERIFY(Run(s, command));
    QCOMPARE(Rx(s, channel), std::string());
    QVERIFY(TypeRx(s, row, QString::fromStdString(mhz + ".25"), true));

    // What a new channel shows in every column.
    const QStringList expected = {
        QString::fromStdString(mhz + ".25000"),
        QString::fromStdString(mhz + ".25000"),
        QString::fromStdString(s.settings->GetText(textid::kToneNone)),
        QString::fromStdString(s.settings->GetText(textid::kToneNone)),
        QString::fromStdString(s.settings->ValueToText(textid::kListChPower, 1)),
        QString::fromStdString(s.settings->ValueToText(textid::kListChWide, 1)),
        QString::fromStdString(s.settings->ValueToText(textid::kListChBcl, 1)),
        QString::fromStdString(s.settings->ValueToText(textid::kListChTxEnd, 1)),
        QString::fromStdString(s.settings->ValueToText(textid::kListChScrambler, 1)),
        QString::fromStdString(s.settings->ValueToText(textid::kListChBeatShift, 1)),
        QStringLiteral("CH 03"),
    };
    QStringList shown;
    for (int col = CChannelGrid::kColRx; col < CChannelGrid::kColumnCount; ++col)
        shown << g.Cell(row, col);
    QCOMPARE(shown, expected);
    const unsigned char* rec = s.app->GetRadioData()->GetStore().channels[channel - 1];
    QCOMPARE(codec::Get16(rec + memmap::kRecRxTone), std::uint16_t(0xFFFF));
    QCOMPARE(codec::Get16(rec + memmap::kRecTxTone), std::uint16_t(0xFFFF));
    QCOMPARE(int(rec[memmap::kRecFlags]), 0x3F);
    QCOMPARE(Name(s, channel), std::string("CH 03"));
    QVERIFY(channelrows::GetRow(*s.app->GetRadioData(), channel) == next);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(RowCommandsTest)
#include "RowCommandsTest.moc"
