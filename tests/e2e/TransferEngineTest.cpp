#include "core/link/TransferEngine.h"

#include "SimProcess.h"
#include "TestSupport.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <sys/syscall.h>
#include <thread>
#include <tuple>

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

struct Event {
    int message;
    long lParam;
};

// A simulator holding a pattern image on COM3 (COM1 and COM2 name nothing,
// the stored port is COM7, which names nothing either).
class TransferEngineTest : public ::testing::Test {
protected:
    static constexpr int kSimPort = 3;

    void StartSim(std::vector<std::string> args) {
        WriteBytes(m_dir.File("radio.bin"), m_radioImage);
        args.insert(args.end(), {"--image", m_dir.File("radio.bin"), "--out",
                                 m_dir.File("after.bin"), "--log", m_dir.File("log")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        m_settings = std::make_unique<TestSettings>(
            PortsIni(7, {"/nonexistent/1", "/nonexistent/2", m_sim->Device()}));
    }
    void Attach(TransferEngine& engine) {
        engine.SetEventHandler([this](int message, long lParam) {
            m_events.push_back({message, lParam});
        });
    }
    std::vector<unsigned char> RadioAfterwards() {
        m_sim->Stop();
        return ReadBytes(m_dir.File("after.bin"));
    }
    void SetUp() override {
        messages::SetHandler([this](const std::string& text, unsigned) {
            m_shown.push_back(text);
            return messages::kAnswerOk;
        });
    }
    void TearDown() override { messages::SetHandler(nullptr); }

    TempDir m_dir;
    std::vector<unsigned char> m_radioImage = PatternImage(11);
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<TestSettings> m_settings;
    std::vector<Event> m_events;
    std::vector<std::string> m_shown;
};

constexpr std::size_t kTuning = TransferEngine::kTuningAddress;
constexpr std::size_t kTuningSize = TransferEngine::kTuningSize;

std::vector<long> Percentages(const std::vector<Event>& events, int message) {
    std::vector<long> values;
    for (const Event& e : events)
        if (e.message == message)
            values.push_back(e.lParam);
    return values;
}

// One whole read, with one answer lost on the way: the lost answer is asked
// again and the transfer still completes.
TEST_F(TransferEngineTest, FullReadGivesTheRadiosImageAndReportsProgress) {
    std::copy(std::begin("KV240"), std::end("KV240"), m_radioImage.begin());
    StartSim({"--drop", "0x0130"});
    std::vector<unsigned char> image(8192, 0x00);
    bool imageUntouchedDuringRead = true;
    TransferEngine engine(TransferEngine::kRead, image.data());
    engine.SetEventHandler([&](int message, long lParam) {
        m_events.push_back({message, lParam});
        if (message == TransferEngine::kMsgBlockRead)
            imageUntouchedDuringRead =
                imageUntouchedDuringRead &&
                std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0; });
    });

    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kComplete);
    EXPECT_EQ(image, m_radioImage);
    EXPECT_TRUE(imageUntouchedDuringRead);
    EXPECT_EQ(m_settings->Get().m_nComPort, kSimPort);
    EXPECT_EQ(engine.IdentityText(), std::string("KV240\0", 6));
    EXPECT_TRUE(m_shown.empty());
    EXPECT_EQ(CountLines(LogLines(m_dir.File("log")), "R 0130 10"), 2);

    // One report per percent, each percent once.
    std::vector<long> progress = Percentages(m_events, TransferEngine::kMsgBlockRead);
    ASSERT_EQ(progress.size(), 101u);
    for (std::size_t k = 0; k < progress.size(); ++k)
        EXPECT_EQ(progress[k], static_cast<long>(k));
    ASSERT_FALSE(m_events.empty());
    EXPECT_EQ(m_events.back().message, TransferEngine::kMsgReadComplete);
}

// A write of another radio's image: the radio holds the image afterwards,
// but for its own tuning block, and the verifying pass compares what was
// sent, so it finds no difference there.
TEST_F(TransferEngineTest, FullWriteLeavesTheRadioHoldingTheImageButItsTuning) {
    StartSim({});
    std::vector<unsigned char> image = PatternImage(200);
    const std::vector<unsigned char> caller = image;
    std::vector<unsigned char> sent = image;
    std::copy_n(m_radioImage.begin() + kTuning, kTuningSize, sent.begin() + kTuning);
    ASSERT_NE(sent, image);
    TransferEngine engine(TransferEngine::kWrite, image.data());
    engine.SetVerify(true);
    Attach(engine);

    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kComplete);
    EXPECT_EQ(image, caller);
    EXPECT_TRUE(engine.TuningDiffered());
    EXPECT_FALSE(engine.ImageTuningWritten());
    EXPECT_EQ(RadioAfterwards(), sent);
    for (int message : {TransferEngine::kMsgBlockWritten, TransferEngine::kMsgBlockVerified}) {
        std::vector<long> progress = Percentages(m_events, message);
        ASSERT_EQ(progress.size(), 101u) << message;
        for (std::size_t k = 0; k < progress.size(); ++k)
            EXPECT_EQ(progress[k], static_cast<long>(k)) << message;
    }
    EXPECT_EQ(m_events.back().message, TransferEngine::kMsgWriteComplete);
}

// Each fault at block 0x0030 ends the transfer there, reports that address
// and leaves the caller's image as it was.
struct BlockFault {
    int mode;
    const char* option;
    const char* value;
};

// The same table runs at both pacings, with the same outcome; answer-paced,
// every fault but a refusal (a whole answer that says no) makes the link
// fall back at the block.
class TransferFaultTest
    : public TransferEngineTest,
      public ::testing::WithParamInterface<std::tuple<BlockFault, CSettings::LinkPacing>> {};

TEST_P(TransferFaultTest, FailsAtTheBlockAndLeavesTheImage) {
    const BlockFault& f = std::get<0>(GetParam());
    const CSettings::LinkPacing pacing = std::get<1>(GetParam());
    StartSim({f.option, f.value});
    m_settings->Get().m_pacing = pacing;
    std::vector<unsigned char> image(8192, 0x5A);
    TransferEngine engine(f.mode, image.data());
    Attach(engine);

    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kBlockFailed);
    EXPECT_EQ(engine.FailedAddress(), 0x0030);
    ASSERT_FALSE(m_events.empty());
    const int failure = f.mode == TransferEngine::kRead ? TransferEngine::kMsgReadFailed
                                                        : TransferEngine::kMsgWriteFailed;
    EXPECT_EQ(m_events.back().message, failure);
    EXPECT_EQ(m_events.back().lParam, 0x0030);
    EXPECT_EQ(m_events.size(), 2u); // 0% for the three blocks before it, then the failure
    const bool refusal = std::string(f.option) == "--refuse-write";
    EXPECT_EQ(engine.FallBackAddress(),
              pacing == CSettings::LinkPacing::Answer && !refusal ? 0x0030 : -1);
    // Four attempts at the block whatever the pacing; a refusal is not retried.
    std::string request = f.mode == TransferEngine::kRead ? "R 0030 10" : "w 0030 10 ";
    if (f.mode == TransferEngine::kWrite)
        for (int i = 0; i < 16; ++i)
            request += "5A";
    const bool once = refusal || std::string(f.option) == "--close-at";
    EXPECT_EQ(CountLines(LogLines(m_dir.File("log")), request), once ? 1 : 4);
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0x5A; }));
    EXPECT_EQ(m_settings->Get().m_nComPort, kSimPort);

    if (f.mode == TransferEngine::kWrite && std::string(f.option) != "--close-at") {
        // The blocks before the failure hold the new data, the rest the old.
        std::vector<unsigned char> radio = RadioAfterwards();
        ASSERT_EQ(radio.size(), 8192u);
        EXPECT_TRUE(std::all_of(radio.begin(), radio.begin() + 0x30,
                                [](unsigned char b) { return b == 0x5A; }));
        EXPECT_TRUE(std::equal(radio.begin() + 0x30, radio.end(), m_radioImage.begin() + 0x30));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TransferFaultTest,
    ::testing::Combine(
        ::testing::Values(BlockFault{TransferEngine::kRead, "--silent-from", "0x30"},
                          BlockFault{TransferEngine::kRead, "--short-answer", "0x30"},
                          BlockFault{TransferEngine::kRead, "--wrong-first-byte", "0x30"},
                          BlockFault{TransferEngine::kRead, "--wrong-echo", "0x30"},
                          BlockFault{TransferEngine::kRead, "--wrong-length", "0x30"},
                          BlockFault{TransferEngine::kRead, "--slow", "0x30"},
                          BlockFault{TransferEngine::kRead, "--close-at", "0x30"},
                          BlockFault{TransferEngine::kRead, "--line-error", "0x30"},
                          BlockFault{TransferEngine::kWrite, "--refuse-write", "0x30"},
                          // Silent from 0x30 would silence the tuning read at 0x08E0
                          // before the first block: every answer at 0x30 is lost.
                          BlockFault{TransferEngine::kWrite, "--drop", "0x30:99"},
                          BlockFault{TransferEngine::kWrite, "--close-at", "0x30"}),
        ::testing::Values(CSettings::LinkPacing::Answer, CSettings::LinkPacing::Documented)));

// --- The radio's own tuning block on a write -----------------------------------

struct TuningCase {
    const char* name;
    bool withCheck;                      // a tuning check is set
    TransferEngine::TuningChoice answer; // what it answers
    bool sameTuning;                     // the image holds the radio's tuning bytes
    bool imageTuningInRadio;             // afterwards the radio holds the image's
    bool written;                        // the blocks were written
};

class TuningChoiceTest : public TransferEngineTest,
                         public ::testing::WithParamInterface<TuningCase> {};

// The write reads the radio's 16 tuning bytes before its first block and asks
// the check only when they differ; the block at 0x08E0 then carries what was
// chosen. The write is cancelled once that block went, to keep the test short.
TEST_P(TuningChoiceTest, TheTuningBlockCarriesWhatWasChosen) {
    const TuningCase& c = GetParam();
    StartSim({});
    std::vector<unsigned char> image = PatternImage(200);
    if (c.sameTuning)
        std::copy_n(m_radioImage.begin() + kTuning, kTuningSize, image.begin() + kTuning);
    const std::vector<unsigned char> caller = image;
    TransferEngine engine(TransferEngine::kWrite, image.data());
    int asked = 0;
    std::vector<unsigned char> seenRadio, seenImage;
    if (c.withCheck)
        engine.SetTuningCheck([&](const unsigned char* radio, const unsigned char* file) {
            ++asked;
            seenRadio.assign(radio, radio + kTuningSize);
            seenImage.assign(file, file + kTuningSize);
            return c.answer;
        });
    // Progress comes once per percent: 28% is first reported for the block
    // after the tuning block (0x08F0), and the write stops before 0x0900.
    constexpr long kStopAt = kTuning + 32;
    ASSERT_EQ(TransferEngine::WritePercent(kTuning / 16), 27);
    ASSERT_EQ(TransferEngine::WritePercent(kTuning / 16 + 1), 28);
    bool cancelled = false;
    engine.SetEventHandler([&](int message, long lParam) {
        m_events.push_back({message, lParam});
        if (message == TransferEngine::kMsgBlockWritten && lParam == 28 && !cancelled) {
            cancelled = true;
            engine.Cancel();
        }
    });

    const TransferEngine::Result result = engine.Execute(m_settings->Get());
    EXPECT_EQ(image, caller);
    const std::vector<unsigned char> radioTuning(m_radioImage.begin() + kTuning,
                                                 m_radioImage.begin() + kTuning + kTuningSize);
    const std::vector<unsigned char> imageTuning(caller.begin() + kTuning,
                                                 caller.begin() + kTuning + kTuningSize);
    EXPECT_EQ(engine.TuningDiffered(), !c.sameTuning);
    EXPECT_EQ(std::vector<unsigned char>(engine.RadioTuning(), engine.RadioTuning() + kTuningSize),
              radioTuning);
    EXPECT_EQ(engine.ImageTuningWritten(), c.imageTuningInRadio && !c.sameTuning);
    EXPECT_EQ(asked, c.withCheck && !c.sameTuning ? 1 : 0);
    if (asked) {
        EXPECT_EQ(seenRadio, radioTuning);
        EXPECT_EQ(seenImage, imageTuning);
    }

    // The tuning read comes right after the handshake, before any block.
    const std::vector<std::string> log = LogLines(m_dir.File("log"));
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[3], "R 08E0 10");
    std::vector<unsigned char> after = RadioAfterwards();
    ASSERT_EQ(after.size(), 8192u);
    if (!c.written) {
        EXPECT_EQ(result, TransferEngine::kCancelled);
        ASSERT_FALSE(m_events.empty());
        EXPECT_EQ(m_events.back().message, TransferEngine::kMsgCancelled);
        EXPECT_EQ(CountRequests(log, 'w'), 0);
        EXPECT_EQ(after, m_radioImage);
        return;
    }
    EXPECT_EQ(result, TransferEngine::kCancelled);
    EXPECT_EQ(m_events.back().message, TransferEngine::kMsgWriteCancelled);
    EXPECT_EQ(m_events.back().lParam, kStopAt);
    std::vector<unsigned char> expected = caller;
    if (!c.imageTuningInRadio)
        std::copy(radioTuning.begin(), radioTuning.end(), expected.begin() + kTuning);
    // Blocks up to the stop hold what was sent, the rest the radio's.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + kStopAt, expected.begin()));
    EXPECT_TRUE(std::equal(after.begin() + kStopAt, after.end(), m_radioImage.begin() + kStopAt));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, TuningChoiceTest,
    ::testing::Values(
        TuningCase{"NoCheckKeepsTheRadios", false, TransferEngine::kWriteImageTuning, false, false,
                   true},
        TuningCase{"KeepRadioTuning", true, TransferEngine::kKeepRadioTuning, false, false, true},
        TuningCase{"WriteImageTuning", true, TransferEngine::kWriteImageTuning, false, true, true},
        TuningCase{"StopWrite", true, TransferEngine::kStopWrite, false, false, false},
        TuningCase{"SameTuningAsksNothing", true, TransferEngine::kStopWrite, true, true, true}),
    [](const ::testing::TestParamInfo<TuningCase>& info) { return info.param.name; });

// A radio that does not give its tuning bytes gets nothing written.
TEST_F(TransferEngineTest, AFailedTuningReadWritesNothing) {
    StartSim({"--silent-tuning-read", "1:0"});
    std::vector<unsigned char> image = PatternImage(200);
    const std::vector<unsigned char> caller = image;
    TransferEngine engine(TransferEngine::kWrite, image.data());
    bool asked = false;
    engine.SetTuningCheck([&](const unsigned char*, const unsigned char*) {
        asked = true;
        return TransferEngine::kWriteImageTuning;
    });
    Attach(engine);

    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kBlockFailed);
    EXPECT_EQ(engine.FailedAddress(), 0x08E0);
    EXPECT_FALSE(asked);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].message, TransferEngine::kMsgTuningReadFailed);
    EXPECT_EQ(m_events[0].lParam, 0x08E0);
    EXPECT_NE(
        engine.Text(m_settings->Get(), m_events[0].message, m_events[0].lParam).find("0x08E0"),
        std::string::npos);
    EXPECT_EQ(image, caller);
    EXPECT_EQ(CountRequests(LogLines(m_dir.File("log")), 'w'), 0);
    EXPECT_EQ(RadioAfterwards(), m_radioImage);
}

TEST_F(TransferEngineTest, SilentHandshakeReports1146AndClosesThePort) {
    StartSim({"--silent-handshake"});
    std::vector<unsigned char> image(8192, 0x5A);
    TransferEngine engine(TransferEngine::kRead, image.data());
    Attach(engine);
    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kHandshakeFailed);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].message, TransferEngine::kMsgHandshakeFailed);
    EXPECT_FALSE(engine.Link().IsOpen());
    // The port that opened is kept even though the radio did not answer.
    EXPECT_EQ(m_settings->Get().m_nComPort, kSimPort);
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0x5A; }));
}

TEST_F(TransferEngineTest, NoPortShows1143OnceAndKeepsTheStoredPort) {
    TestSettings settings(PortsIni(7, {}));
    std::vector<unsigned char> image(8192, 0x5A);
    TransferEngine engine(TransferEngine::kRead, image.data());
    Attach(engine);
    EXPECT_EQ(engine.Execute(settings.Get()), TransferEngine::kNoPort);
    EXPECT_EQ(m_shown.size(), 1u);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].message, TransferEngine::kMsgNoPort);
    EXPECT_EQ(settings.Get().m_nComPort, 7);
}

TEST_F(TransferEngineTest, ModelCheckSeesTheIdentityAndCanStopTheTransfer) {
    StartSim({"--identity", "ABC123"});
    std::vector<unsigned char> image(8192, 0x5A);
    TransferEngine engine(TransferEngine::kWrite, image.data());
    int seenMode = -1, seenReserved = -1;
    std::string seenText;
    engine.SetModelCheck([&](int mode, const std::string& text, int reserved, unsigned char) {
        seenMode = mode;
        seenText = text;
        seenReserved = reserved;
        return false;
    });
    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kModelRejected);
    EXPECT_EQ(seenMode, TransferEngine::kWrite);
    EXPECT_EQ(seenText, "ABC123");
    EXPECT_EQ(seenReserved, 0);
    EXPECT_FALSE(engine.Link().IsOpen());
    EXPECT_EQ(LogLines(m_dir.File("log")).size(), 3u); // the handshake only
}

TEST_F(TransferEngineTest, CancelOnTheWorkerStopsBetweenBlocksAndKeepsTheImage) {
    StartSim({});
    std::vector<unsigned char> image(8192, 0x5A);
    TransferEngine engine(TransferEngine::kRead, image.data());
    engine.SetEventHandler([&](int message, long lParam) {
        m_events.push_back({message, lParam});
        if (m_events.size() == 3)
            engine.Cancel();
    });
    ASSERT_TRUE(engine.Start(m_settings->Get()));
    EXPECT_FALSE(engine.Start(m_settings->Get())); // one worker at a time
    EXPECT_EQ(engine.Wait(), TransferEngine::kCancelled);
    ASSERT_EQ(m_events.size(), 4u);
    EXPECT_EQ(m_events.back().message, TransferEngine::kMsgCancelled);
    EXPECT_FALSE(engine.Link().IsOpen());
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0x5A; }));
}

// OK pressed again after "no port": the same engine starts over and this
// time finds the radio that has been plugged in meanwhile.
TEST_F(TransferEngineTest, AStartThatFoundNoPortCanBeRetried) {
    TestSettings settings(PortsIni(1, {}));
    std::vector<unsigned char> image(8192, 0x5A);
    TransferEngine engine(TransferEngine::kRead, image.data());
    engine.SetEventHandler([&](int message, long lParam) {
        m_events.push_back({message, lParam});
        if (message == TransferEngine::kMsgBlockRead)
            engine.Cancel();
    });
    ASSERT_TRUE(engine.Start(settings.Get()));
    EXPECT_EQ(engine.Wait(), TransferEngine::kNoPort);

    SimProcess sim;
    testsupport::WriteText(settings.Dir().File("Settings.ini"), PortsIni(1, {sim.Device()}));
    ASSERT_TRUE(engine.Start(settings.Get()));
    EXPECT_EQ(engine.Wait(), TransferEngine::kCancelled);
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[0].message, TransferEngine::kMsgNoPort);
    EXPECT_EQ(m_events[1].message, TransferEngine::kMsgBlockRead);
    EXPECT_EQ(m_events[2].message, TransferEngine::kMsgCancelled);
    EXPECT_EQ(settings.Get().m_nComPort, 1);
}

// The engine goes while its worker reports a block: the worker stops before
// its next block and the destructor returns; the image holds nothing of the
// unfinished read. The report is held until the destroying thread waits for
// the worker, so the worker can only have gone on if the engine let it.
TEST_F(TransferEngineTest, DestroyingARunningEngineStopsItsWorkerBeforeTheNextBlock) {
    StartSim({});
    std::vector<unsigned char> image(8192, 0x5A);
    auto engine = std::make_unique<TransferEngine>(TransferEngine::kRead, image.data());
    const int destroyer = testsupport::ThreadId();
    std::promise<void> fifthBlock;
    std::atomic<bool> destroying{false};
    std::atomic<int> blocksReported{0};
    std::atomic<bool> destroyerSeenWaiting{false};
    engine->SetEventHandler([&](int message, long) {
        if (message != TransferEngine::kMsgBlockRead || ++blocksReported != 5)
            return;
        fifthBlock.set_value();
        while (!destroying)
            std::this_thread::yield();
        // The destroying thread sleeps in a futex only once it waits for
        // this worker to end.
        destroyerSeenWaiting = testsupport::WaitUntilBlockedIn(destroyer, {SYS_futex});
    });
    ASSERT_TRUE(engine->Start(m_settings->Get()));
    fifthBlock.get_future().wait();
    destroying = true;
    engine.reset();
    EXPECT_TRUE(destroyerSeenWaiting);
    EXPECT_EQ(blocksReported, 5);
    // The fifth report (4%) came with the first block at 4%.
    int blocks = 1;
    while (TransferEngine::ReadPercent(blocks * 16L - 16) < 4)
        ++blocks;
    EXPECT_EQ(CountRequests(LogLines(m_dir.File("log")), 'R'), blocks);
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0x5A; }));
}

} // namespace
