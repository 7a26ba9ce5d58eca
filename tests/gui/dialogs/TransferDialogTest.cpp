// Device > Read and Device > Write through the transfer dialog, against
// radiosim on a pseudo-terminal that Settings.ini maps to COM3.
#include "GuiSession.h"
#include "OwnSettings.h"
#include "RecordingMessages.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include "core/codec/RadioData.h"
#include "core/document/ReadBackup.h"
#include "core/link/ComPorts.h"
#include "core/platform/Profile.h"
#include "core/settings/TextIds.h"
#include "gui/dialogs/TransferDialog.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/view/TEVView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sys/syscall.h>

using testsupport::Quote;
using testsupport::ReadBytes;

namespace {

constexpr int kSimPort = 3;
constexpr int kIdSqlA = 1474;
constexpr int kIdTotA = 1323;

using Bytes = std::vector<unsigned char>;

// The shipped settings with the stored port and a [Ports] section: COM n is
// devices[n - 1], every other number names nothing.
std::string Ini(int storedPort, const std::vector<std::string>& devices) {
    const std::string ports = PortsIni(storedPort, devices);
    return GuiSession::ShippedIniWith("ComPort", std::to_string(storedPort)) + "\n" +
           ports.substr(ports.find("[Ports]"));
}

std::vector<std::string> SimOnCom3(const SimProcess& sim) {
    return {"/nonexistent/tev-com1", "/nonexistent/tev-com2", sim.Device()};
}

Bytes ImageOf(const MemoryImage& image) {
    return Bytes(image.begin(), image.end());
}

// The image part of a data file; empty when the file is not a whole one.
Bytes ImageOfFile(const std::string& path) {
    const Bytes bytes = ReadBytes(path);
    if (bytes.size() != CDataFile::kFileSize)
        return {};
    return Bytes(bytes.begin() + CDataFile::kHeaderSize, bytes.end());
}

void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// What the form shows and the record store holds.
struct FormState {
    QStringList cells;
    QStringList options;
    Bytes store;
    bool operator==(const FormState& o) const {
        return cells == o.cells && options == o.options && store == o.store;
    }
};

FormState Form(const GuiSession& s) {
    FormState state;
    const QTableWidget* grid = s.app->View()->Grid();
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            state.cells.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
    for (int id : {kIdSqlA, kIdTotA, 1554, 1555})
        state.options.append(s.app->View()->Item<QComboBox>(id)->currentText());
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&store);
    state.store.assign(bytes, bytes + sizeof store);
    return state;
}

// Presses the dialog's buttons the way a user would, and records what the
// dialog showed while the radio talked.
struct DialogDriver {
    QString caption;
    QList<int> progress;
    QStringList statusTexts;
    bool okEnabledWhileRunning = false;
    bool cancelEnabledWhileRunning = true;
    int cancelAt = -1;   // Cancel is pressed once the progress reaches this
    QString cancelPhase; // ... in the step whose status text begins so
    bool cancelPressed = false;
    int okPresses = 0;
    int maxOkPresses = 1; // then Cancel, once OK is back (no port found)
    bool stillOpenAfterNoPort = false;

    void Install() {
        TransferDialog::SetShownHook([this](TransferDialog* d) {
            caption = d->windowTitle();
            QObject::connect(d->ProgressBar(), &QProgressBar::valueChanged, d, [this, d](int v) {
                progress.append(v);
                statusTexts.append(d->StatusText()->text());
                if (d->OkButton()->isEnabled())
                    okEnabledWhileRunning = true;
                if (!cancelPressed && !d->CancelButton()->isEnabled())
                    cancelEnabledWhileRunning = false;
                if (cancelAt >= 0 && v >= cancelAt && !cancelPressed &&
                    d->StatusText()->text().startsWith(cancelPhase)) {
                    cancelPressed = true;
                    d->CancelButton()->click();
                }
            });
            // Presses OK whenever it is enabled, up to maxOkPresses times; then Cancel.
            auto* presser = new QTimer(d);
            QObject::connect(presser, &QTimer::timeout, d, [this, d] {
                if (!d->OkButton()->isEnabled())
                    return;
                if (okPresses < maxOkPresses) {
                    if (okPresses > 0)
                        stillOpenAfterNoPort = d->isVisible();
                    ++okPresses;
                    d->OkButton()->click();
                } else {
                    d->CancelButton()->click();
                }
            });
            presser->start(20);
        });
    }
    ~DialogDriver() { TransferDialog::SetShownHook(nullptr); }
};

QStringList Texts(const GuiSession& s) {
    QStringList texts;
    for (const RecordedBox& box : s.boxes)
        texts.append(box.text);
    return texts;
}

QString Message(const GuiSession& s, int number) {
    return QString::fromStdString(s.settings->GetMessage(number));
}

// A radio whose tuning block holds what a new document's does (0xFF), so a
// write of a new document asks nothing about it.
void TuningOfANewDocument(Bytes& radio) {
    std::fill_n(radio.begin() + memmap::kTuning, memmap::kTuningRadioBytes, 0xFF);
}

// radiosim's arguments from a test's data column.
std::vector<std::string> StdStrings(const QStringList& list) {
    std::vector<std::string> strings;
    for (const QString& item : list)
        strings.push_back(item.toStdString());
    return strings;
}

QStringList BackupFiles(const QString& dataHome) {
    return QDir(dataHome + "/TEV/backups").entryList(QDir::Files);
}

} // namespace

class TransferDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void dialogStartsWithItsTextsAndOkCancel();
    void readFillsTheFormAndKeepsABackup();
    void writeAfterEditsLeavesTheRadioHoldingTheSavedFile();
    void faultShowsItsMessageAndChangesNothing_data();
    void faultShowsItsMessageAndChangesNothing();
    void backupThatCannotBeWrittenIsReportedAndTheReadStands();
    void dialogDestroyedMidTransferStopsItsWorkerAndKeepsTheBuffer();
    void cancelStopsBetweenBlocks_data();
    void cancelStopsBetweenBlocks();
    void cancelWhileThePortIsSoughtOrTheRadioAsked_data();
    void cancelWhileThePortIsSoughtOrTheRadioAsked();
    void verifyFindsABlockTheRadioDidNotStore_data();
    void verifyFindsABlockTheRadioDidNotStore();
    void readBackThatFailsIsNotCalledComplete();
    void writeIntoAnotherModelIsAskedFirst_data();
    void writeIntoAnotherModelIsAskedFirst();
    void builtByHandTalksThroughWhatItIsGiven_data();
    void builtByHandTalksThroughWhatItIsGiven();
    void pacingLineTellsWhichPacingRan_data();
    void pacingLineTellsWhichPacingRan();

private:
    QTemporaryDir m_config;
    QString m_dataHome;
};

void TransferDialogTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void TransferDialogTest::init() {
    // Backups of every test go into a folder of its own.
    m_dataHome =
        m_config.path() + "/data-" + QString::number(QRandomGenerator::global()->generate());
    qputenv("XDG_DATA_HOME", m_dataHome.toUtf8());
}

void TransferDialogTest::dialogStartsWithItsTextsAndOkCancel() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    MemoryImage buffer{};
    const struct {
        int mode;
        int caption;
    } modes[] = {{TransferEngine::kRead, 1601}, {TransferEngine::kWrite, 1602}};
    for (const auto& m : modes) {
        TransferDialog dialog(m.mode, buffer.data(), *s.settings, s.app->Messages());
        QCOMPARE(dialog.windowTitle(), QString::fromStdString(s.settings->GetText(m.caption)));
        QCOMPARE(dialog.StatusText()->text(), QString::fromStdString(s.settings->GetText(1603)));
        QCOMPARE(dialog.ProgressBar()->minimum(), 0);
        QCOMPARE(dialog.ProgressBar()->maximum(), 100);
        QCOMPARE(dialog.ProgressBar()->value(), 0);
        QVERIFY(dialog.OkButton()->isEnabled());
        QVERIFY(dialog.CancelButton()->isEnabled());
        QVERIFY(!dialog.IsRunning());
    }
}

// One whole read: the form, the image, the panes, the progress and the backup.
void TransferDialogTest::readFillsTheFormAndKeepsABackup() {
    testsupport::TempDir work;
    const std::string radioFile = work.File("radio.dat");
    {
        // The radio's contents: an option changed in the form, a channel set by
        // tevcli, and a byte the editor does not show.
        const std::string ini = GuiSession::ShippedIni();
        GuiSession maker(ini.c_str());
        auto* sqla = maker.app->View()->Item<QComboBox>(kIdSqlA);
        Choose(sqla, (sqla->currentIndex() + 3) % sqla->count());
        maker.fileNames = {QString::fromStdString(radioFile)};
        QVERIFY(maker.app->OnFileSaveAs());
        const testsupport::RunResult set = maker.Cli(
            "set " + Quote(radioFile) + " 7 rx=145.50000 tx=145.52500 name=HOME", "LC_ALL=C");
        QVERIFY2(set.status == 0, set.err.c_str());
        Bytes bytes = ReadBytes(radioFile);
        bytes[CDataFile::kHeaderSize + 0x1FFE] = 0x5A;
        testsupport::WriteBytes(radioFile, bytes);
    }
    const Bytes radioImage = ImageOfFile(radioFile);
    QCOMPARE(radioImage.size(), std::size_t(8192));

    // The radio takes the line time of 38400 baud: an answer-paced read
    // lasts about 3.5 s.
    SimProcess sim({"--line-time", "--image", radioFile});
    QVERIFY(!sim.Device().empty());
    // The stored port names nothing: the search finds the radio on COM3.
    const std::string ini = Ini(7, SimOnCom3(sim));
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    const FormState fresh = Form(s);
    DialogDriver driver;
    driver.Install();
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);

    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceRead));
    ticker.stop();

    QCOMPARE(Texts(s), QStringList{Message(s, 1136)});
    QCOMPARE(driver.caption, QString::fromStdString(s.settings->GetText(1601)));
    // All 8192 bytes, the unseen one as well, are the image now.
    QVERIFY(ImageOf(s.app->Image()) == radioImage);
    // The form shows what the radio held.
    const QString point(QLatin1Char(s.settings->m_chDecimalPoint));
    QTableWidget* grid = s.app->View()->Grid();
    QCOMPARE(grid->item(6, 1)->text(), "145" + point + "50000");
    QCOMPARE(grid->item(6, 11)->text(), QStringLiteral("HOME"));
    const FormState read = Form(s);
    QVERIFY(read.options[0] != fresh.options[0]);
    QCOMPARE(read.options.mid(1), fresh.options.mid(1));
    // The port the search found is stored and shown.
    QCOMPARE(s.settings->m_nComPort, kSimPort);
    QCOMPARE(s.app->MainFrame()->PortPane()->text(), QStringLiteral(" COM3 "));

    // Progress: every percent, in order, up to 100, with its text, while OK
    // stayed disabled, Cancel stayed available and the window kept working.
    QVERIFY(driver.progress.size() >= 100);
    QCOMPARE(driver.progress.last(), 100);
    QVERIFY(std::is_sorted(driver.progress.begin(), driver.progress.end()));
    QCOMPARE(driver.statusTexts.last(), QStringLiteral("Reading... 100%"));
    QVERIFY(!driver.okEnabledWhileRunning);
    QVERIFY(driver.cancelEnabledWhileRunning);
    QCOMPARE(s.boxes[0].type & messages::kIconMask, unsigned(messages::kIconInformation));
    QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));

    // The backup is what was read, named after the model.
    const QStringList backups = BackupFiles(m_dataHome);
    QCOMPARE(backups.size(), 1);
    QVERIFY2(backups[0].startsWith("KV240-"), qPrintable(backups[0]));
    QVERIFY(ImageOfFile((m_dataHome + "/TEV/backups/" + backups[0]).toStdString()) == radioImage);
}

// One whole write: edits in the form, Write, Save; the radio then holds the
// saved file's image.
void TransferDialogTest::writeAfterEditsLeavesTheRadioHoldingTheSavedFile() {
    testsupport::TempDir work;
    const std::string radioOut = work.File("radio-after.bin");
    SimProcess sim({"--out", radioOut});
    QVERIFY(!sim.Device().empty());
    const std::string ini = Ini(kSimPort, SimOnCom3(sim));
    GuiSession s(ini.c_str());
    s.app->View()->CommitEdits();
    const Bytes untouched = ImageOf(s.app->Image());

    for (int id : {kIdSqlA, kIdTotA}) {
        auto* combo = s.app->View()->Item<QComboBox>(id);
        Choose(combo, (combo->currentIndex() + 1) % combo->count());
    }
    DialogDriver driver;
    driver.Install();
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceWrite));
    QCOMPARE(Texts(s), QStringList{Message(s, 1137)});
    QCOMPARE(driver.caption, QString::fromStdString(s.settings->GetText(1602)));
    // The write, then the read-back that checks it.
    QCOMPARE(driver.progress.last(), 100);
    QVERIFY(driver.statusTexts.contains(QStringLiteral("Writing... 100%")));
    QCOMPARE(driver.statusTexts.last(), QStringLiteral("Verifying... 100%"));
    QVERIFY(driver.statusTexts.indexOf(QStringLiteral("Writing... 100%")) <
            driver.statusTexts.indexOf(QStringLiteral("Verifying... 1%")));
    QVERIFY(!driver.okEnabledWhileRunning);
    QCOMPARE(s.boxes[0].type & messages::kIconMask, unsigned(messages::kIconInformation));
    QCOMPARE(s.app->MainFrame()->PortPane()->text(), QStringLiteral(" COM3 "));

    s.fileNames = {s.QPath("saved.dat")};
    QVERIFY(s.app->OnFileSaveAs());
    QCOMPARE(sim.Stop(), 0);
    const Bytes radio = ReadBytes(radioOut);
    QCOMPARE(radio.size(), std::size_t(8192));
    QVERIFY(radio == ImageOfFile(s.Path("saved.dat")));
    QVERIFY(radio != untouched);
    // A write is not a read: no backup.
    QVERIFY(BackupFiles(m_dataHome).isEmpty());
}

void TransferDialogTest::faultShowsItsMessageAndChangesNothing_data() {
    QTest::addColumn<QStringList>("simArgs"); // empty: no radio, no port at all
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("message");
    QTest::addColumn<long>("address");
    QTest::addColumn<QString>("via"); // how the user gives the command

    QTest::newRow("no port") << QStringList() << commandid::kDeviceRead << 1143 << -1L << "toolbar";
    QTest::newRow("no port for a write")
        << QStringList() << commandid::kDeviceWrite << 1143 << -1L << "menu";
    QTest::newRow("radio silent at the handshake")
        << QStringList{"--silent-handshake"} << commandid::kDeviceRead << 1146 << -1L << "menu";
    QTest::newRow("radio refuses the handshake")
        << QStringList{"--refuse-handshake"} << commandid::kDeviceWrite << 1146 << -1L << "toolbar";
    QTest::newRow("read answer wrong at 0x0130") << QStringList{"--wrong-first-byte", "0x0130"}
                                                 << commandid::kDeviceRead << 1138 << 0x0130L << "";
    QTest::newRow("radio silent from 0x0040") << QStringList{"--silent-from", "0x0040"}
                                              << commandid::kDeviceRead << 1138 << 0x0040L << "";
    QTest::newRow("write refused at 0x0020")
        << QStringList{"--refuse-write", "0x0020", "--identity", "KV240"} << commandid::kDeviceWrite
        << 1139 << 0x0020L << "";
    QTest::newRow("tuning bytes not given before a write")
        << QStringList{"--silent-tuning-read", "1:0", "--identity", "KV240"}
        << commandid::kDeviceWrite << TransferEngine::kMsgTuningReadFailed << 0x08E0L << "";
}

void TransferDialogTest::faultShowsItsMessageAndChangesNothing() {
    QFETCH(QStringList, simArgs);
    QFETCH(int, command);
    QFETCH(int, message);
    QFETCH(long, address);
    QFETCH(QString, via);

    testsupport::TempDir work;
    std::vector<unsigned char> radioImage = PatternImage(5);
    TuningOfANewDocument(radioImage);
    testsupport::WriteBytes(work.File("radio.bin"), radioImage);
    std::unique_ptr<SimProcess> sim;
    std::vector<std::string> devices;
    if (!simArgs.isEmpty()) {
        std::vector<std::string> args = StdStrings(simArgs);
        args.insert(args.begin(), {"--image", work.File("radio.bin")});
        sim = std::make_unique<SimProcess>(args);
        QVERIFY(!sim->Device().empty());
        devices = SimOnCom3(*sim);
    }
    const std::string ini = Ini(7, devices);
    GuiSession s(ini.c_str());
    s.app->View()->CommitEdits();
    const Bytes image = ImageOf(s.app->Image());
    const FormState form = Form(s);

    // The port search reports on the worker: its box must still be shown by
    // the user-interface thread.
    bool boxOffUiThread = false;
    CTEVApp::SetMessageBoxHook([&](const QString& text, unsigned type, const QString& caption) {
        boxOffUiThread = boxOffUiThread || QThread::currentThread() != qApp->thread();
        s.boxes.append({text, type, caption});
        return int(messages::kAnswerOk);
    });
    DialogDriver driver;
    // Without a port the dialog stays open: OK a second time, then Cancel.
    driver.maxOkPresses = simArgs.isEmpty() ? 2 : 1;
    driver.Install();
    CMainFrame* frame = s.app->MainFrame();
    QAction* action = via == "menu" ? frame->MenuAction(command)
                      : via == "toolbar"
                          ? frame->findChild<QAction*>(QString("tool%1").arg(command))
                          : nullptr;
    if (via.isEmpty()) {
        QVERIFY(frame->OnCommand(command));
    } else {
        QVERIFY(action && action->isEnabled());
        action->trigger();
    }

    QString expected = Message(s, message);
    if (address >= 0)
        expected = QString::fromStdString(TransferEngine::EventText(*s.settings, message, address));
    QCOMPARE(s.boxes.size(), driver.maxOkPresses);
    for (const RecordedBox& box : s.boxes)
        QVERIFY2(box.text.startsWith(expected), qPrintable(box.text));
    if (address >= 0)
        QVERIFY(expected.contains(QString::asprintf("%04X", unsigned(address))));
    if (simArgs.isEmpty())
        QVERIFY(driver.stillOpenAfterNoPort);
    QVERIFY(!boxOffUiThread);

    QVERIFY(ImageOf(s.app->Image()) == image);
    QVERIFY(Form(s) == form);
    QVERIFY(BackupFiles(m_dataHome).isEmpty());
    // The port that opened is kept even though the radio failed.
    const int port = simArgs.isEmpty() ? 7 : kSimPort;
    QCOMPARE(s.settings->m_nComPort, port);
    QCOMPARE(s.app->MainFrame()->PortPane()->text(), QString::asprintf(" COM%d ", port));
}

// The read stands even when its backup cannot be kept; the user is told where.
void TransferDialogTest::backupThatCannotBeWrittenIsReportedAndTheReadStands() {
    testsupport::TempDir work;
    testsupport::WriteText(work.File("not-a-folder"), "x");
    qputenv("XDG_DATA_HOME", work.File("not-a-folder").c_str());
    const std::vector<unsigned char> radioImage = PatternImage(9);
    testsupport::WriteBytes(work.File("radio.bin"), radioImage);
    SimProcess sim({"--image", work.File("radio.bin")});
    QVERIFY(!sim.Device().empty());
    const std::string ini = Ini(kSimPort, SimOnCom3(sim));
    GuiSession s(ini.c_str());
    DialogDriver driver;
    driver.Install();
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceRead));
    QVERIFY(ImageOf(s.app->Image()) == radioImage);
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(s.boxes[0].text, Message(s, 1136));
    QVERIFY(s.boxes[1].text.startsWith(Message(s, textid::kMsgBackupFailed)));
    QVERIFY(
        s.boxes[1].text.contains(QString::fromStdString(work.File("not-a-folder/TEV/backups/"))));
    qputenv("XDG_DATA_HOME", m_dataHome.toUtf8());
}

// The dialog goes while its worker moves blocks (its owner went away): the
// worker, even one waiting on a report into the dialog, is let go and stops
// before its next block, the port is free again and the buffer holds nothing
// of the unfinished read.
void TransferDialogTest::dialogDestroyedMidTransferStopsItsWorkerAndKeepsTheBuffer() {
    testsupport::TempDir work;
    SimProcess sim({"--log", work.File("log")});
    QVERIFY(!sim.Device().empty());
    const std::string ini = Ini(kSimPort, SimOnCom3(sim));
    GuiSession s(ini.c_str());
    MemoryImage buffer{};
    buffer.fill(0x5A);
    const auto reads = [&] { return CountRequests(LogLines(work.File("log")), 'R'); };
    const std::vector<int> threadsBefore = testsupport::ThreadIds();
    QPointer<TransferDialog> dialog =
        new TransferDialog(TransferEngine::kRead, buffer.data(), *s.settings, s.app->Messages());
    QObject otherWindow;
    bool deleting = false;
    bool otherCallRan = false;
    bool otherCallDuringDelete = false;
    bool workerWaitedOnItsReport = false;
    int readsAtTen = -1;
    // Progress comes once per percent: after the report of 10% the worker
    // reads on to the first block at 11% and waits there.
    int readsAtEleven = 1;
    while (TransferEngine::ReadPercent((readsAtEleven - 1) * 16L) < 11)
        ++readsAtEleven;
    TransferDialog::SetShownHook([&](TransferDialog* d) {
        QObject::connect(d->ProgressBar(), &QProgressBar::valueChanged, d, [&](int v) {
            if (v != 10)
                return;
            // The worker waits for this report to be taken; it is the thread
            // the transfer started.
            readsAtTen = reads();
            int worker = 0;
            for (int tid : testsupport::ThreadIds())
                if (std::find(threadsBefore.begin(), threadsBefore.end(), tid) ==
                        threadsBefore.end() &&
                    testsupport::ThreadName(tid).rfind("QThread", 0) == 0)
                    worker = tid;
            QTimer::singleShot(0, [&, worker] {
                // The worker asks the radio for its next block and waits for
                // the report of it to be taken, which this busy event loop
                // does not do.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (reads() < readsAtEleven && std::chrono::steady_clock::now() < deadline)
                    QThread::msleep(1);
                workerWaitedOnItsReport = worker != 0 && reads() == readsAtEleven &&
                                          testsupport::WaitUntilBlockedIn(worker, {SYS_futex});
                // A queued call for another window waits for the event loop;
                // the dialog's end does not run it.
                QMetaObject::invokeMethod(
                    &otherWindow,
                    [&] {
                        otherCallRan = true;
                        otherCallDuringDelete = deleting;
                    },
                    Qt::QueuedConnection);
                deleting = true;
                delete dialog.data();
                deleting = false;
            });
        });
        QTimer::singleShot(0, d, [d] { d->OkButton()->click(); });
    });
    const int result = dialog->exec();
    TransferDialog::SetShownHook(nullptr);

    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(dialog.isNull());
    QVERIFY(workerWaitedOnItsReport);
    QCoreApplication::sendPostedEvents(&otherWindow, QEvent::MetaCall);
    QVERIFY(otherCallRan);
    QVERIFY(!otherCallDuringDelete);
    QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0x5A; }));
    // The block it waited with was the last one asked for.
    QVERIFY(readsAtTen > 0 && readsAtTen < readsAtEleven);
    QCOMPARE(reads(), readsAtEleven);
    SerialPort again;
    QVERIFY(again.Open(sim.Device()));
}

// A radio of the same model, its memory otherwise a pattern, on COM3.
struct RadioOnCom3 {
    testsupport::TempDir work;
    Bytes before = PatternImage(3);
    std::unique_ptr<SimProcess> sim;

    explicit RadioOnCom3(std::vector<std::string> faults = {}) {
        std::copy_n("KV240", 6, before.begin());
        TuningOfANewDocument(before);
        testsupport::WriteBytes(work.File("radio.bin"), before);
        faults.insert(faults.end(), {"--image", work.File("radio.bin"), "--out",
                                     work.File("after.bin"), "--log", work.File("log")});
        sim = std::make_unique<SimProcess>(faults);
    }
    std::string Ini() const { return ::Ini(kSimPort, SimOnCom3(*sim)); }
    // Ends the simulator: what it holds then, and the blocks asked for.
    Bytes After() {
        sim->Stop();
        return ReadBytes(work.File("after.bin"));
    }
    int Requests(char command) const { return CountRequests(LogLines(work.File("log")), command); }
};

void TransferDialogTest::cancelStopsBetweenBlocks_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("phase"); // status text of the step Cancel is pressed in
    QTest::addColumn<int>("message");
    QTest::newRow("read") << commandid::kDeviceRead << "Reading" << 2190;
    QTest::newRow("write") << commandid::kDeviceWrite << "Writing" << 2191;
    QTest::newRow("verifying") << commandid::kDeviceWrite << "Verifying" << 2194;
}

// Cancel while the radio talks: the transfer stops before its next block, a
// read changes nothing, a write says where the radio stopped being written,
// and the port is free again.
void TransferDialogTest::cancelStopsBetweenBlocks() {
    QFETCH(int, command);
    QFETCH(QString, phase);
    QFETCH(int, message);
    RadioOnCom3 radio;
    QVERIFY(!radio.sim->Device().empty());
    const std::string ini = radio.Ini();
    GuiSession s(ini.c_str());
    s.app->View()->CommitEdits();
    const Bytes image = ImageOf(s.app->Image());
    const FormState form = Form(s);
    DialogDriver driver;
    driver.cancelAt = 20;
    driver.cancelPhase = phase;
    driver.Install();

    QVERIFY(s.app->MainFrame()->OnCommand(command));

    QVERIFY(driver.cancelPressed);
    QVERIFY(driver.cancelEnabledWhileRunning);
    SerialPort again;
    QVERIFY(again.Open(radio.sim->Device()));
    again.Close();
    QCOMPARE(s.boxes.size(), 1);
    QVERIFY(ImageOf(s.app->Image()) == image);
    QVERIFY(Form(s) == form);
    QVERIFY(BackupFiles(m_dataHome).isEmpty());
    const int reads = radio.Requests('R');
    const int writes = radio.Requests('w');
    const Bytes after = radio.After();
    QCOMPARE(after.size(), std::size_t(8192));
    if (command == commandid::kDeviceRead) {
        QCOMPARE(s.boxes[0].text, Message(s, message));
        QCOMPARE(s.boxes[0].type & messages::kIconMask, unsigned(messages::kIconInformation));
        QVERIFY2(reads > 50 && reads < 200, qPrintable(QString::number(reads)));
        QVERIFY(after == radio.before);
    } else if (phase == "Writing") {
        // Every block below the address named holds the new image, every one
        // from it on the old.
        const long address = writes * 16L;
        QVERIFY2(writes > 50 && writes < 200, qPrintable(QString::number(writes)));
        QCOMPARE(s.boxes[0].text,
                 QString::fromStdString(TransferEngine::EventText(*s.settings, message, address)));
        QVERIFY(s.boxes[0].text.contains(QString::asprintf("0x%04lX", address)));
        QVERIFY(std::equal(after.begin(), after.begin() + address, image.begin()));
        QVERIFY(std::equal(after.begin() + address, after.end(), radio.before.begin() + address));
        QCOMPARE(reads, 1); // the radio's tuning bytes, before the first block
    } else {
        // Written in full; the check stopped.
        QCOMPARE(s.boxes[0].text, Message(s, message));
        QVERIFY(after == image);
        QCOMPARE(writes, 512);
        QVERIFY2(reads > 50 && reads < 200, qPrintable(QString::number(reads)));
    }
}

void TransferDialogTest::cancelWhileThePortIsSoughtOrTheRadioAsked_data() {
    QTest::addColumn<bool>("handshake"); // false: Cancel during the port search
    QTest::addColumn<int>("command");
    QTest::newRow("port search, read") << false << commandid::kDeviceRead;
    QTest::newRow("port search, write") << false << commandid::kDeviceWrite;
    QTest::newRow("handshake, read") << true << commandid::kDeviceRead;
    QTest::newRow("handshake, write") << true << commandid::kDeviceWrite;
}

// Cancel while the worker looks for a port (it waits on the user's answer to
// the no-port box) or waits for the radio to answer the handshake: the dialog
// ends and says so once, the document and the radio are as they were, the
// port is free, no worker is left, and the next read runs.
void TransferDialogTest::cancelWhileThePortIsSoughtOrTheRadioAsked() {
    QFETCH(bool, handshake);
    QFETCH(int, command);
    RadioOnCom3 silent({"--silent-handshake"});
    QVERIFY(!silent.sim->Device().empty());
    // For the port search no COM number names a device that opens.
    const std::string ini = handshake ? silent.Ini() : Ini(kSimPort, {});
    GuiSession s(ini.c_str());
    s.app->View()->CommitEdits();
    const Bytes image = ImageOf(s.app->Image());
    const FormState form = Form(s);
    const std::vector<int> threadsBefore = testsupport::ThreadIds();

    QPointer<TransferDialog> dialog;
    bool cancelWhileRunning = false;
    bool handshakeAsked = false;
    const auto cancel = [&] {
        cancelWhileRunning = dialog && dialog->IsRunning() && dialog->CancelButton()->isEnabled();
        if (dialog)
            dialog->CancelButton()->click();
    };
    // The port search tells of no port from the worker and waits for the
    // answer: Cancel is pressed while it waits.
    CTEVApp::SetMessageBoxHook([&](const QString& text, unsigned type, const QString& caption) {
        if (!handshake && s.boxes.isEmpty())
            cancel();
        s.boxes.append({text, type, caption});
        return int(messages::kAnswerOk);
    });
    bool stayedOpen = false;
    TransferDialog::SetShownHook([&](TransferDialog* d) {
        dialog = d;
        // A dialog that is ready for another try after the Cancel did not end:
        // noted, then closed so the test goes on.
        auto* watch = new QTimer(d);
        QObject::connect(watch, &QTimer::timeout, d, [&, d] {
            if (cancelWhileRunning && !d->IsRunning() && d->OkButton()->isEnabled()) {
                stayedOpen = true;
                d->CancelButton()->click();
            }
        });
        watch->start(20);
        QTimer::singleShot(0, d, [&, d] {
            d->OkButton()->click();
            if (!handshake)
                return;
            // The worker hands its outcome to this thread, which waits here
            // until the radio has been asked: Cancel comes while the
            // handshake waits for its answer.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (
                !(handshakeAsked = CountLines(LogLines(silent.work.File("log")), "PROGRAM") > 0) &&
                std::chrono::steady_clock::now() < deadline)
                QThread::msleep(1);
            cancel();
        });
    });
    QVERIFY(s.app->MainFrame()->OnCommand(command));
    TransferDialog::SetShownHook(nullptr);

    QVERIFY(dialog.isNull());
    QVERIFY(cancelWhileRunning);
    QVERIFY(!stayedOpen);
    QCOMPARE(s.boxes.size(), 1);
    if (handshake) {
        QVERIFY(handshakeAsked);
        QCOMPARE(s.boxes[0].text, Message(s, TransferEngine::kMsgCancelled));
        QCOMPARE(s.boxes[0].type & messages::kIconMask, unsigned(messages::kIconInformation));
    } else {
        QVERIFY2(s.boxes[0].text.startsWith(Message(s, TransferEngine::kMsgNoPort)),
                 qPrintable(s.boxes[0].text));
    }
    QVERIFY(ImageOf(s.app->Image()) == image);
    QVERIFY(Form(s) == form);
    QVERIFY(BackupFiles(m_dataHome).isEmpty());
    // No worker left behind (Qt's own thread pool may have started since).
    // The dialog waited for its worker; the system may list the thread for
    // a moment while it winds down, so its end is waited for.
    const auto leftOver = [&threadsBefore] {
        for (int tid : testsupport::ThreadIds())
            if (std::find(threadsBefore.begin(), threadsBefore.end(), tid) == threadsBefore.end() &&
                testsupport::ThreadName(tid).rfind("Thread (pooled)", 0) != 0)
                return testsupport::ThreadName(tid);
        return std::string();
    };
    const auto threadDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!leftOver().empty() && std::chrono::steady_clock::now() < threadDeadline)
        QThread::msleep(5);
    QVERIFY2(leftOver().empty(), leftOver().c_str());
    // The radio was asked for nothing beyond the handshake, and the port is free.
    const std::vector<std::string> log = LogLines(silent.work.File("log"));
    QCOMPARE(int(log.size()), CountLines(log, "PROGRAM"));
    QCOMPARE(log.empty(), !handshake);
    SerialPort again;
    QVERIFY(again.Open(silent.sim->Device()));
    again.Close();
    QVERIFY(silent.After() == silent.before);

    // A read right after, from a radio that answers, on the same number.
    RadioOnCom3 radio;
    QVERIFY(!radio.sim->Device().empty());
    QVERIFY(ComPorts::SetDevicePath(*s.settings, kSimPort, radio.sim->Device()));
    s.settings->m_nComPort = kSimPort;
    CTEVApp::SetMessageBoxHook([&](const QString& text, unsigned type, const QString& caption) {
        s.boxes.append({text, type, caption});
        return int(messages::kAnswerOk);
    });
    DialogDriver driver;
    driver.Install();
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceRead));
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(s.boxes[1].text, Message(s, 1136));
    QVERIFY(ImageOf(s.app->Image()) == radio.before);
}

void TransferDialogTest::verifyFindsABlockTheRadioDidNotStore_data() {
    QTest::addColumn<bool>("verify");
    QTest::newRow("verifying (the default)") << true;
    QTest::newRow("VerifyWrite=0") << false;
}

// A radio that acknowledges the block at 0x0200 without storing it: the
// read-back names the first address that differs; without it the write
// looks complete.
void TransferDialogTest::verifyFindsABlockTheRadioDidNotStore() {
    QFETCH(bool, verify);
    RadioOnCom3 radio({"--ack-without-store", "0x0200"});
    QVERIFY(!radio.sim->Device().empty());
    const std::string ini = radio.Ini();
    GuiSession s(ini.c_str());
    if (!verify)
        QVERIFY(Profile::WriteString(s.Path("Settings.ini"), "Setting", "VerifyWrite", "0"));
    s.app->View()->CommitEdits();
    const Bytes image = ImageOf(s.app->Image());
    long firstDifference = 0x0200;
    while (firstDifference < 0x0210 && image[firstDifference] == radio.before[firstDifference])
        ++firstDifference;
    QVERIFY(firstDifference < 0x0210);
    DialogDriver driver;
    driver.Install();

    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceWrite));

    QCOMPARE(s.boxes.size(), 1);
    const int reads = radio.Requests('R');
    const Bytes after = radio.After();
    QVERIFY(after != image);
    if (verify) {
        QCOMPARE(s.boxes[0].text, QString::fromStdString(TransferEngine::EventText(
                                      *s.settings, 2192, firstDifference)));
        QVERIFY(s.boxes[0].text.contains(QString::asprintf("0x%04lX", firstDifference)));
        // The tuning bytes first; the check stops at the block that differs.
        QCOMPARE(reads, 1 + 0x0200 / 16 + 1);
        QVERIFY(driver.statusTexts.contains(QStringLiteral("Verifying... 6%")));
    } else {
        QCOMPARE(s.boxes[0].text, Message(s, 1137));
        QCOMPARE(reads, 1); // the tuning bytes alone
    }
}

// A radio that stores every block but stops answering reads once the write
// is done (the tuning block is read before the write, and never again): the
// check cannot read 0x08E0 back, and the user is told the radio was written
// but not checked, never that the write is complete.
void TransferDialogTest::readBackThatFailsIsNotCalledComplete() {
    RadioOnCom3 radio({"--silent-tuning-read", "2:0"});
    QVERIFY(!radio.sim->Device().empty());
    const std::string ini = radio.Ini();
    GuiSession s(ini.c_str());
    s.app->View()->CommitEdits();
    const Bytes image = ImageOf(s.app->Image());
    DialogDriver driver;
    driver.Install();

    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceWrite));

    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text,
             QString::fromStdString(TransferEngine::EventText(*s.settings, 2193, 0x08E0)));
    QVERIFY(s.boxes[0].text.contains(QStringLiteral("0x08E0")));
    QVERIFY(s.boxes[0].text != Message(s, 1137));
    QVERIFY(driver.statusTexts.contains(QStringLiteral("Verifying... 1%")));
    QCOMPARE(radio.Requests('w'), 512);
    // The check stopped at the block it could not read.
    QCOMPARE(CountLines(LogLines(radio.work.File("log")), "R 08F0 10"), 0);
    // Every block went in: the radio holds the image written, with its own
    // tuning values.
    const Bytes after = radio.After();
    QVERIFY(std::equal(after.begin(), after.begin() + 0x08E0, image.begin()));
    QVERIFY(
        std::equal(after.begin() + 0x08E0, after.begin() + 0x08F0, radio.before.begin() + 0x08E0));
    QVERIFY(std::equal(after.begin() + 0x08F0, after.end(), image.begin() + 0x08F0));
}

void TransferDialogTest::writeIntoAnotherModelIsAskedFirst_data() {
    QTest::addColumn<QString>("modelList");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    const int yes = messages::kAnswerYes;
    const int no = messages::kAnswerNo;
    QTest::newRow("other radio, No") << "KV240"
                                     << "ZX900A" << commandid::kDeviceWrite << no << true << false;
    QTest::newRow("other radio, Yes") << "KV240"
                                      << "ZX900A" << commandid::kDeviceWrite << yes << true << true;
    QTest::newRow("radio named in ModelList")
        << "AB100,ZX900"
        << "ZX900A" << commandid::kDeviceWrite << no << false << true;
    QTest::newRow("radio of the document's model")
        << "AB100"
        << "KV240" << commandid::kDeviceWrite << no << false << true;
    QTest::newRow("reading another radio")
        << "KV240"
        << "ZX900A" << commandid::kDeviceRead << no << false << false;
}

// The identity the radio gives at the handshake is checked before a write:
// one that begins with no name of ModelList nor with the document's model
// is asked about (default No), showing both names.
void TransferDialogTest::writeIntoAnotherModelIsAskedFirst() {
    QFETCH(QString, modelList);
    QFETCH(QString, identity);
    QFETCH(int, command);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    RadioOnCom3 radio({"--identity", identity.toStdString()});
    QVERIFY(!radio.sim->Device().empty());
    const std::string ini = radio.Ini();
    GuiSession s(ini.c_str());
    QVERIFY(Profile::WriteString(s.Path("Settings.ini"), "Setting", "ModelList",
                                 modelList.toStdString()));
    s.settings->m_strModelList = modelList.toStdString();
    // The read-back has nothing to do with the question; it only takes time.
    QVERIFY(Profile::WriteString(s.Path("Settings.ini"), "Setting", "VerifyWrite", "0"));
    s.app->View()->CommitEdits();
    const Bytes image = ImageOf(s.app->Image());
    s.answers = {answer, int(messages::kAnswerOk)};
    DialogDriver driver;
    driver.Install();

    QVERIFY(s.app->MainFrame()->OnCommand(command));

    const Bytes after = radio.After();
    QVERIFY(!s.boxes.isEmpty());
    const RecordedBox& first = s.boxes[0];
    const bool question = (first.type & messages::kButtonMask) == messages::kYesNo;
    QCOMPARE(question, asked);
    if (asked) {
        QVERIFY2(first.text.contains(identity) && first.text.contains("KV240"),
                 qPrintable(first.text));
        QCOMPARE(first.type,
                 unsigned(messages::kYesNo | messages::kIconQuestion | messages::kDefaultSecond));
    }
    QVERIFY(after == (written ? image : radio.before));
    if (written)
        QCOMPARE(s.boxes.last().text, Message(s, 1137));
    else if (asked)
        QCOMPARE(s.boxes.size(), 1); // No ends it without another word
}

void TransferDialogTest::builtByHandTalksThroughWhatItIsGiven_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("done");
    QTest::newRow("read") << int(TransferEngine::kRead) << QStringList() << 1136 << true;
    QTest::newRow("write") << int(TransferEngine::kWrite) << QStringList() << 1137 << true;
    QTest::newRow("refused handshake")
        << int(TransferEngine::kRead) << QStringList{"--refuse-handshake"} << 1146 << false;
}

// The dialog made by hand, with settings and message boxes of the test's own
// and no program around it: the port search finds the radio through those
// settings and keeps the port in them, and the end is told through the
// messages given, on the user-interface thread.
void TransferDialogTest::builtByHandTalksThroughWhatItIsGiven() {
    QFETCH(int, mode);
    QFETCH(QStringList, faults);
    QFETCH(int, message);
    QFETCH(bool, done);
    RadioOnCom3 radio(StdStrings(faults));
    QVERIFY(!radio.sim->Device().empty());
    // The stored port names nothing: only these settings lead to COM3.
    OwnSettings own(Ini(7, SimOnCom3(*radio.sim)));
    RecordingMessages told;
    Bytes buffer = PatternImage(8);
    std::copy_n(radio.before.begin() + memmap::kTuning, memmap::kTuningRadioBytes,
                buffer.begin() + memmap::kTuning);
    const Bytes sent = buffer;

    TransferDialog dialog(mode, buffer.data(), own.settings, told);
    TransferDialog::SetShownHook(
        [](TransferDialog* d) { QTimer::singleShot(0, d, [d] { d->OkButton()->click(); }); });
    const int result = dialog.exec();
    TransferDialog::SetShownHook(nullptr);

    QCOMPARE(result, int(done ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(own.settings.m_nComPort, kSimPort);
    QCOMPARE(told.boxes.size(), 1);
    QVERIFY2(told.boxes[0].text.startsWith(QString::fromStdString(own.Message(message))),
             qPrintable(told.boxes[0].text));
    QCOMPARE(told.boxes[0].type & messages::kIconMask,
             done ? unsigned(messages::kIconInformation) : 0u);
    QVERIFY(told.boxes[0].onUiThread);
    const Bytes after = radio.After();
    if (mode == TransferEngine::kRead) {
        QVERIFY(buffer == (done ? radio.before : sent));
        QVERIFY(after == radio.before);
    } else {
        QVERIFY(buffer == sent);
        QVERIFY(after == sent);
    }
}

void TransferDialogTest::pacingLineTellsWhichPacingRan_data() {
    QTest::addColumn<QString>("pacing"); // [Link] Pacing
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("before"); // the line before OK
    QTest::addColumn<QString>("after");  // ... and once the transfer ended
    QTest::addColumn<bool>("done");
    // A radio silent from 0x0040 ends a read quickly, whatever its pacing.
    QTest::newRow("answer") << "answer" << QStringList{} << "Pacing: answer-paced"
                            << "Pacing: answer-paced" << true;
    QTest::newRow("documented") << "documented" << QStringList{"--silent-from", "0x0040"}
                                << "Pacing: documented"
                                << "Pacing: documented" << false;
    QTest::newRow("fell back") << "answer"
                               << QStringList{"--min-gap", "15", "--silent-from", "0x0040"}
                               << "Pacing: answer-paced"
                               << "Pacing: answer-paced, fell back at 0x0010" << false;
}

// The line under the progress bar: the pacing chosen, then the one that ran.
void TransferDialogTest::pacingLineTellsWhichPacingRan() {
    QFETCH(QString, pacing);
    QFETCH(QStringList, faults);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, done);
    RadioOnCom3 radio(StdStrings(faults));
    QVERIFY(!radio.sim->Device().empty());
    OwnSettings own(radio.Ini() + "\n[Link]\nPacing=" + pacing.toStdString() + "\n");
    RecordingMessages told;
    Bytes buffer(8192, 0x00);

    TransferDialog dialog(TransferEngine::kRead, buffer.data(), own.settings, told);
    QVERIFY(dialog.PacingText());
    QCOMPARE(dialog.PacingText()->text(), before);
    QVERIFY(dialog.PacingText()->geometry().top() >= dialog.ProgressBar()->geometry().bottom());
    QVERIFY(dialog.PacingText()->geometry().bottom() < dialog.OkButton()->geometry().top());
    QStringList seen;
    TransferDialog::SetShownHook([&seen](TransferDialog* d) {
        QObject::connect(d->ProgressBar(), &QProgressBar::valueChanged, d,
                         [&seen, d] { seen.append(d->PacingText()->text()); });
        QTimer::singleShot(0, d, [d] { d->OkButton()->click(); });
    });
    const int result = dialog.exec();
    TransferDialog::SetShownHook(nullptr);

    QCOMPARE(result, int(done ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(dialog.PacingText()->text(), after);
    QCOMPARE(told.boxes.size(), 1);
    if (done) {
        // The line follows the transfer while it runs.
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), after);
        QVERIFY(buffer == radio.before);
    }
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(TransferDialogTest)
#include "TransferDialogTest.moc"
