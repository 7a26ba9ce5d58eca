#include "core/link/ComPorts.h"

#include "SimProcess.h"
#include "TestSupport.h"
#include "core/link/SerialPort.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// A fake /dev and /sys/class/tty: USB adapters come first in numeric (not
// text) order, then ACM devices, then only the ttyS ports with a UART.
TEST(ComPortsDetectTest, OrdersUsbThenAcmThenRealUartsNumerically) {
    TempDir dev;
    TempDir sys;
    for (const char* name :
         {"ttyS0", "ttyS1", "ttyS2", "ttyUSB10", "ttyUSB2", "ttyACM0", "ttyUSBx", "tty5", "ttyS"})
        WriteText(dev.File(name), "");
    for (auto entry : {std::make_pair("ttyS0", "0\n"), std::make_pair("ttyS1", "4\n")}) {
        mkdir(sys.File(entry.first).c_str(), 0755);
        WriteText(sys.File(std::string(entry.first) + "/type"), entry.second);
    }
    std::string d = dev.Path().substr(0, dev.Path().size() - 1);
    std::string s = sys.Path().substr(0, sys.Path().size() - 1);
    std::vector<std::string> expected = {d + "/ttyUSB2", d + "/ttyUSB10", d + "/ttyACM0",
                                         d + "/ttyS1"};
    EXPECT_EQ(ComPorts::Detect(d, s), expected);
}

TEST(ComPortsTest, PortsSectionNamesTheDeviceOfANumber) {
    TestSettings settings("[Setting]\nComPort=3\n[Ports]\nCOM3=/dev/my-radio\n");
    EXPECT_EQ(ComPorts::DevicePath(settings.Get(), 3), "/dev/my-radio");
    EXPECT_EQ(ComPorts::DevicePath(settings.Get(), 0), "");
    EXPECT_EQ(ComPorts::DevicePath(settings.Get(), 17), "");
}

TEST(ComPortsTest, ListTellsWhichPortsOpenAndWhichAreMissingOrBusy) {
    int master = -1, slaveFree = -1, master2 = -1, slaveHeld = -1;
    char freeName[128] = {}, heldName[128] = {};
    ASSERT_EQ(openpty(&master, &slaveFree, freeName, nullptr, nullptr), 0);
    ASSERT_EQ(openpty(&master2, &slaveHeld, heldName, nullptr, nullptr), 0);
    TestSettings settings(PortsIni(1, {freeName, "/nonexistent/ttyUSB0", heldName}));
    SerialPort holder;
    ASSERT_TRUE(holder.Open(heldName));

    std::vector<ComPorts::Entry> list = ComPorts::List(settings.Get());
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[0].number, 1);
    EXPECT_EQ(list[0].device, freeName);
    EXPECT_EQ(list[0].state, ComPorts::kOpens);
    EXPECT_EQ(list[1].state, ComPorts::kMissing);
    EXPECT_EQ(list[2].state, ComPorts::kBusy);
    EXPECT_EQ(list[15].number, 16);
    // The probe let go of the free port again.
    SerialPort again;
    EXPECT_TRUE(again.Open(freeName));

    holder.Close();
    again.Close();
    for (int fd : {master, slaveFree, master2, slaveHeld})
        close(fd);
}

// The note speaks the user's language: its sentences are language messages,
// followed by the port, its device and the command that joins the group.
TEST(ComPortsTest, PermissionNoteNamesThePortDeviceAndGroupInTheUsersLanguage) {
    for (const char* language : {"0", "1"}) {
        TestSettings settings(std::string("[Setting]\nLanguage=") + language + "\n");
        const CSettings& s = settings.Get();
        const std::string refused = s.GetMessage(2006);
        const std::string join = s.GetMessage(2007);
        ASSERT_FALSE(refused.empty()) << language;
        ASSERT_FALSE(join.empty()) << language;
        EXPECT_EQ(ComPorts::PermissionNote(s, 3, "/dev/ttyUSB0", "dialout"),
                  refused + " COM3 (/dev/ttyUSB0)\n" + join + " sudo usermod -aG dialout $USER")
            << language;
        // Without a group there is nothing to join; a device without a number
        // is named alone.
        EXPECT_EQ(ComPorts::PermissionNote(s, 0, "/dev/x", ""), refused + " /dev/x") << language;
    }
}

TEST(ComPortsTest, OwnerGroupIsTheNameOfTheFilesGroup) {
    TempDir dir;
    WriteText(dir.File("dev"), "");
    struct stat st {};
    ASSERT_EQ(stat(dir.File("dev").c_str(), &st), 0);
    group* g = getgrgid(st.st_gid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(ComPorts::OwnerGroup(dir.File("dev")), g->gr_name);
    EXPECT_EQ(ComPorts::OwnerGroup(dir.File("missing")), "");
}

// Only an unprivileged user can be refused; root opens any device.
TEST(ComPortsTest, ARefusedDeviceIsReportedWithItsGroupAndNamedIn1143) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root is never refused; the note itself is tested above";
    TempDir dir;
    std::string device = dir.File("ttyUSB0");
    WriteText(device, "");
    ASSERT_EQ(chmod(device.c_str(), 0), 0);
    TestSettings settings(PortsIni(1, {device}));
    std::vector<ComPorts::Entry> list = ComPorts::List(settings.Get());
    EXPECT_EQ(list[0].state, ComPorts::kRefused);
    EXPECT_EQ(list[0].group, ComPorts::OwnerGroup(device));

    std::vector<std::string> shown;
    messages::SetHandler([&](const std::string& text, unsigned) {
        shown.push_back(text);
        return messages::kAnswerOk;
    });
    SerialPort port;
    EXPECT_EQ(port.OpenRadioPort(), 0);
    messages::SetHandler(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(settings.Get().GetMessage(1143)), std::string::npos);
    EXPECT_NE(shown[0].find(settings.Get().GetMessage(2006)), std::string::npos);
    EXPECT_NE(shown[0].find("usermod -aG " + list[0].group + " "), std::string::npos);
}

} // namespace
