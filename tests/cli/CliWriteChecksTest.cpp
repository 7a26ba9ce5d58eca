// tevcli write's checks (the radio's identity, the read-back) and Ctrl+C in
// tevcli read and write, against radiosim.
#include "SimProcess.h"
#include "TestSupport.h"

#include "core/document/DataFile.h"
#include "core/link/SerialPort.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::Quote;
using testsupport::ReadBytes;
using testsupport::RunResult;

extern char** environ;

namespace {

using Bytes = std::vector<unsigned char>;

class CliWriteChecksTest : public ::testing::Test {
protected:
    // The radio: a pattern image named KV240, on COM2.
    void StartSim(std::vector<std::string> args) {
        std::copy_n("KV240", 6, m_radio.begin());
        testsupport::WriteBytes(m_dir.File("radio.bin"), m_radio);
        args.insert(args.end(), {"--image", m_dir.File("radio.bin"), "--out",
                                 m_dir.File("after.bin"), "--log", m_dir.File("log")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        testsupport::WriteText(m_dir.File("Settings.ini"),
                               PortsIni(1, {"/nonexistent/1", m_sim->Device()}));
    }
    // A data file for the same model, its image another pattern but for the
    // radio's own tuning bytes (which a write keeps; CliTransferTest tells).
    std::string MakeDataFile(const char* model = "KV240") {
        MemoryImage image{};
        const Bytes pattern = PatternImage(21);
        std::copy(pattern.begin(), pattern.end(), image.begin());
        std::copy_n(m_radio.begin() + 0x08E0, 16, image.begin() + 0x08E0);
        std::fill_n(image.begin(), 6, 0);
        std::copy_n(model, std::min<std::size_t>(6, std::strlen(model)), image.begin());
        m_file.assign(image.begin(), image.end());
        CDataFile file;
        EXPECT_EQ(file.Write(m_dir.File("send.dat"), image, model), DataFileResult::Ok);
        return m_dir.File("send.dat");
    }
    std::string CommandLine(const std::string& arguments) const {
        return Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
               Quote(m_dir.File("Settings.ini")) + " " + arguments;
    }
    RunResult Tevcli(const std::string& arguments) {
        return testsupport::Run(CommandLine(arguments));
    }
    std::string Message(int number) {
        CSettings settings(std::string(TEV_BIN_DIR) + "/tevcli", m_dir.File("Settings.ini"));
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        return settings.GetMessage(number);
    }
    int Requests(char command) const { return CountRequests(LogLines(m_dir.File("log")), command); }
    Bytes RadioAfterwards() {
        m_sim->Stop();
        return ReadBytes(m_dir.File("after.bin"));
    }

    testsupport::TempDir m_dir;
    Bytes m_radio = PatternImage(4);
    Bytes m_file;
    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(CliWriteChecksTest, AnotherModelIsRefusedUnlessForced) {
    StartSim({"--identity", "ZX900A"});
    const std::string input = MakeDataFile();
    RunResult refused = Tevcli("write " + Quote(input));
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("ZX900A"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("KV240"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_EQ(Requests('w'), 0);

    RunResult forced = Tevcli("write --force " + Quote(input));
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(RadioAfterwards(), m_file);
}

// The file's own model is accepted even when ModelList does not name it.
TEST_F(CliWriteChecksTest, TheFilesModelIsAccepted) {
    StartSim({"--identity", "AB100"});
    const std::string input = MakeDataFile("AB100");
    RunResult r = Tevcli("write " + Quote(input));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RadioAfterwards(), m_file);
}

TEST_F(CliWriteChecksTest, VerifyCatchesABlockTheRadioDidNotStore) {
    StartSim({"--ack-without-store", "0x0350"});
    const std::string input = MakeDataFile();
    long first = 0x0350;
    while (first < 0x0360 && m_file[first] == m_radio[first])
        ++first;
    ASSERT_LT(first, 0x0360);

    RunResult r = Tevcli("write " + Quote(input));
    EXPECT_NE(r.status, 0);
    std::string expected = Message(2192);
    char address[8];
    std::snprintf(address, sizeof address, "%04lX", first);
    expected.replace(expected.find("%04X"), 4, address);
    EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Verifying..."), std::string::npos);
    EXPECT_EQ(r.err.find(Message(1137)), std::string::npos);

    // Without the check the same radio looks written.
    RunResult unchecked = Tevcli("write --no-verify " + Quote(input));
    EXPECT_EQ(unchecked.status, 0) << unchecked.err;
    EXPECT_NE(unchecked.err.find(Message(1137)), std::string::npos);
    EXPECT_EQ(unchecked.err.find("Verifying..."), std::string::npos);
}

// The radio takes every block but then stops answering the reads of its
// tuning block (the write reads it once first, to keep the radio's values):
// the read-back fails at 0x08E0. The user learns the radio was written but
// not checked; the radio holds the whole file.
TEST_F(CliWriteChecksTest, AReadBackThatFailsSaysTheRadioWasWrittenButNotChecked) {
    StartSim({"--silent-tuning-read", "2:0"});
    const std::string input = MakeDataFile();
    RunResult r = Tevcli("write " + Quote(input));
    EXPECT_EQ(r.status, 4) << r.err;
    std::string expected = Message(2193);
    ASSERT_NE(expected.find("%04X"), std::string::npos);
    expected.replace(expected.find("%04X"), 4, "08E0");
    EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Verifying..."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(Message(1137)), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(Message(2192).substr(0, 20)), std::string::npos) << r.err;
    // Every block was written, and read back up to the one that failed:
    // 0x08E0 was asked for once before the write and four times after it.
    const std::vector<std::string> log = LogLines(m_dir.File("log"));
    EXPECT_EQ(CountRequests(log, 'w'), 512);
    EXPECT_EQ(CountLines(log, "R 08E0 10"), 5);
    EXPECT_EQ(CountLines(log, "R 08F0 10"), 0);
    EXPECT_EQ(RadioAfterwards(), m_file);
}

// tevcli started in the background, its standard error in a file.
class Background {
public:
    Background(const std::string& commandLine, const std::string& errFile) {
        const std::string shell = "exec " + commandLine + " 2>" + Quote(errFile);
        const char* argv[] = {"sh", "-c", shell.c_str(), nullptr};
        if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0)
            m_pid = -1;
    }
    ~Background() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
    }
    pid_t Pid() const { return m_pid; }
    int Wait() {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
};

struct InterruptCase {
    bool write;
    int message;
};

class CliInterruptTest : public CliWriteChecksTest,
                         public ::testing::WithParamInterface<InterruptCase> {};

// Ctrl+C stops the transfer between two blocks: a read writes no file, a
// write says the radio is partly written; the port is free afterwards. The
// radio holds its answer to block 0x0270 until the test has sent SIGINT, so
// the interrupt always comes while tevcli waits for that block.
TEST_P(CliInterruptTest, CtrlCStopsAfterTheBlockInHand) {
    const InterruptCase& c = GetParam();
    constexpr long kHeld = 0x0270;
    const char command = c.write ? 'w' : 'R';
    char held[8];
    std::snprintf(held, sizeof held, "%c %04lX", command, kHeld);
    SimEvents events(m_dir.File("events"));
    SimControl control(m_dir.File("control"));
    StartSim({"--line-time", "--events", events.Path(), "--control", control.Path(),
              "--hold-answer", std::to_string(kHeld) + ":event"});
    const std::string input = MakeDataFile();
    const std::string output = m_dir.File("got.dat");
    Background tevcli(CommandLine(c.write ? "write " + Quote(input) : "read -o " + Quote(output)),
                      m_dir.File("err"));
    ASSERT_GT(tevcli.Pid(), 0);
    ASSERT_TRUE(events.WaitFor(std::string("hold ") + held));
    ASSERT_EQ(::kill(tevcli.Pid(), SIGINT), 0);
    ASSERT_TRUE(control.Send("sigint"));
    EXPECT_EQ(tevcli.Wait(), 4); // the transfer did not complete

    SerialPort again;
    EXPECT_TRUE(again.Open(m_sim->Device()));
    again.Close();
    const std::string err = testsupport::ReadText(m_dir.File("err"));
    const Bytes after = RadioAfterwards();
    // The answer went out after the signal, and no block after it was asked for.
    const std::vector<std::string> log = LogLines(m_dir.File("log"));
    EXPECT_EQ(CountLines(log, std::string("held answer to ") + held + " sent on event sigint"), 1);
    long last = -1;
    for (const std::string& line : log)
        if (line.size() > 6 && line[0] == command && line[1] == ' ')
            last = std::max(last, std::strtol(line.substr(2, 4).c_str(), nullptr, 16));
    EXPECT_EQ(last, kHeld);
    if (c.write) {
        // "Writing was cancelled at address 0x0280 ... partly written".
        std::string expected = Message(c.message);
        expected.replace(expected.find("%04X"), 4, "0280");
        EXPECT_NE(err.find(expected), std::string::npos) << err;
        EXPECT_EQ(err.find(Message(1137)), std::string::npos) << err;
        const long split = kHeld + 16;
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + split, m_file.begin()));
        EXPECT_TRUE(std::equal(after.begin() + split, after.end(), m_radio.begin() + split));
    } else {
        EXPECT_NE(err.find(Message(c.message)), std::string::npos) << err;
        EXPECT_FALSE(files::FileExists(output));
        EXPECT_EQ(after, m_radio);
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, CliInterruptTest,
                         ::testing::Values(InterruptCase{false, 2190}, InterruptCase{true, 2191}));

} // namespace
