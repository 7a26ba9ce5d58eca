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

// Requests of one command in the radio's log ("R 0130 10").
int CountRequests(const std::vector<std::string>& log, char command) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [command](const std::string& l) {
        return l.size() > 1 && l[0] == command && l[1] == ' ';
    }));
}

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

    std::vector<long> progress = Percentages(m_events, TransferEngine::kMsgBlockRead);
    ASSERT_EQ(progress.size(), 512u);
    EXPECT_EQ(progress[0], 0);
    EXPECT_EQ(progress[5], 0);
    EXPECT_EQ(progress[6], 1);
    EXPECT_EQ(progress[256], 50);
    EXPECT_EQ(progress[511], 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_FALSE(m_events.empty());
    EXPECT_EQ(m_events.back().message, TransferEngine::kMsgReadComplete);
}

TEST_F(TransferEngineTest, FullWriteLeavesTheRadioHoldingTheImage) {
    StartSim({});
    std::vector<unsigned char> image = PatternImage(200);
    const std::vector<unsigned char> sent = image;
    TransferEngine engine(TransferEngine::kWrite, image.data());
    Attach(engine);

    EXPECT_EQ(engine.Execute(m_settings->Get()), TransferEngine::kComplete);
    EXPECT_EQ(image, sent);
    EXPECT_EQ(RadioAfterwards(), sent);

    std::vector<long> progress = Percentages(m_events, TransferEngine::kMsgBlockWritten);
    ASSERT_EQ(progress.size(), 512u);
    EXPECT_EQ(progress[4], 0);
    EXPECT_EQ(progress[5], 1);
    EXPECT_EQ(progress[511], 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(m_events.back().message, TransferEngine::kMsgWriteComplete);
}

// Each fault at block 0x0030 ends the transfer there, reports that address
// and leaves the caller's image as it was.
struct BlockFault {
    int mode;
    const char* option;
    const char* value;
};

class TransferFaultTest : public TransferEngineTest,
                          public ::testing::WithParamInterface<BlockFault> {};

TEST_P(TransferFaultTest, FailsAtTheBlockAndLeavesTheImage) {
    const BlockFault& f = GetParam();
    StartSim({f.option, f.value});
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
    EXPECT_EQ(m_events.size(), 4u); // three blocks, then the failure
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
    ::testing::Values(BlockFault{TransferEngine::kRead, "--silent-from", "0x30"},
                      BlockFault{TransferEngine::kRead, "--short-answer", "0x30"},
                      BlockFault{TransferEngine::kRead, "--wrong-first-byte", "0x30"},
                      BlockFault{TransferEngine::kRead, "--wrong-echo", "0x30"},
                      BlockFault{TransferEngine::kRead, "--wrong-length", "0x30"},
                      BlockFault{TransferEngine::kRead, "--slow", "0x30"},
                      BlockFault{TransferEngine::kRead, "--close-at", "0x30"},
                      BlockFault{TransferEngine::kRead, "--line-error", "0x30"},
                      BlockFault{TransferEngine::kWrite, "--refuse-write", "0x30"},
                      BlockFault{TransferEngine::kWrite, "--silent-from", "0x30"},
                      BlockFault{TransferEngine::kWrite, "--close-at", "0x30"}));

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
    EXPECT_EQ(CountRequests(LogLines(m_dir.File("log")), 'R'), 5);
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0x5A; }));
}

} // namespace
