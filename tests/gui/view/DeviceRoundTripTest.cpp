// Device > Read, then Device > Write with no edit, against radiosim: the
// radio keeps every byte, the ones in unassigned regions and the values the
// form cannot show included.
#include "FormDriver.h"
#include "ImageGenerator.h"
#include "SimProcess.h"

#include "gui/dialogs/TransferDialog.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace formdriver;

namespace {

constexpr int kIdRead = 32772, kIdWrite = 32773;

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

    QVERIFY(s.app->MainFrame()->OnCommand(kIdRead));
    QVERIFY(*s.app->m_pImage == radio);
    QVERIFY(s.app->MainFrame()->OnCommand(kIdWrite));
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(s.boxes[1].text.toStdString(), s.settings->GetMessage(1137));
    QCOMPARE(sim.Stop(), 0);

    const Image after = testsupport::ReadBytes(work.File("after.bin"));
    QCOMPARE(after.size(), std::size_t(8192));
    MemoryImage written{};
    std::copy(after.begin(), after.end(), written.begin());
    QVERIFY2(written == radio, testsupport::DifferingAddresses(radio, written).c_str());
}

QTEST_MAIN(DeviceRoundTripTest)
#include "DeviceRoundTripTest.moc"
