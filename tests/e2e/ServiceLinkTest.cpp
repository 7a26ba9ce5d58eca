// The service commands of the link against radiosim: the tuning read at
// connect, the tune write and the live adjustment, with the radio's faults.
#include "core/link/ServiceCommands.h"

#include "SimProcess.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::TempDir;

namespace {

constexpr std::size_t kTuning = 0x08E0;

class ServiceLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        messages::SetHandler([this](const std::string& text, unsigned) {
            m_messages.push_back(text);
            return messages::kAnswerOk;
        });
    }
    void TearDown() override { messages::SetHandler(nullptr); }

    void Start(std::vector<std::string> args) {
        m_image = PatternImage(11);
        testsupport::WriteBytes(m_dir.File("image.bin"), m_image);
        args.insert(args.end(), {"--image", m_dir.File("image.bin"), "--log", m_dir.File("log"),
                                 "--out", m_dir.File("out")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
    }
    service::ConnectResult Connect() {
        return service::ConnectDevice(m_link, m_sim->Device(), m_tuning);
    }
    std::vector<std::string> Log() { return LogLines(m_dir.File("log")); }
    // The radio's EEPROM as radiosim leaves it.
    std::vector<unsigned char> RadioAfter() {
        m_sim->Stop();
        return testsupport::ReadBytes(m_dir.File("out"));
    }
    service::TuningBytes RadioTuning() const {
        service::TuningBytes t{};
        std::copy(m_image.begin() + kTuning, m_image.begin() + kTuning + t.size(), t.begin());
        return t;
    }

    TempDir m_dir;
    std::vector<unsigned char> m_image;
    std::unique_ptr<SimProcess> m_sim;
    RadioLink m_link;
    service::TuningBytes m_tuning{};
    std::vector<std::string> m_messages;
};

TEST_F(ServiceLinkTest, ConnectShakesHandsAndReadsTheSixteenTuningBytes) {
    Start({});
    m_tuning.fill(0xEE);
    ASSERT_EQ(Connect(), service::kConnected);
    EXPECT_TRUE(m_link.IsOpen());
    EXPECT_EQ(m_tuning, RadioTuning());
    EXPECT_EQ(Log(), (std::vector<std::string>{"PROGRAM", "IDENT", "ACK", "R 08E0 10"}));
}

// Each failure closes the port and leaves the bytes as they were.
TEST_F(ServiceLinkTest, FailedConnectClosesThePortAndKeepsTheBytes) {
    const struct {
        std::vector<std::string> fault;
        service::ConnectResult result;
    } cases[] = {
        {{"--silent-handshake"}, service::kNoHandshake},
        {{"--refuse-handshake"}, service::kNoHandshake},
        {{"--silent-tuning-read", "1:0"}, service::kNoTuning},
        {{"--wrong-first-byte", "0x08E0"}, service::kNoTuning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.front());
        Start(c.fault);
        m_tuning.fill(0xEE);
        EXPECT_EQ(Connect(), c.result);
        EXPECT_FALSE(m_link.IsOpen());
        for (unsigned char b : m_tuning)
            EXPECT_EQ(b, 0xEE);
        m_sim.reset();
    }
}

TEST_F(ServiceLinkTest, NoDeviceIsToldAsNoPort) {
    EXPECT_EQ(service::ConnectDevice(m_link, m_dir.File("no-such-device"), m_tuning),
              service::kNoPort);
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(ServiceLinkTest, TuneWriteStoresTheBytesInTheRadio) {
    Start({});
    ASSERT_EQ(Connect(), service::kConnected);
    service::TuningBytes values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<unsigned char>(200 + i);
    ASSERT_TRUE(service::WriteTuning(m_link, values));
    EXPECT_EQ(Log().back(), "t 08E0 10 C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7");
    std::vector<unsigned char> expected = m_image;
    std::copy(values.begin(), values.end(), expected.begin() + kTuning);
    EXPECT_EQ(RadioAfter(), expected);
}

TEST_F(ServiceLinkTest, UnansweredServiceCommandsFail) {
    const struct {
        std::vector<std::string> fault;
        bool tune;
        int attempts; // requests the link sends before it gives up
    } cases[] = {
        {{"--refuse-tune", "1"}, true, 1},
        {{"--silent-tune", "1:0"}, true, 4},
        {{"--refuse-adjust", "1"}, false, 1},
        {{"--silent-adjust", "1:0"}, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.front());
        Start(c.fault);
        ASSERT_EQ(Connect(), service::kConnected);
        service::TuningBytes values{};
        const bool ok = c.tune ? service::WriteTuning(m_link, values)
                               : service::SendAdjust(m_link, service::CancelFrame());
        EXPECT_FALSE(ok);
        const std::string sent =
            c.tune ? "t 08E0 10 00000000000000000000000000000000" : "K 08E0 08 00FFFFFFFFFFFFFF";
        EXPECT_EQ(CountLines(Log(), sent), c.attempts);
        m_link.Close();
        if (c.tune) {
            EXPECT_EQ(RadioAfter(), m_image); // a refused write stores nothing
        }
        m_sim.reset();
    }
}

TEST_F(ServiceLinkTest, RefusedAdjustmentCountsOnlyTheFramesNamed) {
    Start({"--refuse-adjust", "2"});
    ASSERT_EQ(Connect(), service::kConnected);
    EXPECT_TRUE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 7, 0x30)));
    EXPECT_FALSE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 7, 0x31)));
    EXPECT_TRUE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 7, 0x32)));
    const std::vector<std::string> log = Log();
    const std::vector<std::string> frames(log.end() - 3, log.end());
    EXPECT_EQ(frames,
              (std::vector<std::string>{"K 08E0 08 0100010730FFFFFF", "K 08E0 08 0100010731FFFFFF",
                                        "K 08E0 08 0100010732FFFFFF"}));
}

} // namespace
