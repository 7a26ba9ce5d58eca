// View > Adjust: the password check, the Manual Tune bit of 0x08A1 and the
// connect sequence of TUNE1 and TUNE2 against radiosim on COM3.
#include "OwnSettings.h"
#include "RecordingMessages.h"
#include "ServiceFixture.h"

#include "core/link/RadioLink.h"
#include "core/settings/TextIds.h"
#include "gui/controls/FilteredEdit.h"
#include "gui/controls/NumericRangeEdit.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/service/AdjustCommand.h"
#include "gui/service/AdjustDialog.h"
#include "gui/service/AdjustLoginDialog.h"
#include "gui/service/ServiceTexts.h"
#include "gui/service/TuneParamDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace servicetest;

namespace {

// True only when TUNE1, TUNE2 and the Manual Tune box are all enabled. Locked below needs all
// three disabled, so a dialog with just some of them enabled fails both checks, and the paired
// QCOMPAREs in passwordUnlocksOnExactText catch it.
bool Unlocked(const AdjustLoginDialog* d) {
    return d->Tune1Button()->isEnabled() && d->Tune2Button()->isEnabled() &&
           d->ManualTuneBox()->isEnabled();
}

bool Locked(const AdjustLoginDialog* d) {
    return !d->Tune1Button()->isEnabled() && !d->Tune2Button()->isEnabled() &&
           !d->ManualTuneBox()->isEnabled();
}

// The settings with the stored port set to port (the fixture's stores COM3).
std::string IniWithStoredPort(const std::string& ini, int port) {
    // Works on a copy and replaces only the first "\nComPort=<kSimPort>\n" line. For port 1 that
    // line becomes "\nComPort=1\n".
    std::string out = ini;
    const std::string key = "\nComPort=" + std::to_string(kSimPort) + "\n";
    const std::size_t at = out.find(key);
    // If the key is missing, the text comes back unchanged. connectShowsThePortItFound checks that
    // the result differs, so it cannot go on with the stored port still pointing at the simulator.
    if (at != std::string::npos)
        out.replace(at, key.size(), "\nComPort=" + std::to_string(port) + "\n");
    return out;
}

// A login made by hand, without the application: its own settings, a
// message service that records, a tuning block and the ports it was told of.
struct HandMade {
    // Fills byte i with 0x60 + i, so the bytes past the 16 that a read replaces can still be told
    // apart afterwards. The link may be null; the login then has no radio to reach.
    explicit HandMade(const std::string& ini, RadioLink* link = nullptr) : own(ini) {
        for (int i = 0; i < memmap::kTuningBytes; ++i)
            tuning[i] = static_cast<unsigned char>(0x60 + i);
        // The port callback captures this, so the login must not outlive the struct. Because login
        // is declared last, it is destroyed before shownPorts, told and own, which it refers to.
        login = std::make_unique<AdjustLoginDialog>(
            tuning, link, true,
            ServiceContext{own.settings, told, [this](int port) { shownPorts.append(port); }});
    }
    // Copies the whole block, not just the bytes a read touches, so a comparison also covers the
    // tail that must stay as it was.
    std::vector<unsigned char> Tuning() const {
        return std::vector<unsigned char>(tuning, tuning + memmap::kTuningBytes);
    }

    // Declared before the login, which takes own.settings and told by reference. Members are built
    // in declaration order, and the login is made in the constructor body after all of them.
    OwnSettings own;
    RecordingMessages told;
    unsigned char tuning[memmap::kTuningBytes] = {};
    // Every port the login reports through its callback, in the order reported.
    QList<int> shownPorts;
    std::unique_ptr<AdjustLoginDialog> login;
};

} // namespace

// Each private slot runs as one Qt test. A slot ending in _data supplies the rows of the test that
// has the same name without it.
class AdjustLoginDialogTest : public QObject {
    Q_OBJECT

private slots:
    void adjustIsAvailableAtEveryMenuLevel_data();
    void adjustIsAvailableAtEveryMenuLevel();
    void passwordUnlocksOnExactText_data();
    void passwordUnlocksOnExactText();
    void pasteRunsNoCheck();
    void loginMadeByHandUsesWhatItIsGiven();
    void connectShowsThePortItFound();
    void manualTuneGoesBackIntoBitZero_data();
    void manualTuneGoesBackIntoBitZero();
    void tuneOneReadsTheRadioAndReleasesThePort();
    void tuneTwoLeavesAdjustedValuesInTheStore();
    void tuneAgainAsksBeforeDroppingUnwrittenValues_data();
    void tuneAgainAsksBeforeDroppingUnwrittenValues();
    void failedConnectTellsWhyAndKeepsTheLogin_data();
    void failedConnectTellsWhyAndKeepsTheLogin();
};

void AdjustLoginDialogTest::adjustIsAvailableAtEveryMenuLevel_data() {
    QTest::addColumn<QString>("level");
    // No Level section is written at all, while the other rows write a [Level] section with that
    // level.
    QTest::newRow("no level") << QString();
    QTest::newRow("5") << "5";
    QTest::newRow("9") << "9";
}

// The Adjust action has to exist and be enabled whatever level the settings hold.
void AdjustLoginDialogTest::adjustIsAvailableAtEveryMenuLevel() {
    QFETCH(QString, level);
    std::string ini = Ini({});
    if (!level.isEmpty())
        ini += "\n[Level]\nLevel=" + level.toStdString() + "\n";
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    QAction* adjust = s.app->MainFrame()->MenuAction(commandid::kViewAdjust);
    QVERIFY(adjust);
    QVERIFY(adjust->isEnabled());
}

void AdjustLoginDialogTest::passwordUnlocksOnExactText_data() {
    // Each row gives the password stored in the settings, the keys typed, how many Backspaces
    // follow, and whether the buttons should end up enabled.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("exact") << kPassword << "314159" << 0 << true;
    QTest::newRow("too short") << kPassword << "31415" << 0 << false;
    QTest::newRow("one wrong digit") << kPassword << "314158" << 0 << false;
    QTest::newRow("seventh digit refused") << kPassword << "3141592" << 0 << true;
    // The letters are expected to be dropped by the field, so the text left matches exactly.
    QTest::newRow("letters dropped") << kPassword << "31a4b159" << 0 << true;
    QTest::newRow("typed past it") << kPassword << "3141" << 0 << false;
    // The stored password is four characters here; one Backspace trims "31415" to "3141", a match.
    QTest::newRow("backspace back onto it") << "3141"
                                            << "31415" << 1 << true;
    QTest::newRow("backspace away from it") << kPassword << "314159" << 1 << false;
    // With an empty password, typing "5" and erasing it leaves an empty text, which matches.
    QTest::newRow("no password: empty again") << ""
                                              << "5" << 1 << true;
    // The full eight characters are typed, but the row expects the field to hold fewer, so there
    // is no match.
    QTest::newRow("longer than the field") << "31415926"
                                           << "31415926" << 0 << false;
    QTest::newRow("case and letters never typed") << "KV240S"
                                                  << "240" << 0 << false;
}

void AdjustLoginDialogTest::passwordUnlocksOnExactText() {
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(bool, unlocked);
    // The password goes into the settings text the hand-made login reads, not into an application
    // session.
    HandMade made(Ini({}, password.toStdString()));
    AdjustLoginDialog& d = *made.login;
    d.show();
    QVERIFY(Locked(&d));
    // The text is typed key by key, and the Backspaces are real key events on the edit, so each
    // one goes through the same check as a typed character.
    Type(&d, typed);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(d.PasswordEdit(), Qt::Key_Backspace);
    QCOMPARE(Unlocked(&d), unlocked);
    QCOMPARE(Locked(&d), !unlocked);
}

// A paste can make the text exactly right without unlocking: "3" typed plus "14159" pasted gives
// "314159", yet the dialog stays locked.
void AdjustLoginDialogTest::pasteRunsNoCheck() {
    HandMade made(Ini({}));
    AdjustLoginDialog& d = *made.login;
    d.show();
    Type(&d, "3");
    QApplication::clipboard()->setText(QStringLiteral("14159"));
    // The paste is expected to report that it went in.
    QVERIFY(d.PasswordEdit()->PasteFiltered());
    QCOMPARE(d.PasswordEdit()->text(), QStringLiteral("314159"));
    QVERIFY(Locked(&d));
    // The next key runs it: Backspace and the digit again.
    QTest::keyClick(d.PasswordEdit(), Qt::Key_Backspace);
    QTest::keyClicks(d.PasswordEdit(), "9");
    QVERIFY(Unlocked(&d));
}

// Without the application and the settings instance: the texts and the
// password come from the settings given, every box goes to the message
// service given, and a TUNE without a radio leaves the block as it was.
void AdjustLoginDialogTest::loginMadeByHandUsesWhatItIsGiven() {
    // A password of its own, so the test shows the login reads the settings it was given.
    HandMade made(Ini({}, "271828"));
    AdjustLoginDialog& d = *made.login;
    const std::vector<unsigned char> block = made.Tuning();
    d.show();
    QCOMPARE(d.windowTitle().toStdString(), made.own.Text(servicetext::kLoginTemplate));
    QVERIFY(d.ManualTuneBox()->isChecked());
    QVERIFY(Locked(&d));
    Type(&d, "271828");
    QVERIFY(Unlocked(&d));

    // With no link, each TUNE press produces one no-port box, two in all, and no port is ever
    // reported.
    d.Tune1Button()->click();
    d.Tune2Button()->click();
    const QString noPort = QString::fromStdString(made.own.Message(textid::kMsgNoPort));
    QCOMPARE(made.told.Texts(), (QStringList{noPort, noPort}));
    // The box was raised on the GUI thread.
    QVERIFY(made.told.boxes.front().onUiThread);
    QVERIFY(made.shownPorts.isEmpty());
    // A failed TUNE writes nothing into the block.
    QCOMPARE(made.Tuning(), block);
    QVERIFY(d.isVisible());
    d.CancelButton()->click();
    QVERIFY(!d.isVisible());
}

// A connect that found the radio on another port keeps that port in the
// settings and shows it while the login is still open: by hand through the
// callback given, and in the program in the main window's port pane.
void AdjustLoginDialogTest::connectShowsThePortItFound() {
    SimRadio radio;
    QVERIFY(!radio.Device().empty());
    // The stored port is changed to 1 while the simulator is on kSimPort, so the connect has to
    // find the radio elsewhere.
    const std::string ini = IniWithStoredPort(Ini(radio.Ports()), 1);
    QVERIFY(ini != Ini(radio.Ports()));

    RadioLink link;
    HandMade made(ini, &link);
    QCOMPARE(made.own.settings.m_nComPort, 1);
    QList<int> portsWhileShown;
    // The hook fires when the parameter dialog appears. It takes a snapshot of the ports reported
    // so far and queues a reject through a zero-delay timer, so the dialog closes from its own
    // event loop after it has shown.
    TuneParamDialog::SetShownHook([&](TuneParamDialog* t) {
        portsWhileShown = made.shownPorts;
        QTimer::singleShot(0, t, [t] { t->reject(); });
    });
    made.login->show();
    Type(made.login.get(), kPassword);
    made.login->Tune1Button()->click();
    // The found port was reported before the parameter dialog showed, not afterwards.
    QCOMPARE(portsWhileShown, QList<int>{kSimPort});
    QCOMPARE(made.shownPorts, QList<int>{kSimPort});
    // The found port is written back into the settings.
    QCOMPARE(made.own.settings.m_nComPort, kSimPort);
    QVERIFY(made.told.boxes.isEmpty());
    // The 16 bytes read went into the block given; the rest stayed.
    std::vector<unsigned char> expected = radio.RadioTuning();
    for (int i = 16; i < memmap::kTuningBytes; ++i)
        expected.push_back(static_cast<unsigned char>(0x60 + i));
    QCOMPARE(made.Tuning(), expected);
    QCOMPARE(radio.Backups().size(), std::size_t(1));
    made.login->CancelButton()->click();

    // A full program on the same settings. Its port pane shows the stored COM1 until the connect
    // finds the radio.
    GuiSession s(ini.c_str());
    QLabel* pane = s.app->MainFrame()->PortPane();
    QCOMPARE(pane->text(), QStringLiteral(" COM1 "));
    QString paneWhileShown;
    TuneParamDialog::SetShownHook([&](TuneParamDialog* t) {
        paneWhileShown = pane->text();
        QTimer::singleShot(0, t, [t] { t->reject(); });
    });
    QVERIFY(RunAdjust(s, [&](AdjustLoginDialog* d) {
        Type(d, kPassword);
        d->Tune1Button()->click();
        d->CancelButton()->click();
    }));
    // The hook is set through a static call and its lambda captures locals by reference, so it is
    // cleared before they go out of scope and before other tests run.
    TuneParamDialog::SetShownHook(nullptr);
    QCOMPARE(paneWhileShown, QStringLiteral(" COM3 "));
    QCOMPARE(s.settings->m_nComPort, kSimPort);
    QVERIFY(s.boxes.isEmpty());
}

void AdjustLoginDialogTest::manualTuneGoesBackIntoBitZero_data() {
    // Rows give the byte before, whether the box is clicked, and the byte expected after.
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("after");
    // Bit 0 clear means the box shows checked. For 0xA4, a click sets bit 0 and gives 0xA5; for
    // 0xFF, a click clears it and gives 0xFE, while the other seven bits are kept.
    QTest::newRow("on, untouched") << 0xA4 << false << 0xA4;
    QTest::newRow("off, untouched") << 0x5B << false << 0x5B;
    QTest::newRow("on, turned off") << 0xA4 << true << 0xA5;
    QTest::newRow("off, turned on") << 0x5B << true << 0x5A;
    QTest::newRow("all bits, turned on") << 0xFF << true << 0xFE;
}

// Cancel ends the login; the state still goes into 0x08A1, bit 0 alone.
void AdjustLoginDialogTest::manualTuneGoesBackIntoBitZero() {
    QFETCH(int, before);
    QFETCH(bool, click);
    QFETCH(int, after);
    GuiSession s(Ini({}).c_str());
    s.Change(
        [before](CRadioData& d) { d.GetStore().options[1] = static_cast<unsigned char>(before); });
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    // A full copy of the store, so the memcmp at the end proves that only options[1] changed.
    const RadioStore untouched = store;
    bool shownChecked = false;
    QVERIFY(RunAdjust(s, [&](AdjustLoginDialog* d) {
        shownChecked = d->ManualTuneBox()->isChecked();
        Type(d, kPassword);
        // Clicks 8 pixels from the box's left edge at mid-height, a real mouse click rather than
        // setChecked.
        if (click)
            QTest::mouseClick(d->ManualTuneBox(), Qt::LeftButton, {},
                              QPoint(8, d->ManualTuneBox()->height() / 2));
        d->CancelButton()->click();
    }));
    // The box is checked exactly when bit 0 is 0.
    QCOMPARE(shownChecked, (before & 1) == 0);
    QCOMPARE(int(store.options[1]), after);
    RadioStore expected = untouched;
    expected.options[1] = static_cast<unsigned char>(after);
    QVERIFY(std::memcmp(&store, &expected, sizeof store) == 0);
}

void AdjustLoginDialogTest::tuneOneReadsTheRadioAndReleasesThePort() {
    SimRadio radio;
    QVERIFY(!radio.Device().empty());
    GuiSession s(Ini(radio.Ports()).c_str());
    // Every tuning byte is set to 0x33, so any byte a read fails to replace stays recognisable.
    s.Change([](CRadioData& d) {
        std::fill(std::begin(d.GetStore().tuning), std::end(d.GetStore().tuning), 0x33);
    });
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    std::vector<unsigned char> expected(radio.RadioTuning());
    expected.resize(memmap::kTuningBytes, 0x33); // bytes 16 to 21 stay
    const RadioStore before = store;

    QStringList shownFields;
    bool portHeldWhileShown = false;
    // The work is queued with a zero-delay timer so it runs once the dialog is up. It records
    // every field's text and whether the port is still held, then presses Cancel.
    TuneParamDialog::SetShownHook([&](TuneParamDialog* t) {
        QTimer::singleShot(0, t, [&, t] {
            for (int k = 0; k < TuneParamDialog::kFieldCount; ++k)
                shownFields.append(t->Field(k)->text());
            portHeldWhileShown = !PortReleased(radio.Device());
            t->CancelButton()->click();
        });
    });
    int tunes = 0;
    bool stayedOpen = false;
    QVERIFY(RunAdjust(s, [&](AdjustLoginDialog* d) {
        Type(d, kPassword);
        d->Tune1Button()->click();
        ++tunes;
        // After TUNE1 the login is still open and usable.
        stayedOpen = d->isVisible() && d->Tune1Button()->isEnabled();
        d->CancelButton()->click();
    }));
    TuneParamDialog::SetShownHook(nullptr);

    QCOMPARE(tunes, 1);
    QVERIFY(stayedOpen);
    QCOMPARE(shownFields.size(), TuneParamDialog::kFieldCount);
    for (int k = 0; k < TuneParamDialog::kFieldCount; ++k)
        QCOMPARE(shownFields[k], QString::number(expected[static_cast<std::size_t>(k)]));
    // The port is held while the parameter dialog is open and released once it closes.
    QVERIFY(portHeldWhileShown);
    QVERIFY(PortReleased(radio.Device()));
    QCOMPARE(StoreTuning(s), expected);
    QCOMPARE(s.settings->m_nComPort, kSimPort);
    QVERIFY(s.boxes.isEmpty());
    // The radio saw the connect exchange and a single read, and nothing was written.
    QCOMPARE(radio.Log(), (std::vector<std::string>{"PROGRAM", "IDENT", "ACK", "R 08E0 10"}));
    // The read is kept in the backups folder.
    const std::vector<TuningBackup::Record> kept = radio.Backups();
    QCOMPARE(kept.size(), std::size_t(1));
    QCOMPARE(kept[0].kind, TuningBackup::kRead);
    QCOMPARE(kept[0].bytes, Bytes16(radio.RadioTuning()));
    // Nothing else in the store moved.
    RadioStore rest = store;
    std::memcpy(rest.tuning, before.tuning, sizeof rest.tuning);
    QVERIFY(std::memcmp(&rest, &before, sizeof rest) == 0);
}

void AdjustLoginDialogTest::tuneTwoLeavesAdjustedValuesInTheStore() {
    SimRadio radio;
    GuiSession s(Ini(radio.Ports()).c_str());
    // Selects point 7, pages up once, ends the scroll and accepts. That gives one frame for the
    // selection, one for the new value and the end frame.
    AdjustDialog::SetShownHook([&](AdjustDialog* a) {
        QTimer::singleShot(0, a, [a] {
            a->PointList()->setCurrentRow(7);
            a->Scroll(QAbstractSlider::SliderPageStepAdd, 0);
            a->EndScroll();
            a->accept();
        });
    });
    QVERIFY(RunAdjust(s, [&](AdjustLoginDialog* d) {
        Type(d, kPassword);
        d->Tune2Button()->click();
        d->CancelButton()->click();
    }));
    AdjustDialog::SetShownHook(nullptr);

    const std::vector<unsigned char> radioTuning = radio.RadioTuning();
    const unsigned char v0 = radioTuning[0];
    const unsigned char v7 = radioTuning[7];
    // A page step adds 10, capped at 255; for example 250 becomes 255, not 260.
    const auto v7new = static_cast<unsigned char>(std::min(255, v7 + 10));
    QCOMPARE(StoreTuning(s)[7], v7new);
    // In order: the connect, the read, the frame for point 0 when the dialog opens, the frame for
    // point 7 on selection, the frame with the new value, and the end frame with the flag off.
    QCOMPARE(radio.Log(),
             (std::vector<std::string>{"PROGRAM", "IDENT", "ACK", "R 08E0 10",
                                       AdjustLine(service::MakeAdjustFrame(true, 0, v0)),
                                       AdjustLine(service::MakeAdjustFrame(true, 7, v7)),
                                       AdjustLine(service::MakeAdjustFrame(true, 7, v7new)),
                                       AdjustLine(service::MakeAdjustFrame(false, 7, v7new))}));
    QVERIFY(PortReleased(radio.Device()));
}

void AdjustLoginDialogTest::tuneAgainAsksBeforeDroppingUnwrittenValues_data() {
    QTest::addColumn<QString>("first");     // how the first service dialog ends
    QTest::addColumn<int>("answer");        // to the question, 0 when none is expected
    QTest::addColumn<bool>("secondParams"); // the second press is TUNE1 (else TUNE2)
    QTest::addColumn<bool>("adjusted");     // the second dialog starts from the adjusted value
    QTest::addColumn<QStringList>("faults");
    const int no = messages::kAnswerNo;
    const int yes = messages::kAnswerYes;
    const QStringList none;
    QTest::newRow("adjusted, No keeps them") << "adjust ok" << no << false << true << none;
    QTest::newRow("adjusted, Yes reads") << "adjust ok" << yes << false << false << none;
    QTest::newRow("adjusted, then TUNE1") << "adjust ok" << no << true << true << none;
    QTest::newRow("adjustment cancelled") << "adjust cancel" << 0 << false << false << none;
    QTest::newRow("written and checked") << "write" << 0 << true << true << none;
    // The simulator fault is passed on to SimRadio as command-line style arguments.
    QTest::newRow("written, not kept")
        << "write" << no << true << true << QStringList{"--tune-without-store", "1"};
}

// Adjustments not in the radio's memory are not dropped unasked: the
// question comes before the read (default No, which goes on with them).
void AdjustLoginDialogTest::tuneAgainAsksBeforeDroppingUnwrittenValues() {
    QFETCH(QString, first);
    QFETCH(int, answer);
    QFETCH(bool, secondParams);
    QFETCH(bool, adjusted);
    QFETCH(QStringList, faults);
    std::vector<std::string> args;
    for (const QString& f : faults)
        args.push_back(f.toStdString());
    SimRadio radio(args);
    GuiSession s(Ini(radio.Ports()).c_str());
    const std::vector<unsigned char> held = radio.RadioTuning();
    // Moves the value by 10 while staying inside 0 to 255: 250 becomes 240, and 30 becomes 40.
    const int changed = held[2] >= 245 ? held[2] - 10 : held[2] + 10;
    // One counter shared by both kinds of service dialog, so "first" means the first dialog of
    // either kind.
    int shown = 0;
    int secondValue = -1;
    int questions = -1;
    // The first adjustment dialog moves point 2 and ends as the row says; the second only reads
    // what point 2 starts from.
    AdjustDialog::SetShownHook([&](AdjustDialog* a) {
        QTimer::singleShot(0, a, [&, a] {
            if (shown++ == 0) {
                a->PointList()->setCurrentRow(2);
                a->Scroll(QAbstractSlider::SliderMove, changed);
                a->EndScroll();
                if (first == QLatin1String("adjust ok"))
                    a->accept();
                else
                    a->reject();
            } else {
                a->PointList()->setCurrentRow(2);
                secondValue = a->ValueBar()->value();
                a->accept();
            }
        });
    });
    // The first parameter dialog types the changed value into field 2 and presses Write; the
    // second only reads field 2.
    TuneParamDialog::SetShownHook([&](TuneParamDialog* t) {
        QTimer::singleShot(0, t, [&, t] {
            if (shown++ == 0) {
                Activate(t);
                t->Field(2)->setFocus();
                t->Field(2)->selectAll();
                QTest::keyClicks(t->Field(2), QString::number(changed));
                t->WriteButton()->click();
            } else {
                secondValue = t->Field(2)->text().toInt();
            }
            t->reject();
        });
    });
    QVERIFY(RunAdjust(s, [&](AdjustLoginDialog* d) {
        Type(d, kPassword);
        (first == QLatin1String("write") ? d->Tune1Button() : d->Tune2Button())->click();
        // The answer is queued before the second press, and only boxes raised during that press
        // are counted as questions.
        const int boxesBefore = s.boxes.size();
        if (answer)
            s.answers.append(answer);
        (secondParams ? d->Tune1Button() : d->Tune2Button())->click();
        questions = s.boxes.size() - boxesBefore;
        d->CancelButton()->click();
    }));
    AdjustDialog::SetShownHook(nullptr);
    TuneParamDialog::SetShownHook(nullptr);

    QCOMPARE(shown, 2);
    QCOMPARE(questions, answer ? 1 : 0);
    // The second dialog shows the changed value when the row says it should, and otherwise the
    // radio's own byte.
    QCOMPARE(secondValue, adjusted ? changed : int(held[2]));
    if (answer) {
        const RecordedBox& box = s.boxes.back();
        QCOMPARE(box.text.toStdString(), s.settings->GetMessage(textid::kMsgReloadTuning));
        QCOMPARE(box.type & messages::kButtonMask, unsigned(messages::kYesNo));
        QVERIFY(box.type & messages::kDefaultSecond);
    }
    // Both presses read the radio, and both reads are kept.
    QCOMPARE(CountLines(radio.Log(), "PROGRAM"), first == QLatin1String("write") ? 3 : 2);
    QVERIFY(radio.Backups().size() >= 2);
}

void AdjustLoginDialogTest::failedConnectTellsWhyAndKeepsTheLogin_data() {
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<int>("message");
    // "no-sim" marks a row with no simulator at all; it is never passed on as a fault.
    QTest::newRow("no port") << QStringList{"no-sim"} << int(textid::kMsgNoPort);
    QTest::newRow("silent radio") << QStringList{"--silent-handshake"} << int(textid::kMsgNoAnswer);
    QTest::newRow("tuning not sent")
        << QStringList{"--silent-tuning-read", "1:0"} << int(textid::kMsgTuneReadFailed);
    QTest::newRow("tuning garbled")
        << QStringList{"--short-answer", "0x08E0"} << int(textid::kMsgTuneReadFailed);
}

void AdjustLoginDialogTest::failedConnectTellsWhyAndKeepsTheLogin() {
    QFETCH(QStringList, fault);
    QFETCH(int, message);
    const bool withSim = fault.front() != QLatin1String("no-sim");
    std::vector<std::string> args;
    if (withSim)
        for (const QString& f : fault)
            args.push_back(f.toStdString());
    SimRadio radio(args, withSim);
    GuiSession s(Ini(radio.Ports()).c_str());
    // Every tuning byte is set to 0x44, so any change by a failed connect would show in the
    // memcmp.
    s.Change([](CRadioData& d) {
        std::fill(std::begin(d.GetStore().tuning), std::end(d.GetStore().tuning), 0x44);
    });
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    const RadioStore before = store;

    bool serviceShown = false;
    // Each hook sets the flag and closes its dialog. A service dialog shown after a failed connect
    // makes the test fail, but the dialog cannot hang it.
    TuneParamDialog::SetShownHook([&](TuneParamDialog* t) {
        serviceShown = true;
        QTimer::singleShot(0, t, [t] { t->reject(); });
    });
    AdjustDialog::SetShownHook([&](AdjustDialog* a) {
        serviceShown = true;
        QTimer::singleShot(0, a, [a] { a->reject(); });
    });
    bool usableAfter = false;
    QVERIFY(RunAdjust(s, [&](AdjustLoginDialog* d) {
        Type(d, kPassword);
        d->Tune1Button()->click();
        d->Tune2Button()->click();
        // After both failures the login is still visible and still unlocked.
        usableAfter = d->isVisible() && Unlocked(d);
        d->CancelButton()->click();
    }));
    TuneParamDialog::SetShownHook(nullptr);
    AdjustDialog::SetShownHook(nullptr);

    QVERIFY(!serviceShown);
    QVERIFY(usableAfter);
    const QString text = QString::fromStdString(s.settings->GetMessage(message));
    QCOMPARE(s.boxes.size(), 2); // one for each button
    // Only the first 40 characters of the message are compared, so a box that adds more text after
    // that start still passes.
    for (const RecordedBox& box : s.boxes)
        QVERIFY2(box.text.startsWith(text.left(40)), qPrintable(box.text));
    QVERIFY(std::memcmp(&store, &before, sizeof store) == 0);
    // The port check needs a device, which rows without a simulator do not have.
    if (withSim)
        QVERIFY(PortReleased(radio.Device()));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(AdjustLoginDialogTest)
#include "AdjustLoginDialogTest.moc"
