#include "core/link/SerialPort.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::ThreadId;
using testsupport::WaitUntilBlockedIn;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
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
        if (m_reader.joinable())
            m_reader.join();
        m_port.Close();
        if (m_master >= 0)
            close(m_master);
        close(m_slave);
    }
    void RadioSends(const std::string& bytes) {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Runs Read(count) on a thread of its own; Got() waits for its answer.
    void StartRead(std::size_t count) {
        m_reader = std::thread([this, count] {
            m_readerId = ThreadId();
            m_started.set_value();
            m_got = m_port.Read(m_buffer, count);
        });
        m_started.get_future().wait();
    }
    // True once the reading thread waits in poll() for bytes to come.
    bool ReaderWaitsForTheLine() { return WaitUntilBlockedIn(m_readerId, {SYS_poll, SYS_ppoll}); }
    std::string Got() {
        m_reader.join();
        return std::string(m_buffer, m_got);
    }
    // True once the port's input queue holds count bytes: the
    // pseudo-terminal hands written bytes over a moment later, later still on
    // a busy machine. The queue is looked at every millisecond, for ten
    // seconds at most.
    bool WaitUntilQueued(int count) {
        const auto start = Clock::now();
        int queued = 0;
        while (ioctl(m_slave, FIONREAD, &queued) == 0 && queued < count && MsSince(start) < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return queued >= count;
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_device;
    SerialPort m_port;
    std::thread m_reader;
    std::promise<void> m_started;
    int m_readerId = 0;
    char m_buffer[16] = {};
    std::size_t m_got = 0;
};

// The bytes come while Read waits for them: it answers as soon as all are
// there, long before its time-out.
TEST_F(SerialPortTest, ReadAnswersWhenTheBytesCome) {
    m_port.SetReadTimeout(20000);
    const auto start = Clock::now();
    StartRead(5);
    ASSERT_TRUE(ReaderWaitsForTheLine());
    RadioSends("ABCDE");
    EXPECT_EQ(Got(), "ABCDE");
    // Waiting out the time-out would take 20 s.
    EXPECT_LT(MsSince(start), 20000);
}

// Time-out 0 waits without limit: the bytes come after Read found the line
// silent, and it still gets them.
TEST_F(SerialPortTest, ReadWithTimeoutZeroWaitsUntilTheBytesCome) {
    m_port.SetReadTimeout(0);
    StartRead(2);
    ASSERT_TRUE(ReaderWaitsForTheLine());
    RadioSends("12");
    EXPECT_EQ(Got(), "12");
}

// The answer comes in pieces, each after Read took the one before: Read
// keeps waiting until it has them all.
TEST_F(SerialPortTest, ReadGathersAnAnswerThatArrivesInPieces) {
    m_port.SetReadTimeout(20000);
    StartRead(5);
    const std::string answer = "R0123";
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const long reads = testsupport::ReadCallCount(m_readerId);
        ASSERT_GE(reads, 0) << i;
        ASSERT_TRUE(ReaderWaitsForTheLine()) << i;
        RadioSends(answer.substr(i, 1));
        if (i + 1 == answer.size())
            break; // the last one ends the read
        // Taken in by a read of its own before the next piece is sent.
        const auto start = Clock::now();
        while (testsupport::ReadCallCount(m_readerId) == reads && MsSince(start) < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GT(testsupport::ReadCallCount(m_readerId), reads) << i;
    }
    EXPECT_EQ(Got(), "R0123");
}

// When the time is up, Read answers what came so far, and not before.
struct ShortRead {
    const char* name;
    const char* sent; // on the line before Read begins
    std::size_t asked;
};

class SerialPortShortReadTest : public SerialPortTest,
                                public ::testing::WithParamInterface<ShortRead> {};

TEST_P(SerialPortShortReadTest, AnswersWhatCameAfterTheTimeout) {
    const ShortRead& t = GetParam();
    const std::string sent = t.sent;
    if (!sent.empty()) {
        RadioSends(sent);
        ASSERT_TRUE(WaitUntilQueued(static_cast<int>(sent.size())));
    }
    m_port.SetReadTimeout(150);
    char buffer[16] = {};
    const auto start = Clock::now();
    EXPECT_EQ(m_port.Read(buffer, t.asked), sent.size());
    EXPECT_GE(MsSince(start), 150);
    EXPECT_EQ(std::string(buffer, sent.size()), sent);
}

INSTANTIATE_TEST_SUITE_P(Lines, SerialPortShortReadTest,
                         ::testing::Values(ShortRead{"Short", "xyz", 8},
                                           ShortRead{"Silent", "", 4}),
                         [](const ::testing::TestParamInfo<ShortRead>& info) {
                             return info.param.name;
                         });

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
