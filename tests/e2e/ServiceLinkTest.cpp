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

// EEPROM offset of the radio's tuning block. The connect reads 0x10 (16) bytes from here, as the
// logged "R 08E0 10" shows, and RadioTuning copies the same span out of the starting image.
constexpr std::size_t kTuning = 0x08E0;

// Each test starts a radiosim process over a pattern image, connects through ConnectDevice, and
// then checks the simulator's request log and the EEPROM file it writes out.
class ServiceLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every message text is recorded and answered OK, so nothing waits for a user and tests
        // can count what was shown.
        messages::SetHandler([this](const std::string& text, unsigned) {
            m_messages.push_back(text);
            return messages::kAnswerOk;
        });
    }
    // The handler captures this fixture, so it is cleared before the fixture and m_messages go
    // away.
    void TearDown() override { messages::SetHandler(nullptr); }

    // Loop tests call this again after m_sim.reset(). Each call regenerates the same pattern,
    // rewrites image.bin and puts the fault options before the file options.
    void Start(std::vector<std::string> args) {
        m_image = PatternImage(11);
        testsupport::WriteBytes(m_dir.File("image.bin"), m_image);
        args.insert(args.end(), {"--image", m_dir.File("image.bin"), "--log", m_dir.File("log"),
                                 "--out", m_dir.File("out")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
    }
    service::ConnectResult Connect() {
        // m_tuning is the output buffer; tests prefill it with 0xEE so an untouched buffer can be
        // told from a written one.
        return service::ConnectDevice(m_settings.Get(), m_link, m_sim->Device(), m_tuning);
    }
    std::vector<std::string> Log() { return LogLines(m_dir.File("log")); }
    // The radio's EEPROM as radiosim leaves it.
    std::vector<unsigned char> RadioAfter() {
        m_sim->Stop();
        return testsupport::ReadBytes(m_dir.File("out"));
    }
    // This comes from the starting image, not from what the radio holds after a write.
    service::TuningBytes RadioTuning() const {
        service::TuningBytes t{};
        std::copy(m_image.begin() + kTuning, m_image.begin() + kTuning + t.size(), t.begin());
        return t;
    }

    TempDir m_dir;
    std::vector<unsigned char> m_image;
    std::unique_ptr<SimProcess> m_sim;
    // The shipped texts, and no COM port that could reach a real device.
    TestSettings m_settings{PortsIni(0, {})};
    RadioLink m_link;
    service::TuningBytes m_tuning{};
    std::vector<std::string> m_messages;
};

TEST_F(ServiceLinkTest, ConnectShakesHandsAndReadsTheSixteenTuningBytes) {
    Start({});
    // The 0xEE fill makes the equality below prove that the connect wrote all 16 bytes.
    m_tuning.fill(0xEE);
    ASSERT_EQ(Connect(), service::kConnected);
    EXPECT_TRUE(m_link.IsOpen());
    EXPECT_EQ(m_tuning, RadioTuning());
    EXPECT_EQ(Log(), (std::vector<std::string>{"PROGRAM", "IDENT", "ACK", "R 08E0 10"}));
}

TEST_F(ServiceLinkTest, ConnectHandsBackTheRadiosIdentity) {
    Start({"--identity", "KV240U"});
    std::string identity = "untouched";
    ASSERT_EQ(
        service::ConnectDevice(m_settings.Get(), m_link, m_sim->Device(), m_tuning, &identity),
        service::kConnected);
    EXPECT_EQ(identity, "KV240U");
    identity = "untouched";
    // Handshake on the open link reports the identity again; after Close it fails and leaves the
    // earlier value in place.
    EXPECT_TRUE(service::Handshake(m_link, &identity));
    EXPECT_EQ(identity, "KV240U");
    m_link.Close();
    EXPECT_FALSE(service::Handshake(m_link, &identity));
    EXPECT_EQ(identity, "KV240U");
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
    // m_link is reused across cases. This works because each failed connect closes the port, and
    // each case gets a fresh simulator.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.front());
        Start(c.fault);
        m_tuning.fill(0xEE);
        EXPECT_EQ(Connect(), c.result);
        EXPECT_FALSE(m_link.IsOpen());
        // A failed connect must leave every one of the 16 bytes at 0xEE.
        for (unsigned char b : m_tuning)
            EXPECT_EQ(b, 0xEE);
        m_sim.reset();
    }
}

TEST_F(ServiceLinkTest, NoDeviceIsToldAsNoPort) {
    // No simulator is started here, so the path names nothing. The result is kNoPort, and exactly
    // one message is shown.
    EXPECT_EQ(
        service::ConnectDevice(m_settings.Get(), m_link, m_dir.File("no-such-device"), m_tuning),
        service::kNoPort);
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(ServiceLinkTest, TuneWriteStoresTheBytesInTheRadio) {
    Start({});
    ASSERT_EQ(Connect(), service::kConnected);
    service::TuningBytes values;
    // Values run from 200 (0xC8) to 215 (0xD7), which gives the hex C8…D7 in the expected log
    // line.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<unsigned char>(200 + i);
    ASSERT_TRUE(service::WriteTuning(m_link, values));
    EXPECT_EQ(Log().back(), "t 08E0 10 C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7");
    std::vector<unsigned char> expected = m_image;
    // The expected EEPROM is the start image with only the 16 bytes at 0x08E0 replaced.
    std::copy(values.begin(), values.end(), expected.begin() + kTuning);
    EXPECT_EQ(RadioAfter(), expected);
}

TEST_F(ServiceLinkTest, UnansweredServiceCommandsFail) {
    const struct {
        std::vector<std::string> fault;
        bool tune;
        // A refusal is sent once, while a silent radio gets four requests before the command
        // fails.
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
        // An all-zero tune write or the cancel frame is sent, matching the two expected log lines
        // below.
        const bool ok = c.tune ? service::WriteTuning(m_link, values)
                               : service::SendAdjust(m_link, service::CancelFrame());
        EXPECT_FALSE(ok);
        const std::string sent =
            c.tune ? "t 08E0 10 00000000000000000000000000000000" : "K 08E0 08 00FFFFFFFFFFFFFF";
        EXPECT_EQ(CountLines(Log(), sent), c.attempts);
        m_link.Close();
        // Only the tune cases check the EEPROM; RadioAfter stops the simulator, so it runs after
        // the link is closed.
        if (c.tune) {
            EXPECT_EQ(RadioAfter(), m_image); // a refused write stores nothing
        }
        m_sim.reset();
    }
}

TEST_F(ServiceLinkTest, RefusedAdjustmentCountsOnlyTheFramesNamed) {
    // Only the second adjustment frame is refused; the third succeeds on the same link.
    Start({"--refuse-adjust", "2"});
    ASSERT_EQ(Connect(), service::kConnected);
    EXPECT_TRUE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 7, 0x30)));
    EXPECT_FALSE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 7, 0x31)));
    EXPECT_TRUE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 7, 0x32)));
    const std::vector<std::string> log = Log();
    // The last three log lines are the three frames, each sent once, so the refused frame was not
    // retried. They differ only in the value byte 30/31/32.
    const std::vector<std::string> frames(log.end() - 3, log.end());
    EXPECT_EQ(frames,
              (std::vector<std::string>{"K 08E0 08 0100010730FFFFFF", "K 08E0 08 0100010731FFFFFF",
                                        "K 08E0 08 0100010732FFFFFF"}));
}

// The read after a tune write catches a radio that acknowledged and kept
// other values; a refused write is not read back at all.
TEST_F(ServiceLinkTest, TuneWriteIsReadBackAndCompared) {
    const struct {
        std::vector<std::string> fault;
        service::TuneWriteResult result;
        bool stored;   // the radio keeps the values sent
        int reads;     // tuning reads after the connect's
        bool answered; // readBack holds what the radio sent
    } cases[] = {
        {{}, service::kTuneVerified, true, 1, true},
        {{"--tune-without-store", "1"}, service::kTuneDiffers, false, 1, true},
        {{"--other-tuning-read", "2"}, service::kTuneDiffers, true, 1, true},
        {{"--silent-tuning-read", "2:0"}, service::kTuneNotReadBack, true, 4, false},
        {{"--refuse-tune", "1"}, service::kTuneNotAcknowledged, false, 0, false},
        {{"--silent-tune", "1:0"}, service::kTuneNotAcknowledged, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.empty() ? std::string("no fault") : c.fault.front());
        Start(c.fault);
        ASSERT_EQ(Connect(), service::kConnected);
        service::TuningBytes values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<unsigned char>(m_tuning[i] ^ (i == 6 ? 0x40 : 0));
        service::TuningBytes readBack;
        readBack.fill(0xEE);
        EXPECT_EQ(service::WriteAndVerifyTuning(m_link, values, readBack), c.result);
        // The connect's own read counts as one. A silent read-back adds four attempts, while a
        // refused or unanswered write adds none.
        EXPECT_EQ(CountLines(Log(), "R 08E0 10"), 1 + c.reads);
        // This is what the radio should answer: the values sent if it stored them, otherwise its
        // original bytes. With --other-tuning-read, every byte comes back one higher.
        service::TuningBytes held = c.stored ? values : RadioTuning();
        if (c.fault.size() && c.fault.front() == "--other-tuning-read")
            for (unsigned char& b : held)
                b = static_cast<unsigned char>(b + 1);
        if (c.answered) {
            EXPECT_EQ(readBack, held);
        } else {
            for (unsigned char b : readBack)
                EXPECT_EQ(b, 0xEE);
        }
        if (c.result == service::kTuneDiffers) {
            // kTuneDiffers must come with at least one differing position between what was sent
            // and what was read.
            EXPECT_FALSE(service::DifferingBytes(values, readBack).empty());
        }
        m_link.Close();
        std::vector<unsigned char> expected = m_image;
        // The EEPROM changes only when the radio stored the values.
        if (c.stored)
            std::copy(values.begin(), values.end(), expected.begin() + kTuning);
        EXPECT_EQ(RadioAfter(), expected);
        m_sim.reset();
    }
}

// The frame that ends an adjustment is retried like every other; the
// simulator counts those frames alone, so the frames before it still pass.
TEST_F(ServiceLinkTest, UnansweredEndFrameIsRetried) {
    const struct {
        std::string fault;
        bool ended;
        int attempts;
    } cases[] = {
        {"1:3", true, 4},  // the fourth attempt is answered
        {"1:0", false, 4}, // never answered
        {"2", true, 1},    // only a later end frame is hit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // The start frame (true) is not an end frame, so the silence never hits it; the assertion
        // after it expects it answered once.
        Start({"--silent-adjust-end", c.fault});
        ASSERT_EQ(Connect(), service::kConnected);
        EXPECT_TRUE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 3, 0x20)));
        EXPECT_EQ(service::SendAdjust(m_link, service::MakeAdjustFrame(false, 3, 0x20)), c.ended);
        // The end frame "0001…" is counted; with fault "2" the first end frame is answered on its
        // first try.
        EXPECT_EQ(CountLines(Log(), "K 08E0 08 0001000320FFFFFF"), c.attempts);
        EXPECT_EQ(CountLines(Log(), "K 08E0 08 0101000320FFFFFF"), 1);
        m_sim.reset();
    }
}

TEST_F(ServiceLinkTest, LineClosedAtTheNthAdjustmentFailsEveryFrameFromIt) {
    Start({"--close-at-adjust", "2"});
    ASSERT_EQ(Connect(), service::kConnected);
    // The first frame passes; from the second on, every frame fails, the cancel frame included.
    EXPECT_TRUE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 0, 1)));
    EXPECT_FALSE(service::SendAdjust(m_link, service::MakeAdjustFrame(true, 0, 2)));
    EXPECT_FALSE(service::SendAdjust(m_link, service::CancelFrame()));
    // The last logged request is the second frame, so the cancel frame never shows in the
    // simulator's log.
    EXPECT_EQ(Log().back(), "K 08E0 08 0101000002FFFFFF");
}

} // namespace
