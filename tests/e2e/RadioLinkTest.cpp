/*
 * Drives RadioLink against one simulator per test: the fixture starts a SimProcess with its
 * requests logged and opens the link on its device, and each test checks the link's return values
 * together with the exact request lines the simulator logged. The handshake tests follow the
 * PROGRAM, IDENT, ACK steps and their attempts; the block tests cover reads under injected faults,
 * writes, refusals and the tune and live-adjust frames. A second fixture captures shown messages
 * while OpenRadioPort searches the ports listed by PortsIni.
 */
#include "core/link/RadioLink.h"

#include "SimProcess.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::TempDir;

namespace {

// One simulator per test, its requests logged, and a link opened on it.
class RadioLinkTest : public ::testing::Test {
protected:
    // Appends the log and output paths to the test's own options, so every test reads a fresh log
    // from its own TempDir; a failed ASSERT inside this helper ends only the helper, not the
    // calling test.
    void Start(std::vector<std::string> args) {
        args.insert(args.end(), {"--log", m_dir.File("log"), "--out", m_dir.File("out")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        // The link runs at 38400 baud, 8 data bits, no parity and one stop bit; the last argument,
        // 80, matches the ReadTimeout that OpenRadioPort is expected to set.
        ASSERT_TRUE(m_link.OpenDevice(m_sim->Device(), 38400, 8, SerialPort::kNoParity,
                                      SerialPort::kOneStopBit, 80));
    }
    // Discards the identity text and byte; callers only need to know whether program mode was
    // entered.
    bool Handshake() {
        std::string text;
        unsigned char byte = 0;
        return m_link.EnterProgramMode(text, byte);
    }
    std::vector<std::string> Log() { return LogLines(m_dir.File("log")); }

    TempDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    RadioLink m_link;
};

// The image is all 0xFF apart from byte 6, so the identity byte can only have come from that
// position.
TEST_F(RadioLinkTest, HandshakeGivesTheIdentityTextAndByte) {
    std::vector<unsigned char> image(8192, 0xFF);
    image[6] = 0x02; // the simulator sends its band byte as identity byte 6
    testsupport::WriteBytes(m_dir.File("image.bin"), image);
    Start({"--identity", "BF5R01", "--image", m_dir.File("image.bin")});
    std::string text = "unchanged";
    unsigned char byte = 0x55;
    ASSERT_TRUE(m_link.EnterProgramMode(text, byte));
    EXPECT_EQ(text, "BF5R01");
    EXPECT_EQ(byte, 0x02);
    EXPECT_EQ(Log(), (std::vector<std::string>{"PROGRAM", "IDENT", "ACK"}));
}

// The outputs keep their sentinel values, so a refused handshake writes nothing into them, and the
// log holds a single PROGRAM: no retry and no IDENT.
TEST_F(RadioLinkTest, RefusedProgramIsNotRetriedAndAsksNoIdentity) {
    Start({"--refuse-handshake"});
    std::string text = "unchanged";
    unsigned char byte = 0x55;
    EXPECT_FALSE(m_link.EnterProgramMode(text, byte));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(byte, 0x55);
    EXPECT_EQ(Log(), std::vector<std::string>{"PROGRAM"});
}

TEST_F(RadioLinkTest, SilentRadioGetsEachRequestFourTimes) {
    Start({"--silent-handshake"});
    EXPECT_FALSE(Handshake());
    EXPECT_EQ(Log(), std::vector<std::string>(4, "PROGRAM"));
}

// Each attempt gets as far as IDENT but never reaches ACK, so a short identity fails the whole
// handshake after four attempts.
TEST_F(RadioLinkTest, ShortIdentityFailsAfterFourAttempts) {
    Start({"--short-identity"});
    EXPECT_FALSE(Handshake());
    std::vector<std::string> log = Log();
    EXPECT_EQ(CountLines(log, "IDENT"), 4);
    EXPECT_EQ(CountLines(log, "ACK"), 0);
}

// The logged length is hex: a 16-byte block appears as "R 1FF0 10".
TEST_F(RadioLinkTest, ReadBlockCopiesTheDataBytesOfTheAnswer) {
    std::vector<unsigned char> image = PatternImage(3);
    testsupport::WriteBytes(m_dir.File("image.bin"), image);
    Start({"--image", m_dir.File("image.bin")});
    ASSERT_TRUE(Handshake());
    unsigned char block[16] = {};
    ASSERT_TRUE(m_link.ReadBlock(0x1FF0, 16, block));
    EXPECT_EQ(std::memcmp(block, image.data() + 0x1FF0, 16), 0);
    EXPECT_EQ(Log().back(), "R 1FF0 10");
}

// Each row: the fault, whether the read succeeds, how often 'R 0040 10' goes out.
struct ReadFault {
    const char* option;
    // The option's argument, such as a block address or an address with a count after the colon.
    const char* value;
    bool succeeds;
    // How many "R 0040 10" lines the log must hold.
    int requests;
};

class RadioLinkReadFaultTest : public RadioLinkTest,
                               public ::testing::WithParamInterface<ReadFault> {};

// The block is preset to 0xA5 so that a failed read can be seen to leave the destination
// untouched; on success only the first byte is checked, expected 0xFF with no --image given.
TEST_P(RadioLinkReadFaultTest, RetriesOnlyMissingAnswers) {
    const ReadFault& f = GetParam();
    Start({f.option, f.value});
    ASSERT_TRUE(Handshake());
    unsigned char block[16];
    std::memset(block, 0xA5, sizeof block);
    EXPECT_EQ(m_link.ReadBlock(0x0040, 16, block), f.succeeds);
    EXPECT_EQ(CountLines(Log(), "R 0040 10"), f.requests);
    if (!f.succeeds) {
        for (unsigned char b : block)
            ASSERT_EQ(b, 0xA5) << "destination changed by a failed read";
    } else {
        EXPECT_EQ(block[0], 0xFF);
    }
}

// The rows bound the attempts at four: one dropped answer costs two requests, three drops still
// succeed on the fourth, and every fault that never clears fails after exactly four requests.
INSTANTIATE_TEST_SUITE_P(
    Faults, RadioLinkReadFaultTest,
    ::testing::Values(ReadFault{"--drop", "0x40", true, 2},   // one lost answer
                      ReadFault{"--drop", "0x40:3", true, 4}, // the fourth try still counts
                      ReadFault{"--silent-from", "0x40", false, 4},
                      ReadFault{"--short-answer", "0x40", false, 4},
                      ReadFault{"--slow", "0x40:900", false, 4}, // later than all tries
                      // an answer that does not echo the request is no answer
                      ReadFault{"--wrong-first-byte", "0x40", false, 4},
                      ReadFault{"--line-error", "0x40", false, 4}));

// The frame is lower-case w, the address, the hex length and the data as hex pairs; reading the
// block back confirms it was stored.
TEST_F(RadioLinkTest, WriteBlockSendsLowerCaseWAddressAndData) {
    Start({});
    ASSERT_TRUE(Handshake());
    unsigned char data[16];
    for (int i = 0; i < 16; ++i)
        data[i] = static_cast<unsigned char>(0xA0 + i);
    ASSERT_TRUE(m_link.WriteBlock(0x1FF0, 16, data));
    EXPECT_EQ(Log().back(), "w 1FF0 10 A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
    unsigned char back[16] = {};
    ASSERT_TRUE(m_link.ReadBlock(0x1FF0, 16, back));
    EXPECT_EQ(std::memcmp(back, data, 16), 0);
}

// A refused write goes out exactly once, unlike a missing answer, which is asked again.
TEST_F(RadioLinkTest, RefusedWriteIsNotRetried) {
    Start({"--refuse-write", "0x20"});
    ASSERT_TRUE(Handshake());
    unsigned char data[16] = {};
    EXPECT_FALSE(m_link.WriteBlock(0x20, 16, data));
    std::vector<std::string> log = Log();
    EXPECT_EQ(CountLines(log, "w 0020 10 00000000000000000000000000000000"), 1);
}

// AdjustLive with length 8 sends only the first eight bytes of the same buffer, as "K 08E0 08".
TEST_F(RadioLinkTest, TuneWriteAndAdjustLiveSendTheirFrames) {
    Start({});
    ASSERT_TRUE(Handshake());
    unsigned char data[16];
    for (int i = 0; i < 16; ++i)
        data[i] = static_cast<unsigned char>(i);
    EXPECT_TRUE(m_link.TuneWrite(0x08E0, 16, data));
    EXPECT_TRUE(m_link.AdjustLive(0x08E0, 8, data));
    std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "t 08E0 10 000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(log.back(), "K 08E0 08 0001020304050607");
}

// Finding the port: the stored number first, then COM1 to COM16.
class OpenRadioPortTest : public ::testing::Test {
protected:
    // Records each message text and answers OK, so the tests can count messages without any
    // dialog.
    void SetUp() override {
        messages::SetHandler([this](const std::string& text, unsigned) {
            m_shown.push_back(text);
            return messages::kAnswerOk;
        });
    }
    void TearDown() override { messages::SetHandler(nullptr); }
    std::vector<std::string> m_shown;
};

TEST_F(OpenRadioPortTest, AStoredPortThatDoesNotExistIsSkipped) {
    SimProcess sim;
    ASSERT_FALSE(sim.Device().empty());
    // COM5 is stored but names nothing; the search finds the radio on COM2.
    TestSettings settings(PortsIni(5, {"/nonexistent/a", sim.Device()}));
    RadioLink link;
    // The result is the COM number of the port found, not an index into the device list.
    EXPECT_EQ(link.OpenRadioPort(settings.Get()), 2);
    EXPECT_EQ(link.DevicePath(), sim.Device());
    EXPECT_EQ(link.ReadTimeout(), 80u);
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(OpenRadioPortTest, TheStoredPortIsTriedFirst) {
    SimProcess first, second;
    TestSettings settings(PortsIni(2, {first.Device(), second.Device()}));
    RadioLink link;
    // Both devices exist, so the result 2 rather than 1 shows the stored port is tried before the
    // search from COM1.
    EXPECT_EQ(link.OpenRadioPort(settings.Get()), 2);
}

TEST_F(OpenRadioPortTest, NoPortAtAllShows1143Once) {
    TestSettings settings(PortsIni(0, {}));
    RadioLink link;
    EXPECT_EQ(link.OpenRadioPort(settings.Get()), 0);
    EXPECT_FALSE(link.IsOpen());
    ASSERT_EQ(m_shown.size(), 1u);
    const std::string noPort = settings.Get().GetMessage(1143);
    EXPECT_FALSE(noPort.empty());
    // 1143, then each device that did not open with its cause.
    EXPECT_EQ(m_shown[0].rfind(noPort + "\n", 0), 0u);
    // COM1 is reported with a path under /nonexistent/ even though PortsIni was given no devices.
    EXPECT_NE(m_shown[0].find(settings.Get().GetMessage(2040) + " COM1 (/nonexistent/"),
              std::string::npos);
}

} // namespace
