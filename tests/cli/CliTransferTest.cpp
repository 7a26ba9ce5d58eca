#include "SimProcess.h"
#include "TestSupport.h"

#include "core/document/DataFile.h"
#include "core/link/TransferEngine.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using testsupport::Quote;
using testsupport::ReadBytes;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// tevcli with a Settings.ini of the test's own that puts the simulator on COM2.
class CliTransferTest : public ::testing::Test {
protected:
    void StartSim(std::vector<std::string> args) {
        args.insert(args.end(), {"--out", m_dir.File("radio-after.bin")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        WriteSettings({"/nonexistent/1", m_sim->Device()});
    }
    void WriteSettings(const std::vector<std::string>& devices) {
        testsupport::WriteText(m_dir.File("Settings.ini"), PortsIni(1, devices));
    }
    RunResult Tevcli(const std::string& arguments) {
        return testsupport::Run(Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
                                Quote(m_dir.File("Settings.ini")) + " " + arguments);
    }
    std::string Message(int number) {
        CSettings settings(std::string(TEV_BIN_DIR) + "/tevcli", m_dir.File("Settings.ini"));
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        return settings.GetMessage(number);
    }
    // A data file whose image is the pattern of seed.
    std::string MakeDataFile(const std::string& name, unsigned seed) {
        MemoryImage image{};
        std::vector<unsigned char> pattern = PatternImage(seed);
        std::copy(pattern.begin(), pattern.end(), image.begin());
        CDataFile file;
        EXPECT_EQ(file.Write(m_dir.File(name), image, "KV240"), DataFileResult::Ok);
        return m_dir.File(name);
    }

    TempDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(CliTransferTest, ReadWritesTheRadiosImageIntoADataFile) {
    std::vector<unsigned char> radio = PatternImage(5);
    WriteBytes(m_dir.File("radio.bin"), radio);
    StartSim({"--image", m_dir.File("radio.bin"), "--identity", "RADIO1"});

    RunResult r = Tevcli("read -o " + Quote(m_dir.File("got.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<unsigned char> file = ReadBytes(m_dir.File("got.dat"));
    ASSERT_EQ(file.size(), CDataFile::kFileSize);
    EXPECT_EQ(std::memcmp(file.data(), CDataFile::kHeaderText, CDataFile::kHeaderTextSize), 0);
    EXPECT_TRUE(std::equal(radio.begin(), radio.end(), file.begin() + CDataFile::kHeaderSize));
    // Byte 6 of the radio's memory names its variant.
    EXPECT_NE(r.err.find("Radio: RADIO1 (variant 0x2F) on COM2 (" + m_sim->Device() + ")\n"),
              std::string::npos)
        << r.err;
    // Standard error is no terminal here: no bar, one line at the end.
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\nReading... 100%; Pacing: answer-paced\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(Message(1136)), std::string::npos);
    EXPECT_LT(r.err.size(), 400u) << r.err;

    // --progress asks for the bar all the same; the pacing follows it.
    r = Tevcli("read --progress -o " + Quote(m_dir.File("again.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("\r["), std::string::npos);
    EXPECT_NE(r.err.find("Reading... 100%\nPacing: answer-paced\n"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(m_dir.File("again.dat")), file);
}

// --pacing goes over [Link] Pacing, for this run only; the line at the end
// says which ran, also for a transfer that failed. A radio that fails from
// 0x0040 keeps each run short.
TEST_F(CliTransferTest, PacingOptionGoesOverTheSetting) {
    StartSim({"--silent-from", "0x0040"});
    const std::string ini = testsupport::ReadText(m_dir.File("Settings.ini"));
    const struct {
        const char* setting;
        const char* option;
        const char* told;
    } cases[] = {
        {"documented", "", "Pacing: documented"},
        {"answer", "", "Pacing: answer-paced, fell back at 0x0040"},
        {"documented", "--pacing answer", "Pacing: answer-paced, fell back at 0x0040"},
        {"answer", "--pacing documented", "Pacing: documented"},
    };
    for (const auto& c : cases) {
        testsupport::WriteText(m_dir.File("Settings.ini"),
                               ini + "[Link]\nPacing=" + c.setting + "\n");
        RunResult r = Tevcli(std::string("read ") + c.option + " -o " + Quote(m_dir.File("x.dat")));
        EXPECT_EQ(r.status, 4) << c.option;
        EXPECT_NE(r.err.find(std::string("Reading... 0%; ") + c.told + "\n"), std::string::npos)
            << c.setting << " " << c.option << ": " << r.err;
    }
    EXPECT_NE(testsupport::ReadText(m_dir.File("Settings.ini")).find("Pacing=answer"),
              std::string::npos);
}

// The trace says which pacing ran and where it fell back.
TEST_F(CliTransferTest, TraceAndTheLastLineNameTheFallBack) {
    StartSim({"--drop", "0x1F00"});
    RunResult r = Tevcli("--trace " + Quote(m_dir.File("trace.txt")) + " read -o " +
                         Quote(m_dir.File("got.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Reading... 100%; Pacing: answer-paced, fell back at 0x1F00\n"),
              std::string::npos)
        << r.err;
    const std::vector<std::string> lines = LogLines(m_dir.File("trace.txt"));
    std::vector<std::string> notes; // after the heading line
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find(" # ") != std::string::npos)
            notes.push_back(lines[i].substr(lines[i].find(" # ") + 3));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], m_sim->Device() + " pacing: answer-paced");
    EXPECT_EQ(notes[1], m_sim->Device() + " pacing: fell back to documented at 0x1F00");
}

// The serial trace: one line per request, answer and discard, with a
// monotonic time stamp; --trace or [Debug] Trace= chooses the file.
TEST_F(CliTransferTest, TraceShowsEveryExchangeAndTheLateAnswerThrownAway) {
    StartSim({"--late", "0x0130:140"});
    RunResult r = Tevcli("--trace " + Quote(m_dir.File("trace.txt")) + " read -o " +
                         Quote(m_dir.File("got.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = LogLines(m_dir.File("trace.txt"));
    ASSERT_GT(lines.size(), 1024u);
    EXPECT_EQ(lines[0].rfind("# ", 0), 0u);
    double last = -1;
    int requests = 0, late = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        double stamp = std::strtod(lines[i].c_str(), nullptr);
        EXPECT_GE(stamp, last) << lines[i];
        last = stamp;
        if (lines[i].find(" > " + m_sim->Device() + " 52 01 30 10") != std::string::npos)
            ++requests;
        if (lines[i].find(" x ") != std::string::npos &&
            lines[i].find("52 01 30 10") != std::string::npos)
            ++late;
    }
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(late, 1);

    // The same from Settings.ini; a file that cannot be created is named.
    testsupport::WriteText(m_dir.File("Settings.ini"),
                           PortsIni(1, {"/nonexistent/1", m_sim->Device()}) +
                               "[Debug]\nTrace=" + m_dir.File("no/such/folder/t.txt") + "\n");
    r = Tevcli("read -o " + Quote(m_dir.File("got2.dat")));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(Message(2051) + " " + m_dir.File("no/such/folder/t.txt")),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(files::FileExists(m_dir.File("got2.dat")));
}

// The file of another radio: the radio holds the file's image afterwards,
// its own tuning block aside unless --tuning file says so, and standard
// error notes that the two differed. The read-back checks what was sent.
struct TuningOption {
    const char* option;
    bool fileTuningInRadio;
};

class CliWriteTuningTest : public CliTransferTest,
                           public ::testing::WithParamInterface<TuningOption> {};

TEST_P(CliWriteTuningTest, WriteLeavesTheRadioHoldingTheFilesImage) {
    const TuningOption& t = GetParam();
    // Two radios of the model: the file is from the other one.
    std::vector<unsigned char> radio = PatternImage(5);
    std::copy_n("KV240", 6, radio.begin());
    WriteBytes(m_dir.File("radio.bin"), radio);
    StartSim({"--image", m_dir.File("radio.bin")});
    MemoryImage file{};
    std::copy_n(PatternImage(77).begin(), file.size(), file.begin());
    std::copy_n("KV240", 6, file.begin());
    const std::string input = m_dir.File("send.dat");
    ASSERT_EQ(CDataFile().Write(input, file, "KV240"), DataFileResult::Ok);
    RunResult r =
        Tevcli("write " + Quote(input) + " --device " + Quote(m_sim->Device()) + " " + t.option);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(Message(1137)), std::string::npos);
    EXPECT_NE(r.err.find("Verifying... 100%"), std::string::npos) << r.err;
    m_sim->Stop();
    std::vector<unsigned char> expected(file.begin(), file.end());
    if (!t.fileTuningInRadio)
        std::copy_n(radio.begin() + 0x08E0, 16, expected.begin() + 0x08E0);
    EXPECT_EQ(ReadBytes(m_dir.File("radio-after.bin")), expected);
    // The note names both sets of bytes and what became of them.
    const std::size_t note = r.err.find("tuning values (0x08E0-0x08EF) differ");
    ASSERT_NE(note, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("radio: " + TransferEngine::TuningHex(radio.data() + 0x08E0), note),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("file:  " + TransferEngine::TuningHex(file.data() + 0x08E0), note),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(t.fileTuningInRadio ? "were written over" : "radio kept its own", note),
              std::string::npos)
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(Choices, CliWriteTuningTest,
                         ::testing::Values(TuningOption{"", false},
                                           TuningOption{"--tuning file", true}));

// A file that holds the radio's own tuning bytes: nothing to note.
TEST_F(CliTransferTest, SameTuningIsWrittenWithoutANote) {
    const std::vector<unsigned char> radio = PatternImage(77);
    WriteBytes(m_dir.File("radio.bin"), radio);
    StartSim({"--image", m_dir.File("radio.bin"), "--log", m_dir.File("log")});
    std::string input = MakeDataFile("send.dat", 77);
    RunResult r = Tevcli("write --no-verify --tuning keep " + Quote(input));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("tuning"), std::string::npos) << r.err;
    const std::vector<std::string> log = LogLines(m_dir.File("log"));
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[3], "R 08E0 10"); // asked for before the first block
    EXPECT_EQ(log[4].rfind("w 0000 10 ", 0), 0u) << log[4];
}

// A failed read: message, failure status, and the existing file untouched.
struct ReadFailure {
    const char* simOption; // nullptr: no simulator, no port at all
    int message;
    const char* shownAddress;
};

class CliReadFailureTest : public CliTransferTest,
                           public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(CliReadFailureTest, LeavesTheExistingFileUntouched) {
    const ReadFailure& f = GetParam();
    if (f.simOption)
        StartSim({f.simOption, "0x30"});
    else
        WriteSettings({});
    std::string existing = MakeDataFile("keep.dat", 9);
    const std::vector<unsigned char> before = ReadBytes(existing);

    RunResult r = Tevcli("read -o " + Quote(existing));
    EXPECT_EQ(r.status, 4); // the radio or its link failed
    std::string expected = Message(f.message);
    if (f.shownAddress) {
        std::size_t at = expected.find("%04X");
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, 4, f.shownAddress);
    }
    EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(existing), before);

    RunResult fresh = Tevcli("read -o " + Quote(m_dir.File("new.dat")));
    EXPECT_NE(fresh.status, 0);
    EXPECT_FALSE(files::FileExists(m_dir.File("new.dat")));
}

INSTANTIATE_TEST_SUITE_P(Failures, CliReadFailureTest,
                         ::testing::Values(ReadFailure{"--silent-from", 1138, "0030"},
                                           ReadFailure{"--close-at", 1138, "0030"},
                                           ReadFailure{nullptr, 1143, nullptr}));

TEST_F(CliTransferTest, SilentHandshakeShows1146) {
    StartSim({"--silent-handshake"});
    RunResult r = Tevcli("read -o " + Quote(m_dir.File("x.dat")) + " --port 2");
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find(Message(1146)), std::string::npos) << r.err;
}

// --port names the one port to use: when it does not open, the radio on
// another number is left alone.
TEST_F(CliTransferTest, AnExplicitPortIsTheOnlyOneTried) {
    StartSim({"--log", m_dir.File("log")}); // on COM2
    std::string input = MakeDataFile("send.dat", 3);
    RunResult r = Tevcli("write " + Quote(input) + " --port 3");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(Message(1143)), std::string::npos) << r.err;
    EXPECT_TRUE(LogLines(m_dir.File("log")).empty());
}

TEST_F(CliTransferTest, RefusedWriteShows1139WithTheAddress) {
    StartSim({"--refuse-write", "0x30"});
    std::string input = MakeDataFile("send.dat", 1);
    RunResult r = Tevcli("write " + Quote(input));
    EXPECT_EQ(r.status, 4);
    std::string expected = Message(1139);
    expected.replace(expected.find("%04X"), 4, "0030");
    EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
}

TEST_F(CliTransferTest, BadArgumentsFailBeforeAnyTransfer) {
    WriteSettings({});
    std::string input = MakeDataFile("send.dat", 1);
    // Exit status 2 for wrong arguments, 3 for files.
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"read", 2},                                                // no -o
        {"read -o " + Quote(m_dir.File("a.dat")) + " --port 0", 2}, // out of 1..16
        {"read -o " + Quote(m_dir.File("a.dat")) + " --port 17", 2},
        {"read -o " + Quote(m_dir.File("a.dat")) + " --port 1 --device /dev/null", 2},
        {"read -o /nonexistent/folder/a.dat", 3},
        {"write", 2},
        {"write " + Quote(m_dir.File("missing.dat")), 3},
        {"write " + Quote(input) + " extra", 2},
        {"write " + Quote(input) + " --tuning", 2},
        {"write " + Quote(input) + " --tuning radio", 2},
        {"read -o " + Quote(m_dir.File("a.dat")) + " --pacing fast", 2},
        {"read -o " + Quote(m_dir.File("a.dat")) + " --pacing", 2},
        {"write " + Quote(input) + " --pacing Answer", 2},
        {"tune read --pacing slow", 2},
    };
    for (const auto& run : cases) {
        const std::string& c = run.args;
        RunResult r = Tevcli(c);
        EXPECT_EQ(r.status, run.status) << c;
        EXPECT_FALSE(r.err.empty()) << c;
        EXPECT_EQ(r.err.find(Message(1143)), std::string::npos) << c << ": no port was tried";
    }
}

} // namespace
