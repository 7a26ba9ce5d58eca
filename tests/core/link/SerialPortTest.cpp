#include "core/link/SerialPort.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

long long ThreadCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

// A pseudo-terminal pair: the test plays the radio on the master side, the
// port under test opens the slave by its path.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[128] = {};
        ASSERT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_device = name;
        ASSERT_TRUE(m_port.Open(m_device)) << std::strerror(m_port.LastError());
        ASSERT_TRUE(m_port.Configure(38400, 8, SerialPort::kNoParity, SerialPort::kOneStopBit));
    }
    void TearDown() override {
        m_port.Close();
        if (m_master >= 0)
            close(m_master);
        close(m_slave);
    }
    void RadioSends(const std::string& bytes, int afterMs) {
        if (bytes.empty())
            return;
        if (afterMs == 0) {
            // Already on the line when the read begins, however busy the
            // machine is.
            ASSERT_EQ(write(m_master, bytes.data(), bytes.size()),
                      static_cast<ssize_t>(bytes.size()));
            return;
        }
        m_sender = std::thread([this, bytes, afterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            ASSERT_EQ(write(m_master, bytes.data(), bytes.size()),
                      static_cast<ssize_t>(bytes.size()));
        });
    }
    // True once the port's input queue holds count bytes (two seconds at most).
    bool WaitUntilQueued(int count) {
        const auto start = Clock::now();
        int queued = 0;
        while (ioctl(m_slave, FIONREAD, &queued) == 0 && queued < count && MsSince(start) < 2000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return queued >= count;
    }
    void JoinSender() {
        if (m_sender.joinable())
            m_sender.join();
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_device;
    SerialPort m_port;
    std::thread m_sender;
};

// When Read returns and with what: the radio sends `sent` after `afterMs`,
// the port asks for `asked` bytes with the given time-out.
struct ReadTiming {
    const char* name;
    std::uint32_t timeoutMs;
    const char* sent;
    int afterMs;
    std::size_t asked;
    std::size_t expected;
    long long minMs;
    long long maxMs;
};

class SerialPortReadTest : public SerialPortTest,
                           public ::testing::WithParamInterface<ReadTiming> {};

TEST_P(SerialPortReadTest, ReturnsWhenTheBytesAreThereOrTheTimeIsUp) {
    const ReadTiming& t = GetParam();
    m_port.SetReadTimeout(t.timeoutMs);
    RadioSends(t.sent, t.afterMs);
    char buffer[16] = {};
    auto start = Clock::now();
    EXPECT_EQ(m_port.Read(buffer, t.asked), t.expected);
    long long elapsed = MsSince(start);
    EXPECT_GE(elapsed, t.minMs);
    EXPECT_LT(elapsed, t.maxMs);
    EXPECT_EQ(std::string(buffer, t.expected), std::string(t.sent).substr(0, t.expected));
    JoinSender();
}

INSTANTIATE_TEST_SUITE_P(Timings, SerialPortReadTest,
                         ::testing::Values(
                             // complete long before the time-out: taken at once
                             ReadTiming{"Prompt", 3000, "ABCDE", 50, 5, 5, 40, 1000},
                             // stays short: as far as it came, after the time-out
                             ReadTiming{"ShortAfterTimeout", 150, "xyz", 0, 8, 3, 140, 1000},
                             // time-out 0 waits without limit
                             ReadTiming{"ZeroTimeoutWaits", 0, "12", 300, 2, 2, 250, 2000},
                             ReadTiming{"Silent", 150, "", 0, 4, 0, 140, 1000}),
                         [](const ::testing::TestParamInfo<ReadTiming>& info) {
                             return info.param.name;
                         });

TEST_F(SerialPortTest, ReadGathersAnAnswerThatArrivesInPieces) {
    m_port.SetReadTimeout(2000);
    m_sender = std::thread([this] {
        for (char c : std::string("R0123")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_EQ(write(m_master, &c, 1), 1);
        }
    });
    char buffer[5] = {};
    EXPECT_EQ(m_port.Read(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "R0123");
    JoinSender();
}

TEST_F(SerialPortTest, WaitingForASilentLineCostsNoProcessorTime) {
    m_port.SetReadTimeout(400);
    char buffer[4];
    long long cpuBefore = ThreadCpuUs();
    auto start = Clock::now();
    EXPECT_EQ(m_port.Read(buffer, 4), 0u);
    EXPECT_GE(MsSince(start), 390);
    // A spinning wait would burn the whole 400 ms.
    EXPECT_LT(ThreadCpuUs() - cpuBefore, 40000);
}

TEST_F(SerialPortTest, ReadEndsWhenTheLineCloses) {
    m_port.SetReadTimeout(0); // would wait forever on an open, silent line
    ASSERT_EQ(write(m_master, "ab", 2), 2);
    ASSERT_TRUE(WaitUntilQueued(2));
    close(m_master);
    m_master = -1;
    close(m_slave);
    m_slave = open("/dev/null", O_RDONLY); // keep TearDown's close harmless
    char buffer[8] = {};
    auto start = Clock::now();
    std::size_t got = m_port.Read(buffer, 8);
    EXPECT_LE(got, 2u);
    EXPECT_LT(MsSince(start), 1000);
}

TEST_F(SerialPortTest, PurgeInputDiscardsWhatWasReceived) {
    ASSERT_EQ(write(m_master, "stale", 5), 5);
    // The pseudo-terminal hands the bytes over a moment later, later still on
    // a busy machine: purge only once all of them are queued.
    ASSERT_TRUE(WaitUntilQueued(5));
    m_port.PurgeInput();
    m_port.SetReadTimeout(100);
    char buffer[5];
    EXPECT_EQ(m_port.Read(buffer, 5), 0u);
}

TEST_F(SerialPortTest, WriteReachesTheOtherEnd) {
    const unsigned char request[] = {0x52, 0x1F, 0xF0, 0x10};
    EXPECT_EQ(m_port.Write(request, sizeof request), sizeof request);
    unsigned char seen[4] = {};
    std::size_t got = 0;
    while (got < sizeof seen) {
        ssize_t n = read(m_master, seen + got, sizeof seen - got);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(std::memcmp(seen, request, sizeof seen), 0);
}

TEST_F(SerialPortTest, ConfigureSetsARawLineAt38400With8N1) {
    termios tio{};
    ASSERT_EQ(tcgetattr(m_slave, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B38400));
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B38400));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(tio.c_cflag & (CLOCAL | CREAD), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(SerialPortTest, APortHeldByOneObjectCannotBeOpenedByAnother) {
    SerialPort second;
    EXPECT_FALSE(second.Open(m_device));
    EXPECT_EQ(second.LastError(), EBUSY);
    EXPECT_FALSE(second.IsOpen());
    // Once released, the port opens again (the exclusive flag goes with it).
    ASSERT_TRUE(m_port.Close());
    EXPECT_TRUE(second.Open(m_device));
}

TEST(SerialPortStateTest, CloseOnAClosedPortAnswersTrue) {
    SerialPort port;
    EXPECT_TRUE(port.Close());
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPortStateTest, AMissingDeviceFailsAndLeavesThePortClosed) {
    SerialPort port;
    EXPECT_FALSE(port.Open("/nonexistent/ttyUSB99"));
    EXPECT_EQ(port.LastError(), ENOENT);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Configure(38400, 8, SerialPort::kNoParity, SerialPort::kOneStopBit));
    char buffer[4];
    EXPECT_EQ(port.Read(buffer, 4), 0u);
    EXPECT_EQ(port.Write("x", 1), 0u);
}

} // namespace
