// The tuning parameters against radiosim: WRITE and READ with their
// handshakes, the fields that never travel, and the radio's faults.
#include "OwnSettings.h"
#include "RecordingMessages.h"
#include "ServiceFixture.h"

#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/NumericRangeEdit.h"
#include "gui/controls/RangeSpinButton.h"
#include "gui/service/ServiceTexts.h"
#include "gui/service/TuneParamDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace servicetest;

namespace {

// Every exchange starts with these three log entries. Each READ or WRITE makes its own handshake,
// so a READ after a WRITE repeats them in the expected log.
const std::vector<std::string> kHandshake = {"PROGRAM", "IDENT", "ACK"};

// A session, radiosim on COM3 and a link opened on it (as TUNE1 leaves it).
struct Bench {
    // Members are built in declaration order, so the radio exists before the session is given an
    // Ini naming its ports. The body then fills the block and opens the link, and opened records
    // whether that worked, which most tests verify before going on.
    explicit Bench(std::vector<std::string> faults = {})
        : radio(std::move(faults)), session(Ini(radio.Ports()).c_str()) {
        // The block starts at 100 + i, so an untouched field is easy to recognise. For example,
        // field 6 stays 106 when it is not written.
        for (int i = 0; i < memmap::kTuningBytes; ++i)
            tuning[i] = static_cast<unsigned char>(100 + i);
        opened = link.OpenDevice(radio.Device(), SerialPort::kRadioBaud, SerialPort::kRadioByteSize,
                                 SerialPort::kNoParity, SerialPort::kOneStopBit,
                                 SerialPort::kRadioReadTimeoutMs);
    }
    // Copies the live block, so a comparison sees what the dialog stored at that moment rather
    // than a reference that changes later.
    std::vector<unsigned char> Tuning() const {
        return std::vector<unsigned char>(tuning, tuning + memmap::kTuningBytes);
    }
    // Looks the message up in the session's own settings, the same source the recorded boxes were
    // built from.
    QString MessageText(int number) const {
        return QString::fromStdString(session.settings->GetMessage(number));
    }

    SimRadio radio;
    GuiSession session;
    unsigned char tuning[memmap::kTuningBytes] = {};
    RadioLink link;
    bool opened = false;
};

// Selects the field's text so that the typed text replaces it. The field is not left with Tab, so
// focus stays there and nothing is corrected until WRITE or Enter.
void Edit(TuneParamDialog& d, int k, const QString& text) {
    d.Field(k)->setFocus();
    d.Field(k)->selectAll();
    QTest::keyClicks(d.Field(k), text);
}

// Collects all kFieldCount field texts in field order, to compare with Texts() built from bytes.
QStringList Fields(const TuneParamDialog& d) {
    QStringList texts;
    for (int k = 0; k < TuneParamDialog::kFieldCount; ++k)
        texts.append(d.Field(k)->text());
    return texts;
}

// Formats the first count bytes as decimal numbers, matching how the fields show them. For
// example, byte 106 becomes "106".
QStringList Texts(const std::vector<unsigned char>& bytes, int count) {
    QStringList texts;
    for (int k = 0; k < count; ++k)
        texts.append(QString::number(bytes[static_cast<std::size_t>(k)]));
    return texts;
}

} // namespace

class TuneParamDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTuningBlockWithRanges();
    void writeStoresEveryFieldAndSendsTheFirstSixteen();
    void valueAboveTheRangeIsCorrectedBeforeWrite();
    void readAfterWriteShowsTheRadiosValues();
    void failuresAreToldAndKeepTheValues_data();
    void failuresAreToldAndKeepTheValues();
    void differenceNamesEachByteTheRadioDidNotKeep();
    void readsAndWritesAreKeptWithTheRadiosOldValues();
    void afterAFailedHandshakeEveryButtonAsksForTuneOneAgain();
    void enterEndsWithOkAndKeepsTheBlock();
};

// Built by hand, without the program: settings and message boxes of the test's own.
void TuneParamDialogTest::showsTheTuningBlockWithRanges() {
    // No ports in the Ini and no link for the dialog. The block counts down by three from 255, so
    // field 0 shows "255" and field 1 shows "252".
    OwnSettings own(Ini({}));
    RecordingMessages told;
    unsigned char tuning[memmap::kTuningBytes];
    for (int i = 0; i < memmap::kTuningBytes; ++i)
        tuning[i] = static_cast<unsigned char>(255 - i * 3);
    TuneParamDialog d(tuning, nullptr, own.settings, told); // no radio: as for a picture
    for (int k = 0; k < TuneParamDialog::kFieldCount; ++k) {
        NumericRangeEdit* field = d.Field(k);
        QVERIFY(field);
        QCOMPARE(field->text(), QString::number(tuning[k]));
        QCOMPARE(field->maxLength(), 3);
        QCOMPARE(field->GetRangeSpec().last, 255);
        // Each field k has a spin button with id 3650 + k and a label with id 3500 + k. The
        // label's text is text number 3500 + k.
        auto* spin = CDialogBuilder::Item<RangeSpinButton>(&d, 3650 + k);
        QVERIFY(spin);
        QCOMPARE(spin->Buddy(), field);
        auto* label = CDialogBuilder::Item<QLabel>(&d, 3500 + k);
        QCOMPARE(label->text().toStdString(), own.Text(3500 + k));
    }
    QCOMPARE(d.windowTitle().toStdString(), own.Text(166));
    QVERIFY(told.boxes.isEmpty());
    // Without a radio READ fails at its handshake, told through the messages given.
    d.OnRead();
    // With no link, READ fails at once and gives exactly one box with the no-answer message.
    QCOMPARE(told.Texts(), QStringList{QString::fromStdString(own.Message(textid::kMsgNoAnswer))});
}

// Fields 16 to 20 go into the tuning block but not to the radio.
void TuneParamDialogTest::writeStoresEveryFieldAndSendsTheFirstSixteen() {
    Bench b;
    QVERIFY(b.opened);
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    Activate(&d);
    Edit(d, 3, "7");
    Edit(d, 15, "255");
    Edit(d, 18, "42");
    QTest::mouseClick(d.WriteButton(), Qt::LeftButton);

    // The expected block is rebuilt from the 100 + i baseline with the three edits applied.
    // Because byte 18 matches, fields past the sixteenth are stored in the block too.
    std::vector<unsigned char> expected = b.Tuning();
    for (int i = 0; i < memmap::kTuningBytes; ++i)
        expected[static_cast<std::size_t>(i)] = static_cast<unsigned char>(100 + i);
    expected[3] = 7;
    expected[15] = 255;
    expected[18] = 42;
    QCOMPARE(b.Tuning(), expected);
    std::vector<std::string> log = kHandshake;
    // "10" is the hexadecimal count: sixteen bytes written at 0x08E0, followed by one read of the
    // same sixteen to check them.
    log.push_back("t 08E0 10 " + Hex(expected.data(), 16));
    log.push_back("R 08E0 10"); // the check
    QCOMPARE(b.radio.Log(), log);
    QVERIFY(b.session.boxes.isEmpty());

    std::vector<unsigned char> radio = b.radio.image;
    std::copy(expected.begin(), expected.begin() + 16, radio.begin() + kTuning);
    // Only the sixteen bytes from kTuning change in the radio's memory. 0x08E0 + 0x10 = 0x08F0,
    // and everything from there on keeps its old value.
    QCOMPARE(b.radio.After(), radio); // 0x08F0 on untouched
}

void TuneParamDialogTest::valueAboveTheRangeIsCorrectedBeforeWrite() {
    Bench b;
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    Activate(&d);
    Edit(d, 0, "999");
    QVERIFY(d.Field(0)->hasFocus());
    // OnWrite is called directly so that the out-of-range text is still unconfirmed when WRITE
    // runs.
    d.OnWrite(); // Enter-like: the field still has the focus
    QCOMPARE(d.Field(0)->text(), QStringLiteral("255"));
    QCOMPARE(int(b.tuning[0]), 255);
    const std::vector<std::string> log = b.radio.Log();
    // The send is the next-to-last entry, before the read-back. Its first byte FF is 255, the
    // clamped value that was actually sent.
    QCOMPARE(log[log.size() - 2].substr(0, 12), std::string("t 08E0 10 FF"));
}

void TuneParamDialogTest::readAfterWriteShowsTheRadiosValues() {
    Bench b;
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    Activate(&d);
    Edit(d, 5, "55");
    d.WriteButton()->click();
    // Typed after the write, never sent: READ shows what the radio holds.
    Edit(d, 5, "66");
    Edit(d, 6, "77");
    d.ReadButton()->click();
    std::vector<unsigned char> expected = b.Tuning();
    QCOMPARE(int(expected[5]), 55);
    QCOMPARE(int(expected[6]), 106);
    QCOMPARE(Fields(d), Texts(expected, TuneParamDialog::kFieldCount));
    std::vector<std::string> log = kHandshake;
    log.push_back("t 08E0 10 " + Hex(expected.data(), 16));
    log.push_back("R 08E0 10");
    log.insert(log.end(), kHandshake.begin(), kHandshake.end());
    log.push_back("R 08E0 10");
    QCOMPARE(b.radio.Log(), log);
}

void TuneParamDialogTest::failuresAreToldAndKeepTheValues_data() {
    // Each row gives the radiosim fault arguments, whether WRITE or READ is clicked, the message
    // the box must start with, and whether the link stays open. Only the silent handshake rows
    // expect it closed.
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("portKept");
    QTest::newRow("write: silent radio")
        << QStringList{"--silent-handshake"} << true << int(textid::kMsgNoAnswer) << false;
    QTest::newRow("write: refused")
        << QStringList{"--refuse-tune", "1"} << true << servicetext::kMsgTuneWriteFailed << true;
    QTest::newRow("write: unanswered")
        << QStringList{"--silent-tune", "1:0"} << true << servicetext::kMsgTuneWriteFailed << true;
    QTest::newRow("write: not stored")
        << QStringList{"--tune-without-store", "1"} << true << int(textid::kMsgTuneDiffers) << true;
    QTest::newRow("write: other values read back")
        << QStringList{"--other-tuning-read", "1"} << true << int(textid::kMsgTuneDiffers) << true;
    QTest::newRow("write: not read back") << QStringList{"--silent-tuning-read", "1:0"} << true
                                          << int(textid::kMsgTuneNotReadBack) << true;
    QTest::newRow("read: silent radio")
        << QStringList{"--silent-handshake"} << false << int(textid::kMsgNoAnswer) << false;
    QTest::newRow("read: block not sent") << QStringList{"--silent-tuning-read", "1:0"} << false
                                          << int(textid::kMsgTuneReadFailed) << true;
    QTest::newRow("read: cable pulled")
        << QStringList{"--close-at", "0x08E0"} << false << int(textid::kMsgTuneReadFailed) << true;
}

// A failed WRITE has stored the fields already; a failed READ changes
// nothing. The fields keep what the user typed.
void TuneParamDialogTest::failuresAreToldAndKeepTheValues() {
    QFETCH(QStringList, fault);
    QFETCH(bool, write);
    QFETCH(int, message);
    QFETCH(bool, portKept);
    std::vector<std::string> args;
    for (const QString& f : fault)
        args.push_back(f.toStdString());
    Bench b(args);
    QVERIFY(b.opened);
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    Activate(&d);
    Edit(d, 2, "9");
    Edit(d, 19, "8");
    const QStringList typed = Fields(d);
    std::vector<unsigned char> expected = b.Tuning();
    // WRITE stores the typed values in the block before talking to the radio, so bytes 2 and 19
    // are expected there even when the radio fails. READ leaves the block as it was.
    if (write) {
        expected[2] = 9;
        expected[19] = 8;
        d.WriteButton()->click();
    } else {
        d.ReadButton()->click();
    }
    QCOMPARE(b.session.boxes.size(), 1);
    // A difference adds a line for each byte that differs.
    QVERIFY2(b.session.boxes.front().text.startsWith(b.MessageText(message)),
             qPrintable(b.session.boxes.front().text));
    QCOMPARE(Fields(d), typed);
    QCOMPARE(b.Tuning(), expected);
    // After a failure the dialog stays open, and the fields keep the typed texts rather than the
    // radio's.
    QCOMPARE(b.link.IsOpen(), portKept);
    QVERIFY(d.isVisible());
}

// The radio acknowledges the write but keeps its old values: the box names
// the one byte the user changed, with its label, the value written and the
// value the radio holds; the radio's known values are those it answered.
void TuneParamDialogTest::differenceNamesEachByteTheRadioDidNotKeep() {
    Bench b({"--tune-without-store", "1"});
    // The block starts equal to the radio's tuning and the dialog is told the radio's values are
    // known. Only the edited byte can then differ from what the radio keeps.
    const std::vector<unsigned char> held = b.radio.RadioTuning();
    std::copy(held.begin(), held.end(), b.tuning); // as TUNE1 reads them
    service::RadioTuning radio{"KV240", Bytes16(held), true};
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.SetRadio(&radio);
    d.show();
    Activate(&d);
    // Picks a value that surely differs from the held one: 8 when byte 4 already holds 7,
    // otherwise 7.
    const int other = held[4] == 7 ? 8 : 7;
    Edit(d, 4, QString::number(other));
    d.WriteButton()->click();

    QCOMPARE(b.session.boxes.size(), 1);
    const QStringList lines = b.session.boxes.front().text.split('\n');
    // One line for the message and one for byte 4. The byte's line starts with label text 3504,
    // that is 3500 + 4.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], b.MessageText(textid::kMsgTuneDiffers));
    const QString line = lines[1];
    QVERIFY2(line.startsWith(QString::fromStdString(b.session.settings->GetText(3504))),
             qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("written %1").arg(other)), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("holds %1").arg(held[4])), qPrintable(line));
    // The radio's known values stay what it answered, not what was sent, while the block keeps the
    // typed value.
    QCOMPARE(radio.bytes, Bytes16(held));
    QCOMPARE(int(b.tuning[4]), other); // the block keeps what the user typed
}

// READ keeps what it read; WRITE keeps the values before it (as the login
// knows them), those sent and those read back.
void TuneParamDialogTest::readsAndWritesAreKeptWithTheRadiosOldValues() {
    Bench b({"--identity", "KV240U"});
    const TuningBackup::Bytes held = Bytes16(b.radio.RadioTuning());
    // Starts out unknown. READ fills it in, and that is what the write later records as the old
    // values.
    service::RadioTuning radio;
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.SetRadio(&radio);
    d.show();
    Activate(&d);
    d.ReadButton()->click();
    QCOMPARE(radio.known, true);
    QCOMPARE(radio.bytes, held);
    // The new byte 0 is chosen to differ from the held one, so the write really changes something:
    // 2 if it held 1, otherwise 1.
    Edit(d, 0, held[0] == 1 ? "2" : "1");
    d.WriteButton()->click();
    QVERIFY(b.session.boxes.isEmpty());
    TuningBackup::Bytes sent = held;
    sent[0] = held[0] == 1 ? 2 : 1;
    QCOMPARE(radio.bytes, sent);

    // Exactly two records, in order: the READ with the radio's identity, then the WRITE with old
    // values, sent bytes, and a read-back equal to the sent bytes.
    const std::vector<TuningBackup::Record> kept = b.radio.Backups();
    QCOMPARE(kept.size(), std::size_t(2));
    QCOMPARE(kept[0].kind, TuningBackup::kRead);
    QCOMPARE(kept[0].radio, std::string("KV240U"));
    QCOMPARE(kept[0].bytes, held);
    QCOMPARE(kept[1].kind, TuningBackup::kWrite);
    QVERIFY(kept[1].hasOld);
    QCOMPARE(kept[1].old, held);
    QCOMPARE(kept[1].bytes, sent);
    QVERIFY(kept[1].hasReadBack);
    QCOMPARE(kept[1].readBack, sent);
    QCOMPARE(kept[1].result, std::string("verified"));

    // A dialog that knows nothing of the radio keeps the write without old values.
    TuneParamDialog alone(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    alone.WriteButton()->click();
    QCOMPARE(b.radio.Backups().size(), std::size_t(3));
    QVERIFY(!b.radio.Backups().back().hasOld);
}

void TuneParamDialogTest::afterAFailedHandshakeEveryButtonAsksForTuneOneAgain() {
    Bench b({"--silent-handshake"});
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    // The first silent handshake closes the port. The log size after it is the baseline the later
    // clicks must not grow.
    d.ReadButton()->click();
    const std::size_t requests = b.radio.Log().size();
    d.ReadButton()->click();
    d.WriteButton()->click();
    // One no-answer box for each of the three clicks, although only the first reached the radio.
    QCOMPARE(b.session.boxes.size(), 3);
    for (const RecordedBox& box : b.session.boxes)
        QCOMPARE(box.text, b.MessageText(textid::kMsgNoAnswer));
    QCOMPARE(b.radio.Log().size(), requests); // the port is closed: nothing more sent
    QVERIFY(PortReleased(b.radio.Device()));
}

// Enter ends the dialog; what was typed without WRITE stays out of the block.
void TuneParamDialogTest::enterEndsWithOkAndKeepsTheBlock() {
    Bench b;
    TuneParamDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    Activate(&d);
    const std::vector<unsigned char> before = b.Tuning();
    Edit(d, 17, "5");
    // Return in a field accepts the dialog. The block keeps its bytes, and the empty log shows no
    // handshake was even started.
    QTest::keyClick(d.Field(17), Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(b.Tuning(), before);
    QVERIFY(b.radio.Log().empty());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(TuneParamDialogTest)
#include "TuneParamDialogTest.moc"
