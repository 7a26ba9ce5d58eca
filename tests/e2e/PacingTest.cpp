// Answer pacing against radiosim: a transfer sends each request as soon as
// the last answer is in, falls back to the documented pacing at the first
// answer that does not come right, and gives the exact image either way.
#include "core/link/TransferEngine.h"

#include "SimProcess.h"
#include "TestSupport.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// One radio: its image, its log, and what it holds when it stops.
struct Radio {
    Radio(const TempDir& dir, const std::string& name, unsigned seed, std::vector<std::string> args)
        : image(PatternImage(seed)), log(dir.File(name + ".log")), after(dir.File(name + ".out")) {
        WriteBytes(dir.File(name + ".bin"), image);
        args.insert(args.end(), {"--image", dir.File(name + ".bin"), "--out", after, "--log", log});
        sim = std::make_unique<SimProcess>(args);
    }
    std::vector<unsigned char> Afterwards() {
        sim->Stop();
        return ReadBytes(after);
    }
    // The requests the radio ignored for coming too soon after an answer.
    std::vector<std::string> Ignored() const {
        std::vector<std::string> ignored;
        for (const std::string& line : LogLines(log))
            if (line.rfind("ignored ", 0) == 0)
                ignored.push_back(line);
        return ignored;
    }

    std::vector<unsigned char> image;
    std::string log, after;
    std::unique_ptr<SimProcess> sim;
};

// The block address of "ignored R 0010 (...)".
long IgnoredAddress(const std::string& line) {
    return std::strtol(line.substr(std::string("ignored R ").size(), 4).c_str(), nullptr, 16);
}

class PacingTest : public ::testing::Test {
protected:
    Radio& StartRadio(std::vector<std::string> args, unsigned seed = 21) {
        m_radio = std::make_unique<Radio>(m_dir, "radio", seed, std::move(args));
        EXPECT_FALSE(m_radio->sim->Device().empty());
        m_settings = std::make_unique<TestSettings>(PortsIni(1, {m_radio->sim->Device()}));
        return *m_radio;
    }
    CSettings& Settings() { return m_settings->Get(); }
    void SetUp() override {
        messages::SetHandler([](const std::string&, unsigned) { return messages::kAnswerOk; });
    }
    void TearDown() override { messages::SetHandler(nullptr); }

    TempDir m_dir;
    std::unique_ptr<Radio> m_radio;
    std::unique_ptr<TestSettings> m_settings;
};

// A radio that takes 40 ms to store each block is still within the answer's
// time: the whole write and its verify pass stay answer-paced.
TEST_F(PacingTest, AnswerPacedReadAndWriteWithVerifyGiveTheExactImage) {
    Radio& radio = StartRadio({"--store-ms", "40"});
    std::vector<unsigned char> image(8192, 0x00);
    TransferEngine read(TransferEngine::kRead, image.data());
    ASSERT_EQ(read.Execute(Settings()), TransferEngine::kComplete);
    EXPECT_EQ(image, radio.image);
    EXPECT_EQ(read.FallBackAddress(), -1);
    EXPECT_EQ(read.PacingText(Settings()), Settings().GetText(textid::kPacingAnswer));
    read.Link().Close();

    // The new image keeps the radio's tuning block, so all of it is written.
    std::vector<unsigned char> written = PatternImage(77);
    std::copy_n(radio.image.begin() + TransferEngine::kTuningAddress, TransferEngine::kTuningSize,
                written.begin() + TransferEngine::kTuningAddress);
    TransferEngine write(TransferEngine::kWrite, written.data());
    write.SetVerify(true);
    int verified = 0;
    write.SetEventHandler([&](int message, long) {
        verified += message == TransferEngine::kMsgBlockVerified ? 1 : 0;
    });
    ASSERT_EQ(write.Execute(Settings()), TransferEngine::kComplete);
    EXPECT_EQ(verified, 101);
    EXPECT_EQ(write.FallBackAddress(), -1);
    EXPECT_TRUE(radio.Ignored().empty());
    write.Link().Close();
    EXPECT_EQ(radio.Afterwards(), written);
}

// A radio that stores a block longer than an answer may take is no radio
// to write: every attempt at the first block times out, at either pacing.
TEST_F(PacingTest, StoringLongerThanTheTimeOutFailsTheFirstBlock) {
    for (CSettings::LinkPacing pacing :
         {CSettings::LinkPacing::Answer, CSettings::LinkPacing::Documented}) {
        Radio& radio = StartRadio({"--store-ms", "200"});
        Settings().m_pacing = pacing;
        std::vector<unsigned char> image = radio.image;
        TransferEngine engine(TransferEngine::kWrite, image.data());
        EXPECT_EQ(engine.Execute(Settings()), TransferEngine::kBlockFailed);
        EXPECT_EQ(engine.FailedAddress(), 0x0000);
        EXPECT_EQ(engine.FallBackAddress(), pacing == CSettings::LinkPacing::Answer ? 0 : -1);
        engine.Link().Close();
        radio.sim->Stop();
    }
}

// A byte behind a whole answer is none the radio sends: the answer is not
// taken, the transfer falls back at that block and asks it again, and the
// image comes out exact. Read and write alike.
TEST_F(PacingTest, AStrayByteBehindAnAnswerMakesTheTransferFallBack) {
    for (int mode : {TransferEngine::kRead, TransferEngine::kWrite}) {
        Radio& radio = StartRadio({"--stray-byte", "0x0100"});
        std::vector<unsigned char> image = mode == TransferEngine::kRead
                                               ? std::vector<unsigned char>(8192, 0x00)
                                               : PatternImage(66);
        if (mode == TransferEngine::kWrite)
            std::copy_n(radio.image.begin() + TransferEngine::kTuningAddress,
                        TransferEngine::kTuningSize,
                        image.begin() + TransferEngine::kTuningAddress);
        const std::vector<unsigned char> sent = image;
        TransferEngine engine(mode, image.data());
        engine.SetVerify(true);
        ASSERT_EQ(engine.Execute(Settings()), TransferEngine::kComplete) << mode;
        EXPECT_EQ(engine.FallBackAddress(), 0x0100) << mode;
        engine.Link().Close();
        EXPECT_EQ(radio.Afterwards(), mode == TransferEngine::kRead ? radio.image : sent) << mode;
        if (mode == TransferEngine::kRead) {
            EXPECT_EQ(image, radio.image);
        }
    }
}

// A radio that needs 15 ms after its answer before it takes the next request:
// answer-paced, the first request it ignores makes the transfer fall back and
// the block is asked again; from there on the documented pacing leaves it
// time, so it ignores nothing more. At the documented pacing it ignores
// nothing at all.
struct SlowRadioCase {
    const char* name;
    int mode;
    CSettings::LinkPacing pacing;
};

class SlowRadioTest : public PacingTest, public ::testing::WithParamInterface<SlowRadioCase> {};

TEST_P(SlowRadioTest, GivesTheExactImage) {
    const SlowRadioCase& c = GetParam();
    Radio& radio = StartRadio({"--min-gap", "15"});
    Settings().m_pacing = c.pacing;
    std::vector<unsigned char> image =
        c.mode == TransferEngine::kRead ? std::vector<unsigned char>(8192, 0x00) : PatternImage(90);
    if (c.mode == TransferEngine::kWrite)
        std::copy_n(radio.image.begin() + TransferEngine::kTuningAddress,
                    TransferEngine::kTuningSize, image.begin() + TransferEngine::kTuningAddress);
    const std::vector<unsigned char> sent = image;
    TransferEngine engine(c.mode, image.data());
    engine.SetVerify(true);
    ASSERT_EQ(engine.Execute(Settings()), TransferEngine::kComplete);
    engine.Link().Close();
    const std::vector<std::string> ignored = radio.Ignored();
    if (c.mode == TransferEngine::kRead) {
        EXPECT_EQ(image, radio.image);
    }
    EXPECT_EQ(radio.Afterwards(), c.mode == TransferEngine::kRead ? radio.image : sent);

    if (c.pacing == CSettings::LinkPacing::Documented) {
        EXPECT_TRUE(ignored.empty()) << ignored.front();
        EXPECT_EQ(engine.FallBackAddress(), -1);
        EXPECT_EQ(engine.PacingText(Settings()), Settings().GetText(textid::kPacingDocumented));
        return;
    }
    // The first request it ignores is the one the transfer falls back at; a
    // machine busy elsewhere may delay the radio's own answers so that it
    // ignores another one later, which the retries then cover.
    ASSERT_GE(ignored.size(), 1u);
    // The request after the handshake (which keeps its pause) comes in time;
    // a read falls back at its second block, a write at its first (the
    // tuning block is read before it).
    const long expected = c.mode == TransferEngine::kRead ? 0x0010 : 0x0000;
    EXPECT_EQ(IgnoredAddress(ignored[0]), expected) << ignored[0];
    EXPECT_EQ(engine.FallBackAddress(), expected);
    EXPECT_EQ(engine.PacingText(Settings()), expected == 0
                                                 ? "Pacing: answer-paced, fell back at 0x0000"
                                                 : "Pacing: answer-paced, fell back at 0x0010");
}

INSTANTIATE_TEST_SUITE_P(
    MinGap15, SlowRadioTest,
    ::testing::Values(
        SlowRadioCase{"ReadAnswer", TransferEngine::kRead, CSettings::LinkPacing::Answer},
        SlowRadioCase{"WriteAnswer", TransferEngine::kWrite, CSettings::LinkPacing::Answer},
        SlowRadioCase{"ReadDocumented", TransferEngine::kRead, CSettings::LinkPacing::Documented}),
    [](const ::testing::TestParamInfo<SlowRadioCase>& info) { return info.param.name; });

// A fall-back lasts for one transfer: the next one on the same link starts
// answer-paced again.
TEST_F(PacingTest, TheNextTransferStartsAnswerPacedAgain) {
    Radio& radio = StartRadio({"--drop", "0x1FE0"});
    std::vector<unsigned char> image(8192, 0x00);
    TransferEngine engine(TransferEngine::kRead, image.data());
    ASSERT_EQ(engine.Execute(Settings()), TransferEngine::kComplete);
    EXPECT_EQ(engine.FallBackAddress(), 0x1FE0);
    EXPECT_EQ(image, radio.image);

    std::fill(image.begin(), image.end(), 0x00);
    ASSERT_EQ(engine.RunBlocks(), TransferEngine::kComplete);
    EXPECT_EQ(engine.FallBackAddress(), -1);
    EXPECT_EQ(image, radio.image);
    EXPECT_EQ(CountLines(LogLines(radio.log), "R 1FE0 10"), 3);
}

// Two transfers at once, each with its own engine, port and worker: one
// radio makes its transfer fall back, the other's stays answer-paced, and
// each image comes from its own radio.
TEST_F(PacingTest, EnginesOnTwoPortsRunAtOnceWithTheirOwnPacing) {
    Radio slow(m_dir, "slow", 31, {"--drop", "0x1F00"});
    Radio fast(m_dir, "fast", 32, {});
    ASSERT_FALSE(slow.sim->Device().empty());
    ASSERT_FALSE(fast.sim->Device().empty());
    TestSettings slowSettings(PortsIni(1, {slow.sim->Device()}));
    TestSettings fastSettings(PortsIni(1, {fast.sim->Device()}));
    std::vector<unsigned char> slowImage(8192, 0x00), fastImage(8192, 0x00);
    TransferEngine slowEngine(TransferEngine::kRead, slowImage.data());
    TransferEngine fastEngine(TransferEngine::kRead, fastImage.data());
    ASSERT_TRUE(slowEngine.Start(slowSettings.Get()));
    ASSERT_TRUE(fastEngine.Start(fastSettings.Get()));
    EXPECT_EQ(slowEngine.Wait(), TransferEngine::kComplete);
    EXPECT_EQ(fastEngine.Wait(), TransferEngine::kComplete);
    EXPECT_EQ(slowImage, slow.image);
    EXPECT_EQ(fastImage, fast.image);
    EXPECT_EQ(slowEngine.FallBackAddress(), 0x1F00);
    EXPECT_EQ(fastEngine.FallBackAddress(), -1);
}

} // namespace
