// tevcli tune read, write and restore against radiosim on COM2: where the
// service password comes from, the backups, the check after a write.
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>

using testsupport::Quote;
using testsupport::RunResult;
using testsupport::TempDir;

namespace {

constexpr std::size_t kTuning = 0x08E0;
constexpr const char* kPassword = "314159";
const std::string kWithPassword = std::string("TEV_SERVICE_PASSWORD=") + kPassword;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Line(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + ": ");
    if (at == std::string::npos)
        return std::string();
    const std::size_t from = at + key.size() + 3;
    return text.substr(from, text.find('\n', from) - from);
}

class CliTuneTest : public ::testing::Test {
protected:
    void StartSim(std::vector<std::string> args = {}) {
        m_sim.reset();
        m_image = PatternImage(9);
        testsupport::WriteBytes(m_dir.File("radio.bin"), m_image);
        args.insert(args.end(), {"--image", m_dir.File("radio.bin"), "--out",
                                 m_dir.File("radio-after.bin"), "--log", m_dir.File("log")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        std::string ini = PortsIni(1, {"/nonexistent/1", m_sim->Device()});
        ini.insert(ini.find("[Ports]"), std::string("TPassword=") + kPassword + "\n");
        testsupport::WriteText(m_dir.File("Settings.ini"), ini);
    }
    // tevcli with the environment settings given ("NAME=value ..."), no
    // password from the test's own environment, backups kept in the test's
    // folder and no terminal on standard input.
    RunResult Tevcli(const std::string& arguments, const std::string& env = kWithPassword) {
        return testsupport::Run(
            "env -u TEV_SERVICE_PASSWORD XDG_DATA_HOME=" + Quote(m_dir.File("data")) + " " + env +
            " " + TevcliLine() + " " + arguments + " </dev/null");
    }
    std::string TevcliLine() const {
        return Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
               Quote(m_dir.File("Settings.ini"));
    }
    std::string Backups() const { return m_dir.File("data/TEV/backups/"); }
    std::vector<unsigned char> RadioTuning() const {
        return std::vector<unsigned char>(m_image.begin() + kTuning,
                                          m_image.begin() + kTuning + 16);
    }
    static std::string Text(const std::vector<unsigned char>& bytes) {
        std::string line;
        for (unsigned char b : bytes)
            line += (line.empty() ? "" : " ") + std::to_string(b);
        return line;
    }
    std::vector<unsigned char> RadioAfter() {
        m_sim->Stop();
        return testsupport::ReadBytes(m_dir.File("radio-after.bin"));
    }

    TempDir m_dir;
    std::vector<unsigned char> m_image;
    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(CliTuneTest, ReadPrintsTheSixteenTuningBytesInDecimal) {
    StartSim();
    for (const std::string& where :
         {std::string(), std::string(" --port 2"), " --device " + Quote(m_sim->Device())}) {
        SCOPED_TRACE(where);
        RunResult r = Tevcli("tune read" + where);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, Text(RadioTuning()) + "\n");
    }
}

// --pacing reaches the service commands: a radio that needs 15 ms after an
// answer ignores the tune write sent right after the tuning read only when
// the link is paced by the answer; it falls back and the values still land.
TEST_F(CliTuneTest, PacingOptionReachesTheServiceCommands) {
    const std::string values = "16 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
    for (const auto& [pacing, ignored] : {std::pair{"documented", 0}, std::pair{"answer", 1}}) {
        SCOPED_TRACE(pacing);
        StartSim({"--min-gap", "15"});
        RunResult w = Tevcli("tune write " + values + " --port 2 --pacing " + pacing);
        ASSERT_EQ(w.status, 0) << w.err;
        int seen = 0;
        for (const std::string& line : LogLines(m_dir.File("log")))
            seen += line.rfind("ignored t 08E0", 0) == 0 ? 1 : 0;
        EXPECT_EQ(seen, ignored);
        const std::vector<unsigned char> after = RadioAfter();
        ASSERT_EQ(after.size(), 8192u);
        EXPECT_EQ(
            Text(std::vector<unsigned char>(after.begin() + kTuning, after.begin() + kTuning + 16)),
            values);
    }
}

// Old and new values on standard output; the radio holds the new ones, read
// back and found equal.
TEST_F(CliTuneTest, WritePrintsOldAndNewValuesAndTheRadioHoldsThem) {
    StartSim();
    const std::string values = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 254 255";
    RunResult w = Tevcli("tune write " + values + " --port 2");
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.out, "old: " + Text(RadioTuning()) + "\nnew: " + values + "\n");
    const std::vector<std::string> log = LogLines(m_dir.File("log"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "t 08E0 10 000102030405060708090A0B0C0DFEFF");
    EXPECT_EQ(log.back(), "R 08E0 10"); // the check
    RunResult r = Tevcli("tune read --port 2");
    EXPECT_EQ(r.out, values + "\n");
    std::vector<unsigned char> expected = m_image;
    for (int i = 0; i < 14; ++i)
        expected[kTuning + static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    expected[kTuning + 14] = 254;
    expected[kTuning + 15] = 255;
    EXPECT_EQ(RadioAfter(), expected);
}

// The password from the environment, a file, the old option or nowhere.
TEST_F(CliTuneTest, PasswordComesFromTheEnvironmentAFileOrTheOption) {
    StartSim();
    testsupport::WriteText(m_dir.File("private"), std::string(kPassword) + "\n");
    ::chmod(m_dir.File("private").c_str(), 0600);
    testsupport::WriteText(m_dir.File("shared"), std::string(kPassword) + "\r\nmore\n");
    ::chmod(m_dir.File("shared").c_str(), 0644);
    testsupport::WriteText(m_dir.File("wrong"), "000000\n");
    ::chmod(m_dir.File("wrong").c_str(), 0600);
    const std::string file = " --password-file ";
    const struct {
        std::string args;
        std::string env;
        int status;
        std::string warns; // on standard error; empty: nothing at all but the backup
    } cases[] = {
        {"", kWithPassword, 0, ""},
        {file + Quote(m_dir.File("private")), "", 0, ""},
        {file + Quote(m_dir.File("shared")), "", 0, "can be read by other users"},
        {file + Quote(m_dir.File("private")), "TEV_SERVICE_PASSWORD=000000", 0, ""},
        {std::string(" --password ") + kPassword, "", 0, "every user"},
        {"", "TEV_SERVICE_PASSWORD=000000", 1, "wrong service password"},
        {file + Quote(m_dir.File("wrong")), kWithPassword, 1, "wrong service password"},
        {"", "", 1, "TEV_SERVICE_PASSWORD"},
        {file + Quote(m_dir.File("missing")), kWithPassword, 3, "cannot be read"},
        {file + Quote(m_dir.File("private")) + " --password 1", "", 2, "usage"},
        {" --password-file", kWithPassword, 2, "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + " / " + c.env);
        const std::size_t sent = LogLines(m_dir.File("log")).size();
        RunResult r = Tevcli("tune read --port 2" + c.args, c.env);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.warns.empty()) {
            EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        } else {
            EXPECT_NE(r.err.find(c.warns), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.out.empty(), c.status != 0);
        // Nothing reaches the radio without the right password.
        if (c.status != 0) {
            EXPECT_EQ(LogLines(m_dir.File("log")).size(), sent);
        }
    }
}

// Nothing reaches the radio with bad values or arguments.
TEST_F(CliTuneTest, RefusalsSayWhyAndLeaveTheRadioAlone) {
    StartSim();
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"tune write 1 2 3", "16 values"},
        {"tune write 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 256", "B15"},
        {"tune write 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 x", "B15"},
        {"tune erase", "usage"},
        {"tune read 5", "usage"},
        {"tune read --force", "usage"},
        {"tune restore", "usage"},
        {"tune restore " + Quote(m_dir.File("no-such-backup")), "cannot be read"},
        {"tune restore " + Quote(m_dir.File("Settings.ini")), "not a tuning backup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Tevcli(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_TRUE(LogLines(m_dir.File("log")).empty());
    EXPECT_TRUE(FilesIn(Backups()).empty());
}

TEST_F(CliTuneTest, RadioFaultsFailWithStatusFourAndTheirMessage) {
    const std::string sixteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    const struct {
        std::vector<std::string> fault;
        std::string args;
        std::string says;
    } cases[] = {
        {{"--silent-handshake"}, "tune read", "did not answer"},
        {{"--silent-tuning-read", "1:0"}, "tune read", "tuning values"},
        {{"--refuse-tune", "1"}, "tune write " + sixteen, "did not acknowledge"},
        {{"--silent-tuning-read", "2:0"}, "tune write " + sixteen, "reading them back"},
        // the radio keeps its old values: byte 3 differs
        {{"--tune-without-store", "1"}, "tune write " + sixteen, "LO PWR L (byte 3): written 4"},
        {{"--other-tuning-read", "2"}, "tune write " + sixteen, "BATT LOW (byte 15): written 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.front() + " " + c.args.substr(0, 10));
        StartSim(c.fault);
        RunResult r = Tevcli(c.args + " --port 2");
        EXPECT_EQ(r.status, 4) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// Each read and each write leaves its backup; the write's names the values
// before it, those sent and those read back.
TEST_F(CliTuneTest, ReadsAndWritesAreKeptInTheBackupsFolder) {
    StartSim({"--identity", "KV240U"});
    RunResult r = Tevcli("tune read --port 2");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files = FilesIn(Backups());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("KV240U-tuning-", 0), 0u) << files[0];
    EXPECT_NE(r.err.find(Backups() + files[0]), std::string::npos) << r.err;
    const std::string read = testsupport::ReadText(Backups() + files[0]);
    EXPECT_EQ(Line(read, "Kind"), "read");
    EXPECT_EQ(Line(read, "Radio"), "KV240U");
    EXPECT_EQ(Line(read, "Bytes"), Text(RadioTuning()));
    EXPECT_FALSE(Line(read, "Time").empty());

    const std::string sixteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    ASSERT_EQ(Tevcli("tune write " + sixteen + " --port 2").status, 0);
    files = FilesIn(Backups());
    ASSERT_EQ(files.size(), 3u); // the write's own read, and the write
    std::string write;
    for (const std::string& name : files) {
        const std::string text = testsupport::ReadText(Backups() + name);
        if (Line(text, "Kind") == "write")
            write = text;
    }
    EXPECT_EQ(Line(write, "Old"), Text(RadioTuning()));
    EXPECT_EQ(Line(write, "New"), sixteen);
    EXPECT_EQ(Line(write, "Read back"), sixteen);
    EXPECT_EQ(Line(write, "Result"), "verified");

    // A folder that cannot be made: the values still come, with a warning.
    RunResult noBackup = testsupport::Run(
        "env -u TEV_SERVICE_PASSWORD XDG_DATA_HOME=" + Quote(m_dir.File("Settings.ini")) + " " +
        kWithPassword + " " + TevcliLine() + " tune read --port 2 </dev/null");
    EXPECT_EQ(noBackup.status, 0) << noBackup.err;
    EXPECT_EQ(noBackup.out, sixteen + "\n");
    EXPECT_NE(noBackup.err.find("warning"), std::string::npos) << noBackup.err;
}

// restore puts back what a backup kept: the values read, or those a write
// replaced; a backup of another model needs --force.
TEST_F(CliTuneTest, RestoreWritesTheKeptValuesBack) {
    StartSim();
    const std::vector<unsigned char> original = RadioTuning();
    ASSERT_EQ(Tevcli("tune write 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 --port 2").status, 0);
    std::string writeBackup;
    for (const std::string& name : FilesIn(Backups()))
        if (Line(testsupport::ReadText(Backups() + name), "Kind") == "write")
            writeBackup = Backups() + name;
    ASSERT_FALSE(writeBackup.empty());

    RunResult r = Tevcli("tune restore " + Quote(writeBackup) + " --port 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "old: 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9\nnew: " + Text(original) + "\n");
    EXPECT_EQ(Tevcli("tune read --port 2").out, Text(original) + "\n");

    // A read backup written by hand, of a radio of another model.
    const std::string other = m_dir.File("other.txt");
    testsupport::WriteText(other, "TEV tuning backup\nKind: read\nRadio: ZZ999\n"
                                  "Bytes: 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n");
    const std::size_t sent = LogLines(m_dir.File("log")).size();
    RunResult refused = Tevcli("tune restore " + Quote(other) + " --port 2");
    EXPECT_EQ(refused.status, 4);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    std::vector<std::string> log = LogLines(m_dir.File("log"));
    EXPECT_EQ(CountRequests(log, 't', sent), 0);
    RunResult forced = Tevcli("tune restore " + Quote(other) + " --force --port 2");
    EXPECT_EQ(forced.status, 0) << forced.err;
    std::vector<unsigned char> expected = m_image;
    for (std::size_t i = 0; i < 16; ++i)
        expected[kTuning + i] = static_cast<unsigned char>(5 + i);
    EXPECT_EQ(RadioAfter(), expected);
}

// A run of tevcli whose standard input, output and error are the slave side
// of a pseudo-terminal, as in a terminal window.
class TerminalRun {
public:
    explicit TerminalRun(const std::string& commandLine) {
        if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_master);
            ::login_tty(m_slave);
            ::execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Only the child holds the terminal, so its end shows as the end of
        // the output.
        ::close(m_slave);
    }
    ~TerminalRun() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0)
            ::close(m_master);
    }
    bool Started() const { return m_pid > 0; }
    // Reads what the program writes until text has appeared; false when the
    // output ended first (or nothing came for 20 s).
    bool WaitFor(const std::string& text) {
        while (m_seen.find(text) == std::string::npos) {
            pollfd fd{m_master, POLLIN, 0};
            if (::poll(&fd, 1, 20000) <= 0)
                return false;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0) {
                m_bEnded = true;
                return false;
            }
            m_seen.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    void Type(const std::string& text) {
        ssize_t ignored = ::write(m_master, text.data(), text.size());
        (void)ignored;
    }
    // The terminal's echo as the program set it (the master reports the
    // settings of its slave).
    bool EchoOn() const {
        termios tio{};
        return ::tcgetattr(m_master, &tio) == 0 && (tio.c_lflag & ECHO) != 0;
    }
    // Reads the rest, then the exit status.
    int Wait() {
        WaitFor(std::string(1, '\0')); // never written: reads until the output ends
        if (!m_bEnded)
            ::kill(m_pid, SIGKILL); // silent for 20 s: stuck
        int status = 0;
        if (::waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Seen() const { return m_seen; }

private:
    int m_master = -1;
    int m_slave = -1;
    pid_t m_pid = -1;
    bool m_bEnded = false;
    std::string m_seen;
};

// On a terminal tevcli asks, with echo off while the password is typed; the
// shell's stty afterwards finds echo on again.
TEST_F(CliTuneTest, PasswordIsAskedOnTheTerminalWithoutEcho) {
    StartSim();
    for (const std::string& typed : {std::string(kPassword), std::string("271828")}) {
        SCOPED_TRACE(typed);
        TerminalRun run("env -u TEV_SERVICE_PASSWORD XDG_DATA_HOME=" + Quote(m_dir.File("data")) +
                        " " + TevcliLine() + " tune read --port 2; s=$?; stty -a; exit $s");
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitFor("Service password: ")) << run.Seen();
        EXPECT_FALSE(run.EchoOn());
        run.Type(typed + "\n");
        const bool right = typed == kPassword;
        EXPECT_EQ(run.Wait(), right ? 0 : 1) << run.Seen();
        const std::string& seen = run.Seen();
        EXPECT_EQ(seen.find(typed), std::string::npos) << seen;
        EXPECT_NE(seen.find(" echo "), std::string::npos) << seen;
        EXPECT_EQ(seen.find(" -echo "), std::string::npos) << seen;
        if (right) {
            EXPECT_NE(seen.find(Text(RadioTuning())), std::string::npos) << seen;
        } else {
            EXPECT_NE(seen.find("wrong service password"), std::string::npos) << seen;
        }
    }
}

} // namespace
