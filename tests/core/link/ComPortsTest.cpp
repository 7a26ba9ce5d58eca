#include "core/link/ComPorts.h"

#include "SimProcess.h"
#include "TestSupport.h"
#include "core/link/SerialPort.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// The message boxes of a port search that finds nothing.
std::vector<std::string> ShownByAFailedPortSearch(const CSettings& settings) {
    std::vector<std::string> shown;
    messages::SetHandler([&](const std::string& text, unsigned) {
        shown.push_back(text);
        return messages::kAnswerOk;
    });
    SerialPort port;
    EXPECT_EQ(port.OpenRadioPort(settings), 0);
    messages::SetHandler(nullptr);
    return shown;
}

// While one lives, opening its device fails with EACCES, as a device whose
// permissions refuse the user does: root is never refused by the system.
class RefusedDevice {
public:
    explicit RefusedDevice(const std::string& device) {
        s_device = device;
        SerialPort::SetOpenFunction([](const std::string& path, int flags) {
            if (path == s_device) {
                errno = EACCES;
                return -1;
            }
            return ::open(path.c_str(), flags);
        });
    }
    ~RefusedDevice() { SerialPort::SetOpenFunction(nullptr); }
    RefusedDevice(const RefusedDevice&) = delete;
    RefusedDevice& operator=(const RefusedDevice&) = delete;

private:
    static std::string s_device;
};

std::string RefusedDevice::s_device;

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

// A device with a by-id link is listed by the link, which names the same
// adapter whatever order the kernel numbered it in; one without, by itself.
TEST(ComPortsDetectTest, StableNamesPreferTheByIdLink) {
    TempDir dev;
    TempDir sys;
    TempDir byId;
    for (const char* name : {"ttyUSB0", "ttyUSB1"})
        WriteText(dev.File(name), "");
    const std::string d = dev.Path().substr(0, dev.Path().size() - 1);
    const std::string b = byId.Path().substr(0, byId.Path().size() - 1);
    ASSERT_EQ(::symlink((d + "/ttyUSB1").c_str(), byId.File("usb-FTDI_Cable_A1-if00").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/ttyUSB9").c_str(), byId.File("usb-Gone-if00").c_str()), 0);
    const std::string s = sys.Path().substr(0, sys.Path().size() - 1);
    const std::vector<std::string> expected = {d + "/ttyUSB0", b + "/usb-FTDI_Cable_A1-if00"};
    EXPECT_EQ(ComPorts::StableNames(d, s, b), expected);
    EXPECT_EQ(ComPorts::StableName(d + "/ttyUSB0", b + "/missing"), d + "/ttyUSB0");
    EXPECT_EQ(ComPorts::StableName("", b), "");
}

// A device path the user typed becomes the device of its number, in
// Settings.ini, where the transfer code looks it up.
TEST(ComPortsTest, SetDevicePathStoresTheDeviceOfANumber) {
    TestSettings settings("[Setting]\nComPort=2\n; a note that stays\n");
    EXPECT_TRUE(ComPorts::SetDevicePath(settings.Get(), 2, "/dev/rfcomm0"));
    EXPECT_EQ(ComPorts::DevicePath(settings.Get(), 2), "/dev/rfcomm0");
    EXPECT_TRUE(ComPorts::SetDevicePath(settings.Get(), 2, "/tmp/sim link"));
    EXPECT_EQ(ComPorts::DevicePath(settings.Get(), 2), "/tmp/sim link");
    EXPECT_FALSE(ComPorts::SetDevicePath(settings.Get(), 17, "/dev/ttyUSB0"));
    EXPECT_FALSE(ComPorts::SetDevicePath(settings.Get(), 2, ""));
    const std::string ini = testsupport::ReadText(settings.Get().m_strIniPath);
    EXPECT_NE(ini.find("; a note that stays"), std::string::npos);
    EXPECT_EQ(ini.find("COM17"), std::string::npos);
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
// followed by the port, its device and the command that joins the group. A
// device owned by root (or by a group we cannot name) gets the advice to ask
// the administrator instead: joining root is no fix for a serial port.
TEST(ComPortsTest, PermissionNoteNamesThePortDeviceAndGroupInTheUsersLanguage) {
    for (const char* language : {"0", "1"}) {
        TestSettings settings(std::string("[Setting]\nLanguage=") + language + "\n");
        const CSettings& s = settings.Get();
        const std::string refused = s.GetMessage(2006);
        const std::string join = s.GetMessage(2007);
        const std::string ask = s.GetMessage(2045);
        ASSERT_FALSE(refused.empty()) << language;
        ASSERT_FALSE(join.empty()) << language;
        ASSERT_FALSE(ask.empty()) << language;
        EXPECT_EQ(ComPorts::PermissionNote(s, 3, "/dev/ttyUSB0", "dialout"),
                  refused + " COM3 (/dev/ttyUSB0)\n" + join + " sudo usermod -aG dialout $USER")
            << language;
        for (const char* group : {"root", ""}) {
            std::string note = ComPorts::PermissionNote(s, 0, "/dev/x", group);
            EXPECT_EQ(note, refused + " /dev/x\n" + ask) << language << group;
            EXPECT_EQ(note.find("usermod"), std::string::npos);
        }
    }
}

// Each way a port can fail to open is told with its cause and its device.
struct PortFailure {
    const char* name;
    int message; // the cause's language message
};

class PortFailureTest : public ::testing::TestWithParam<PortFailure> {};

TEST_P(PortFailureTest, MessageNamesTheDeviceAndTheCause) {
    const PortFailure& row = GetParam();
    const std::string name = row.name;
    TempDir dir;
    std::string device = dir.File("ttyUSB0");
    int master = -1, slave = -1;
    SerialPort holder;
    std::unique_ptr<RefusedDevice> refused;
    if (name == "missing") {
        // nothing there
    } else if (name == "folder") {
        ASSERT_EQ(mkdir(device.c_str(), 0755), 0);
    } else if (name == "plain file") {
        WriteText(device, "");
    } else if (name == "not a serial line") {
        device = "/dev/null";
    } else if (name == "in use") {
        char pty[128] = {};
        ASSERT_EQ(openpty(&master, &slave, pty, nullptr, nullptr), 0);
        device = pty;
        ASSERT_TRUE(holder.Open(device));
    } else if (name == "permission") {
        WriteText(device, "");
        refused = std::make_unique<RefusedDevice>(device);
    }
    TestSettings settings(PortsIni(1, {device}));
    std::vector<std::string> shown = ShownByAFailedPortSearch(settings.Get());
    ASSERT_EQ(shown.size(), 1u);
    const CSettings& s = settings.Get();
    const std::string cause = s.GetMessage(row.message);
    ASSERT_FALSE(cause.empty());
    EXPECT_EQ(shown[0].rfind(s.GetMessage(1143), 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find(cause + " COM1 (" + device + ")"), std::string::npos) << shown[0];
    holder.Close();
    for (int fd : {master, slave})
        if (fd >= 0)
            close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PortFailureTest,
    ::testing::Values(PortFailure{"missing", 2040}, PortFailure{"folder", 2041},
                      PortFailure{"plain file", 2041}, PortFailure{"not a serial line", 2042},
                      PortFailure{"in use", 2043}, PortFailure{"permission", 2006}),
    [](const ::testing::TestParamInfo<PortFailure>& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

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

// A refused device is listed with its group, and the search that found no
// port names it with the command that lets the user in.
TEST(ComPortsTest, ARefusedDeviceIsReportedWithItsGroupAndNamedIn1143) {
    TempDir dir;
    const std::string device = dir.File("ttyUSB0");
    WriteText(device, "");
    // A group a user can join: root's files are root's, so root hands the
    // device to dialout (20 on Debian).
    if (geteuid() == 0) {
        ASSERT_EQ(chown(device.c_str(), static_cast<uid_t>(-1), 20), 0);
    }
    struct stat st {};
    ASSERT_EQ(stat(device.c_str(), &st), 0);
    const group* owner = getgrgid(st.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string groupName = owner->gr_name;
    if (groupName == "root")
        GTEST_SKIP() << "the user's own group is root";
    RefusedDevice refused(device);
    TestSettings settings(PortsIni(1, {device}));
    std::vector<ComPorts::Entry> list = ComPorts::List(settings.Get());
    EXPECT_EQ(list[0].state, ComPorts::kRefused);
    EXPECT_EQ(list[0].group, groupName);

    std::vector<std::string> shown = ShownByAFailedPortSearch(settings.Get());
    ASSERT_EQ(shown.size(), 1u);
    const CSettings& s = settings.Get();
    EXPECT_EQ(shown[0].rfind(s.GetMessage(1143) + "\n", 0), 0u) << shown[0];
    const std::string note = s.GetMessage(2006) + " COM1 (" + device + ")\n" + s.GetMessage(2007) +
                             " sudo usermod -aG " + groupName + " $USER\n";
    EXPECT_NE(shown[0].find(note), std::string::npos) << shown[0];
}

} // namespace
