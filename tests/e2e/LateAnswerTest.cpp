// Answers that come late or answer another request, against radiosim with the
// line timing of 38400 baud: every transfer gives either the radio's exact
// bytes or a clear failure naming the block, never a shifted image or a false
// "complete". A late answer is held back by radiosim (--hold-answer) until the
// next request, or the next one that is no repeat, has come in: it always
// lands after the link cleared its input for that request, and radiosim's log
// tells which request it followed.
#include "core/link/RadioLink.h"
#include "core/link/TransferEngine.h"

#include "SimProcess.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// What ends a hold: the next request (a repeat of the one unanswered) or the
// next other request (the following block, the repeat answered meanwhile).
struct Hold {
    const char* name;
    const char* until; // radiosim's --hold-answer suffix
};
const Hold kNextRequest{"NextRequest", "next"};
const Hold kOtherRequest{"OtherRequest", "other"};

std::string HeldLine(const char* held, const char* after) {
    return std::string("held answer to ") + held + " sent after request " + after;
}

class LateAnswerTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args, RadioLink::Pacing pacing = RadioLink::kPaceByAnswer) {
        WriteBytes(m_dir.File("radio.bin"), m_radio);
        args.insert(args.end(), {"--line-time", "--image", m_dir.File("radio.bin"), "--out",
                                 m_dir.File("after.bin"), "--log", m_dir.File("log")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        ASSERT_TRUE(m_link.OpenDevice(m_sim->Device(), 38400, 8, SerialPort::kNoParity,
                                      SerialPort::kOneStopBit, 80));
        m_link.SetPacing(pacing);
        std::string text;
        unsigned char byte = 0;
        ASSERT_TRUE(m_link.EnterProgramMode(text, byte));
    }
    std::vector<unsigned char> RadioAfterwards() {
        m_link.Close();
        m_sim->Stop();
        return ReadBytes(m_dir.File("after.bin"));
    }
    int Requests(const std::string& line) { return CountLines(LogLines(m_dir.File("log")), line); }
    // The log line that shows the race was run.
    int Held(const char* held, const char* after) { return Requests(HeldLine(held, after)); }

    TempDir m_dir;
    std::vector<unsigned char> m_radio = PatternImage(5);
    std::unique_ptr<SimProcess> m_sim;
    RadioLink m_link;
};

// The cases below run at both pacings: a late or wrong answer makes the
// answer-paced link fall back, and the outcome is the same.
const auto kBothPacings = ::testing::Values(RadioLink::kPaceByAnswer, RadioLink::kPaceDocumented);

// Blocks 0x0100 to 0x0170 read one after the other, the answer to 0x0130 late.
// A late answer taken for the next block's would shift every block after it;
// taken for the repeat's it holds the right bytes, and the repeat's own answer
// must not pass for the next block's.
class LateReadTest : public LateAnswerTest,
                     public ::testing::WithParamInterface<std::tuple<Hold, RadioLink::Pacing>> {};

TEST_P(LateReadTest, EveryBlockHoldsItsOwnBytes) {
    const Hold& hold = std::get<0>(GetParam());
    Start({"--hold-answer", std::string("0x0130:") + hold.until}, std::get<1>(GetParam()));
    for (std::uint16_t address = 0x0100; address <= 0x0170; address += 16) {
        unsigned char block[16] = {};
        ASSERT_TRUE(m_link.ReadBlock(address, 16, block)) << std::hex << address;
        EXPECT_EQ(std::memcmp(block, m_radio.data() + address, 16), 0) << std::hex << address;
    }
    EXPECT_EQ(Held("R 0130", std::strcmp(hold.until, "next") == 0 ? "R 0130" : "R 0140"), 1);
}

std::string
HoldAndPacingName(const ::testing::TestParamInfo<std::tuple<Hold, RadioLink::Pacing>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == RadioLink::kPaceByAnswer ? "Answer" : "Documented");
}

INSTANTIATE_TEST_SUITE_P(Holds, LateReadTest,
                         ::testing::Combine(::testing::Values(kNextRequest, kOtherRequest),
                                            kBothPacings),
                         HoldAndPacingName);

// An answer whose header echoes another address or another length is no
// answer: asked again, or, when it never comes right, the block fails.
struct WrongHeader {
    const char* name;
    const char* fault; // radiosim's option
};

class WrongHeaderTest
    : public LateAnswerTest,
      public ::testing::WithParamInterface<std::tuple<WrongHeader, RadioLink::Pacing>> {};

TEST_P(WrongHeaderTest, OneWrongAnswerIsAskedAgain) {
    Start({std::get<0>(GetParam()).fault, "0x0130:1"}, std::get<1>(GetParam()));
    unsigned char block[16] = {};
    ASSERT_TRUE(m_link.ReadBlock(0x0130, 16, block));
    EXPECT_EQ(std::memcmp(block, m_radio.data() + 0x0130, 16), 0);
    EXPECT_EQ(Requests("R 0130 10"), 2);
}

TEST_P(WrongHeaderTest, AnswersThatNeverMatchTheRequestFailTheBlock) {
    Start({std::get<0>(GetParam()).fault, "0x0130"}, std::get<1>(GetParam()));
    unsigned char block[16];
    std::memset(block, 0xA5, sizeof block);
    EXPECT_FALSE(m_link.ReadBlock(0x0130, 16, block));
    for (unsigned char b : block)
        ASSERT_EQ(b, 0xA5);
    EXPECT_EQ(Requests("R 0130 10"), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, WrongHeaderTest,
    ::testing::Combine(::testing::Values(WrongHeader{"Address", "--wrong-echo"},
                                         WrongHeader{"Length", "--wrong-length"}),
                       kBothPacings),
    [](const ::testing::TestParamInfo<std::tuple<WrongHeader, RadioLink::Pacing>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == RadioLink::kPaceByAnswer ? "Answer" : "Documented");
    });

// The acknowledgement of 0x0030 comes late, after the repeat of 0x0030 was
// sent, and the radio refuses 0x0040: neither the late 0x06 nor the repeat's
// own may pass for the acknowledgement of 0x0040.
// The acknowledgement of block 0x0030 held back until the next request: with
// "next" it lands after the repeat of that block, with "other" after the
// request for 0x0040, right in front of that block's refusal. Neither may
// pass for the acknowledgement of 0x0040.
class StaleAckTest : public LateAnswerTest,
                     public ::testing::WithParamInterface<std::tuple<Hold, RadioLink::Pacing>> {};

TEST_P(StaleAckTest, ARefusedBlockIsNeverAcknowledgedByAnEarlierOne) {
    const Hold& hold = std::get<0>(GetParam());
    Start({"--hold-answer", std::string("0x0030:") + hold.until, "--refuse-write", "0x0040"},
          std::get<1>(GetParam()));
    const std::vector<unsigned char> data = PatternImage(99);
    for (std::uint16_t address = 0x0000; address <= 0x0030; address += 16)
        ASSERT_TRUE(m_link.WriteBlock(address, 16, data.data() + address)) << address;
    EXPECT_FALSE(m_link.WriteBlock(0x0040, 16, data.data() + 0x0040));
    EXPECT_TRUE(m_link.LastCommandRefused());
    EXPECT_EQ(Held("w 0030", std::strcmp(hold.until, "next") == 0 ? "w 0030" : "w 0040"), 1);
    std::vector<unsigned char> radio = RadioAfterwards();
    ASSERT_EQ(radio.size(), 8192u);
    EXPECT_TRUE(std::equal(radio.begin(), radio.begin() + 0x40, data.begin()));
    EXPECT_TRUE(std::equal(radio.begin() + 0x40, radio.end(), m_radio.begin() + 0x40));
}

INSTANTIATE_TEST_SUITE_P(Holds, StaleAckTest,
                         ::testing::Combine(::testing::Values(kNextRequest, kOtherRequest),
                                            kBothPacings),
                         HoldAndPacingName);

// The service blocks: the tuning block read, its write and the live power
// adjustment, each with its first answer late.
TEST_F(LateAnswerTest, LateServiceAnswersLeaveTheTuningBlockExact) {
    Start({"--hold-answer", "0x08E0:other"});
    unsigned char tuning[16] = {};
    ASSERT_TRUE(m_link.ReadBlock(0x08E0, 16, tuning));
    EXPECT_EQ(std::memcmp(tuning, m_radio.data() + 0x08E0, 16), 0);
    unsigned char next[16] = {};
    ASSERT_TRUE(m_link.ReadBlock(0x08F0, 16, next));
    EXPECT_EQ(std::memcmp(next, m_radio.data() + 0x08F0, 16), 0);
    EXPECT_EQ(Held("R 08E0", "R 08F0"), 1);
}

TEST_F(LateAnswerTest, LateTuneWriteAndAdjustAcknowledgementsAreNotCarriedOver) {
    Start({"--hold-answer", "0x08E0"});
    unsigned char values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<unsigned char>(0x40 + i);
    ASSERT_TRUE(m_link.TuneWrite(0x08E0, 16, values));
    ASSERT_TRUE(m_link.AdjustLive(0x08E0, 8, values));
    unsigned char back[16] = {};
    ASSERT_TRUE(m_link.ReadBlock(0x08E0, 16, back));
    EXPECT_EQ(std::memcmp(back, values, 16), 0);
    // The late acknowledgement went to the repeated tune write, and the
    // repeat's own was cleared away instead of passing for the adjustment's,
    // which went out once.
    EXPECT_EQ(Held("t 08E0", "t 08E0"), 1);
    EXPECT_EQ(Requests("K 08E0 08 4041424344454647"), 1);
}

// --- The whole transfer -----------------------------------------------------------

class LateTransferTest : public ::testing::Test {
protected:
    void StartSim(std::vector<std::string> args) {
        WriteBytes(m_dir.File("radio.bin"), m_radio);
        args.insert(args.end(), {"--line-time", "--image", m_dir.File("radio.bin"), "--out",
                                 m_dir.File("after.bin"), "--log", m_dir.File("log")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        m_settings = std::make_unique<TestSettings>(PortsIni(1, {m_sim->Device()}));
    }
    void SetUp() override {
        messages::SetHandler([this](const std::string& text, unsigned) {
            m_shown.push_back(text);
            return messages::kAnswerOk;
        });
    }
    void TearDown() override { messages::SetHandler(nullptr); }
    int Held(const char* held, const char* after) {
        return CountLines(LogLines(m_dir.File("log")), HeldLine(held, after));
    }
    void Attach(TransferEngine& engine) {
        engine.SetEventHandler([this, &engine](int message, long lParam) {
            if (message != TransferEngine::kMsgBlockRead &&
                message != TransferEngine::kMsgBlockWritten)
                m_final.push_back(engine.Text(m_settings->Get(), message, lParam));
        });
    }

    TempDir m_dir;
    std::vector<unsigned char> m_radio = PatternImage(17);
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<TestSettings> m_settings;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_final;
};

TEST_F(LateTransferTest, AReadWithALateAnswerGivesTheExactImage) {
    StartSim({"--hold-answer", "0x0130:other"});
    std::vector<unsigned char> image(8192, 0x00);
    TransferEngine engine(TransferEngine::kRead, image.data());
    Attach(engine);
    ASSERT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kComplete);
    EXPECT_EQ(image, m_radio);
    EXPECT_EQ(Held("R 0130", "R 0140"), 1);
    ASSERT_EQ(m_final.size(), 1u);
    EXPECT_EQ(m_final[0], m_settings->Get().GetMessage(1136));
}

// A radio that does not answer the handshake: the message names the port.
TEST_F(LateTransferTest, HandshakeFailureNamesThePort) {
    StartSim({"--refuse-handshake"});
    std::vector<unsigned char> image(8192, 0x00);
    TransferEngine engine(TransferEngine::kRead, image.data());
    Attach(engine);
    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kHandshakeFailed);
    const CSettings& s = m_settings->Get();
    ASSERT_EQ(m_final.size(), 1u);
    EXPECT_EQ(m_final[0],
              s.GetMessage(1146) + "\n" + s.GetMessage(2046) + " COM1 (" + m_sim->Device() + ")");
}

// Each row: which answer is late, where the radio refuses, the text the user
// reads, and the request the late answer followed.
struct RefusedWrite {
    const char* hold;
    const char* refused;
    long address;
    bool nothingWritten;
    const char* held;
    const char* heldAfter;
};

class LateTransferRefusalTest : public LateTransferTest,
                                public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(LateTransferRefusalTest, AWriteIsCompleteOnlyWhenEveryBlockWasAcknowledged) {
    const RefusedWrite& row = GetParam();
    StartSim({"--hold-answer", row.hold, "--refuse-write", row.refused});
    std::vector<unsigned char> image = PatternImage(71);
    TransferEngine engine(TransferEngine::kWrite, image.data());
    Attach(engine);
    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kBlockFailed);
    EXPECT_EQ(engine.FailedAddress(), row.address);
    ASSERT_EQ(m_final.size(), 1u);
    const CSettings& s = m_settings->Get();
    char address[8];
    std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(row.address));
    EXPECT_NE(m_final[0].find(address), std::string::npos) << m_final[0];
    const std::string firstBlock = s.GetMessage(textid::kMsgFirstBlockRefused);
    ASSERT_FALSE(firstBlock.empty());
    EXPECT_EQ(m_final[0].find(firstBlock.substr(0, 20)) == 0, row.nothingWritten) << m_final[0];
    m_sim->Stop();
    EXPECT_EQ(Held(row.held, row.heldAfter), 1);
    std::vector<unsigned char> radio = ReadBytes(m_dir.File("after.bin"));
    ASSERT_EQ(radio.size(), 8192u);
    // The blocks before the refused one hold the new data, the rest the old.
    const auto cut = static_cast<long>(row.address);
    EXPECT_TRUE(std::equal(radio.begin(), radio.begin() + cut, image.begin()));
    EXPECT_TRUE(std::equal(radio.begin() + cut, radio.end(), m_radio.begin() + cut));
}

// The last row: the tuning block, read before the first block is written,
// answers late, and the radio refuses the first block.
INSTANTIATE_TEST_SUITE_P(
    Rows, LateTransferRefusalTest,
    ::testing::Values(RefusedWrite{"0x0030", "0x0040", 0x0040, false, "w 0030", "w 0030"},
                      RefusedWrite{"0x0020", "0x0040", 0x0040, false, "w 0020", "w 0020"},
                      RefusedWrite{"0x08E0:other", "0x0000", 0x0000, true, "R 08E0", "w 0000"}));

} // namespace
