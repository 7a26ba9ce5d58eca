// Device > Read and Device > Write against radiosim: a read then a write
// with no edit leaves the radio with every byte, the ones in unassigned
// regions and the values the form cannot show included; a read leaves the
// file that was open alone (the document becomes untitled and unsaved); a
// write keeps the radio's own tuning block unless the user says otherwise.
#include "FormDriver.h"
#include "ImageGenerator.h"
#include "SimProcess.h"

#include "core/document/DataFile.h"
#include "core/document/ReadBackup.h"
#include "core/link/TransferEngine.h"
#include "core/settings/TextIds.h"
#include "gui/dialogs/TransferDialog.h"
#include "gui/frame/CommandIds.h"
#include "gui/service/ServiceReports.h"

#include <QDate>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace formdriver;

namespace {

constexpr int kTuning = memmap::kTuning;
constexpr int kTuningSize = memmap::kTuningRadioBytes;

// A radio-like image whose 16 tuning bytes run from first upwards.
MemoryImage WithTuning(unsigned seed, int first) {
    MemoryImage image = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, seed);
    image[memmap::kBandByte] = 2;
    for (int k = 0; k < kTuningSize; ++k)
        image[kTuning + k] = static_cast<unsigned char>(first + k);
    return image;
}

Image Bytes(const MemoryImage& image) {
    return Image(image.begin(), image.end());
}

// The radio as radiosim left it.
bool RadioAfter(SimProcess& sim, const std::string& path, MemoryImage& radio) {
    if (sim.Stop() != 0)
        return false;
    const Image after = testsupport::ReadBytes(path);
    if (after.size() != radio.size())
        return false;
    std::copy(after.begin(), after.end(), radio.begin());
    return true;
}

// The shipped settings with COM1 on the simulator.
std::string IniFor(const SimProcess& sim) {
    const std::string ports = PortsIni(1, {sim.Device()});
    return GuiSession::ShippedIni() + "\n" + ports.substr(ports.find("[Ports]"));
}

} // namespace

class DeviceRoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(GuiSession::IsolateRecentFiles(m_config));
        qputenv("XDG_DATA_HOME", (m_config.path() + "/data").toUtf8()); // read backups
        // Every transfer dialog starts at once, as a user pressing OK.
        TransferDialog::SetShownHook(
            [](TransferDialog* d) { QTimer::singleShot(0, d, [d] { d->OkButton()->click(); }); });
    }
    void cleanupTestCase() { TransferDialog::SetShownHook(nullptr); }
    void readThenWriteLeavesTheRadioAsItWas_data();
    void readThenWriteLeavesTheRadioAsItWas();
    void readLeavesTheOpenFileAloneAndAsksForAName();
    void writeKeepsTheRadiosTuningUnlessTold_data();
    void writeKeepsTheRadiosTuningUnlessTold();

private:
    QTemporaryDir m_config;
};

void DeviceRoundTripTest::readThenWriteLeavesTheRadioAsItWas_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("band");
    // One whole read and write takes a while: one image, both bands.
    QTest::newRow("VHF + UHF") << 2u << 2;
}

void DeviceRoundTripTest::readThenWriteLeavesTheRadioAsItWas() {
    QFETCH(unsigned, seed);
    QFETCH(int, band);
    testsupport::TempDir work;
    MemoryImage radio = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, seed);
    radio[memmap::kBandByte] = static_cast<unsigned char>(band);
    // Markers in every unassigned region and values the form cannot show.
    for (const testsupport::AddressRange& r : testsupport::UnassignedRanges())
        for (int a = r.first; a <= r.last; ++a)
            radio[a] = static_cast<unsigned char>(0xA0 + (a & 0x0F));
    radio[0x08AA] = 0x20;                                          // SQLA without an item
    radio[0x08A9] = 0x00;                                          // VOX level 0
    radio[0x08B1] = 0x0A;                                          // ANI ID digit above 9
    radio[memmap::kVfos + memmap::kRecStep] = 0x2A;                // VFO A step without an item
    radio[memmap::kChannels + 16 + memmap::kRecRxTone + 1] = 0x04; // tone bit 10
    testsupport::WriteBytes(work.File("radio.bin"), Image(radio.begin(), radio.end()));

    SimProcess sim({"--image", work.File("radio.bin"), "--out", work.File("after.bin")});
    QVERIFY(!sim.Device().empty());
    const std::string ini = IniFor(sim);
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    QVERIFY(Activate(s));

    // A radio that answers a whole read or write is out of any adjustment:
    // the status bar's adjustment-mode note goes.
    servicereport::ShowAdjustModeNote();
    QVERIFY(servicereport::AdjustModeNoteShown());
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceRead));
    QVERIFY(s.app->Image() == radio);
    QVERIFY(!servicereport::AdjustModeNoteShown());
    servicereport::ShowAdjustModeNote();
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceWrite));
    QVERIFY(!servicereport::AdjustModeNoteShown());
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(s.boxes[1].text.toStdString(), s.settings->GetMessage(1137));
    QCOMPARE(sim.Stop(), 0);

    const Image after = testsupport::ReadBytes(work.File("after.bin"));
    QCOMPARE(after.size(), std::size_t(8192));
    MemoryImage written{};
    std::copy(after.begin(), after.end(), written.begin());
    QVERIFY2(written == radio, testsupport::DifferingAddresses(radio, written).c_str());
}

// Open fleet.dat, read another radio, Save: the file on disk keeps its bytes
// and a name is asked for; until the read is saved, the title names an
// untitled document with the modified mark and Exit offers Save, Discard and
// Cancel. The read's backup is kept as always.
void DeviceRoundTripTest::readLeavesTheOpenFileAloneAndAsksForAName() {
    testsupport::TempDir work;
    const MemoryImage radio = WithTuning(3, 0x10);
    testsupport::WriteBytes(work.File("radio.bin"), Bytes(radio));
    SimProcess sim({"--image", work.File("radio.bin")});
    QVERIFY(!sim.Device().empty());
    const std::string ini = IniFor(sim);
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    QVERIFY(Activate(s));
    CDataFile fleet;
    QVERIFY(fleet.Write(s.Path("fleet.dat"), WithTuning(4, 0xA0), "KV240") == DataFileResult::Ok);
    const Image onDisk = testsupport::ReadBytes(s.Path("fleet.dat"));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("fleet.dat")));
    const QString untitled = QString::fromStdString(s.settings->GetText(textid::kUntitled));
    QVERIFY(!untitled.isEmpty());
    const QDir backups(QString::fromStdString(ReadBackup::Folder()));
    const int backupsBefore = static_cast<int>(backups.entryList(QDir::Files).size());

    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceRead)); // a clean document: no question
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text.toStdString(), s.settings->GetMessage(1136));
    QVERIFY(s.app->Image() == radio);
    QVERIFY(s.app->Document()->GetPathName().isEmpty());
    QVERIFY(s.app->Document()->IsModified());
    QVERIFY2(s.app->MainFrame()->windowTitle().startsWith(untitled + QStringLiteral("* ")),
             qPrintable(s.app->MainFrame()->windowTitle()));
    QCOMPARE(static_cast<int>(backups.entryList(QDir::Files).size()), backupsBefore + 1);

    // Ctrl+S asks for a name; Cancel there writes nothing anywhere.
    s.boxes.clear();
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileSave));
    QCOMPARE(s.savedDialogs, QList<bool>{true});
    QCOMPARE(s.proposedNames.size(), 1);
    // A read is named after the model and the day, never "Untitled.dat".
    QCOMPARE(s.proposedNames[0], QStringLiteral("KV240-") +
                                     QDate::currentDate().toString(Qt::ISODate) +
                                     QStringLiteral(".dat"));
    QVERIFY(testsupport::ReadBytes(s.Path("fleet.dat")) == onDisk);
    QVERIFY(s.app->Document()->IsModified());

    // Exit asks Save (the default), Discard or Cancel; Cancel stays.
    s.answers = {messages::kAnswerCancel};
    QVERIFY(!s.app->QueryClose());
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.boxes[0].text.toStdString(), s.settings->GetMessage(textid::kMsgSaveChanges));
    QCOMPARE(s.boxes[0].type, unsigned(messages::kYesNoCancel | messages::kIconQuestion));

    // Saved under a name, the read is a file like any other.
    s.fileNames = {s.QPath("radio.dat")};
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileSave));
    QVERIFY(testsupport::ReadBytes(s.Path("fleet.dat")) == onDisk);
    MemoryImage saved{};
    QVERIFY(CDataFile().Read(s.Path("radio.dat"), saved) == DataFileResult::Ok);
    QVERIFY(saved == radio);
    QVERIFY(!s.app->Document()->IsModified());
    QVERIFY(s.app->MainFrame()->windowTitle().startsWith(QStringLiteral("radio.dat ")));
    QCOMPARE(sim.Stop(), 0);
}

void DeviceRoundTripTest::writeKeepsTheRadiosTuningUnlessTold_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("fileTuningInRadio");
    QTest::addColumn<bool>("written");
    QTest::newRow("No, the default: the radio keeps its own")
        << int(messages::kAnswerNo) << false << true;
    QTest::newRow("Yes: the file's values") << int(messages::kAnswerYes) << true << true;
    QTest::newRow("Cancel: nothing written") << int(messages::kAnswerCancel) << false << false;
}

// A file of another radio written into this one: the question shows both
// sets of tuning bytes and defaults to No, which keeps the radio's own; the
// document is the same afterwards whatever the answer.
void DeviceRoundTripTest::writeKeepsTheRadiosTuningUnlessTold() {
    QFETCH(int, answer);
    QFETCH(bool, fileTuningInRadio);
    QFETCH(bool, written);
    testsupport::TempDir work;
    const MemoryImage radio = WithTuning(3, 0x10);
    testsupport::WriteBytes(work.File("radio.bin"), Bytes(radio));
    SimProcess sim({"--image", work.File("radio.bin"), "--out", work.File("after.bin")});
    QVERIFY(!sim.Device().empty());
    const std::string ini = IniFor(sim);
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    QVERIFY(Activate(s));
    CDataFile other;
    QVERIFY(other.Write(s.Path("other.dat"), WithTuning(4, 0xA0), "KV240") == DataFileResult::Ok);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("other.dat")));
    s.app->View()->CommitEdits();
    const MemoryImage document = s.app->Image();
    QCOMPARE(int(document[kTuning]), 0xA0);

    s.answers = {answer};
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kDeviceWrite));
    QCOMPARE(s.boxes.size(), 2);
    const RecordedBox& question = s.boxes[0];
    QVERIFY(question.text.startsWith(
        QString::fromStdString(s.settings->GetMessage(textid::kMsgTuningDiffers))));
    QVERIFY(question.text.contains(
        QString::fromStdString(TransferEngine::TuningHex(radio.data() + kTuning))));
    QVERIFY(question.text.contains(
        QString::fromStdString(TransferEngine::TuningHex(document.data() + kTuning))));
    QCOMPARE(question.type,
             unsigned(messages::kYesNoCancel | messages::kIconQuestion | messages::kDefaultSecond));
    QCOMPARE(s.boxes[1].text.toStdString(),
             s.settings->GetMessage(written ? 1137 : TransferEngine::kMsgCancelled));

    // The document did not change: not its image, its state or its history.
    QVERIFY(s.app->Image() == document);
    QVERIFY(!s.app->Document()->IsModified());
    QVERIFY(!s.app->Document()->History().CanUndo());

    MemoryImage after{};
    QVERIFY(RadioAfter(sim, work.File("after.bin"), after));
    MemoryImage expected = written ? document : radio;
    if (written && !fileTuningInRadio)
        std::copy_n(radio.begin() + kTuning, kTuningSize, expected.begin() + kTuning);
    QVERIFY2(after == expected, testsupport::DifferingAddresses(expected, after).c_str());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(DeviceRoundTripTest)
#include "DeviceRoundTripTest.moc"
