/*
 * Runs the built tevcli the way a shell script would and checks its exit status, standard output,
 * standard error and the bytes of the files it leaves. Each test gets a fresh temporary folder,
 * and the constructor writes Settings.ini there before any run; Cli passes that file with
 * --settings, so every run reads this test's own settings. The tests cover CSV export and import
 * round trips, the per-line import report, semicolon lists, refusals that must leave the data file
 * unchanged, paths that are not regular files, escaped file text, locale independence and per-verb
 * help. Exit statuses seen here are 0 for success, 1 when no row is usable, 2 for usage errors and
 * 3 for files.
 */
#include "TestSupport.h"
#include "core/platform/Files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using testsupport::Lines;
using testsupport::Quote;
using testsupport::RunResult;
using Bytes = std::vector<unsigned char>;

// Three Freq entries; index 2 is the VHF + UHF entry that NewFile's default --range 2 refers to.
const char* const kSettingsIni = "[Setting]\n"
                                 "ModelList=KV240\n"
                                 "ModelName=KV240\n"
                                 "FreqRange=2\n"
                                 "Language=0\n"
                                 "[FreqNums]\n"
                                 "Number=3\n"
                                 "Freq0=136,174,136,174,0,VHF 136-174 MHz\n"
                                 "Freq1=400,470,400,470,1,UHF 400-470 MHz\n"
                                 "Freq2=136,174,400,470,2,VHF + UHF\n";

// Fixtures live under the exchange subfolder of the test data and are only read, never written.
std::string Fixture(const char* name) {
    return std::string(TEV_TEST_DATA) + "/exchange/" + name;
}

// tevcli as scripts run it: export and import of channel lists, help, exit
// statuses, and files that are not what they seem.
class CliScriptingTest : public ::testing::Test {
protected:
    CliScriptingTest() { testsupport::WriteText(m_dir.File("Settings.ini"), kSettingsIni); }

    // environment goes in front of the command, so it can hold shell assignments such as
    // LC_ALL=... or a wrapper such as "timeout 10 "; it must end with a space.
    RunResult Cli(const std::string& args, const std::string& environment = "") {
        return testsupport::Run(environment + Quote(std::string(TEV_BIN_DIR) + "/tevcli") +
                                " --settings " + Quote(m_dir.File("Settings.ini")) + " " + args);
    }
    std::string File(const char* name) { return m_dir.File(name); }
    // A failed new is only recorded by EXPECT; the path is still returned, so later steps fail on
    // their own.
    std::string NewFile(const char* name, const std::string& options = "--range 2") {
        RunResult r = Cli("new -o " + Quote(File(name)) + " " + options);
        EXPECT_EQ(r.status, 0) << r.err;
        return File(name);
    }

    testsupport::TempDir m_dir;
};

TEST_F(CliScriptingTest, ImportThenExportGivesTheChannelListBack) {
    std::string path = NewFile("a.dat");
    RunResult r =
        Cli("import " + Quote(path) + " " + Quote(Fixture("all-modes.csv")) + " --replace");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "12 imported, 0 skipped\n");

    r = Cli("export " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> fixture = Lines(testsupport::ReadText(Fixture("all-modes.csv")));
    std::vector<std::string> exported = Lines(r.out);
    ASSERT_EQ(exported.size(), fixture.size());
    // Index 0 is the header and is not compared; each exported row is the fixture row plus four
    // trailing OFF columns that the fixture lacks.
    for (std::size_t i = 1; i < fixture.size(); ++i)
        EXPECT_EQ(exported[i], fixture[i] + ",OFF,OFF,OFF,OFF");

    // -o writes the same text into a file.
    ASSERT_EQ(Cli("export " + Quote(path) + " -o " + Quote(File("out.csv"))).status, 0);
    // r still holds the plain export, so the -o file must match standard output byte for byte.
    EXPECT_EQ(testsupport::ReadText(File("out.csv")), r.out);
}

TEST_F(CliScriptingTest, ImportReportsEveryAdaptedAndSkippedLine) {
    std::string path = NewFile("a.dat", "--range 0");
    RunResult r = Cli("import " + Quote(path) + " " + Quote(Fixture("spreadsheet.csv")) + " -o " +
                      Quote(File("b.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{
                  "4 imported (3 adapted), 4 skipped",
                  "name 'Quoted, Name' became 'QUOTED': line 2",
                  "skipped: mode AM: the radio does FM and NFM only: line 3",
                  "skipped: 446.006250 MHz lies outside the band limits: line 6",
                  "skipped: malformed line: text after a closing quote: line 7",
                  "frequency 146.523000 MHz is off the 5/6.25 kHz raster: 146.525000 MHz: line 8",
                  "CTCSS 88.0 Hz is not in the tone list: 88.5 Hz: line 8",
                  "skipped: malformed line: 8 fields where the header has 7: line 9",
                  "name 'last' became 'LAST': line 11",
              }));
    // Five is the four imported rows plus channel 1, which a new file already holds.
    r = Cli("info " + Quote(File("b.dat")));
    EXPECT_NE(r.out.find("channels: 5"), std::string::npos) << r.out;
}

// A list as European spreadsheets save it (semicolons, decimal commas, a
// byte-order mark) imports as its comma-separated form does; watts and long
// names are told once per kind with their lines.
TEST_F(CliScriptingTest, ImportTakesSemicolonListsAndGroupsWhatItChanged) {
    std::string rows;
    // For i=0 this gives "GMRS 10,462.5500,2W" and for i=9 "GMRS 19,462.7750,2W"
    // (5500+250*9=7750).
    for (int i = 0; i < 10; ++i)
        rows += "GMRS 1" + std::to_string(i) + ",462." + std::to_string(5500 + 250 * i) + ",2W\n";
    std::string semicolons = rows;
    // Each character is tested once: a comma becomes a semicolon and a dot becomes a comma, so
    // "462.5500" turns into "462,5500".
    for (char& c : semicolons)
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    testsupport::WriteText(File("comma.csv"), "Name,Frequency,Power\n" + rows);
    // A UTF-8 byte-order mark in front of the header, which the import has to pass over.
    testsupport::WriteText(File("semi.csv"), "\xEF\xBB\xBFName;Frequency;Power\n" + semicolons);
    const std::string path = NewFile("a.dat");
    RunResult r = Cli("import " + Quote(path) + " " + Quote(File("comma.csv")) + " -o " +
                      Quote(File("comma.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 12u) << r.out;
    EXPECT_EQ(lines[0], "10 imported (10 adapted), 0 skipped");
    EXPECT_EQ(lines[1], "name 'GMRS 10' became 'GMRS10': line 2");
    EXPECT_EQ(lines[2], "power '2W' read as LOW: lines 2-11");
    EXPECT_EQ(lines[11], "name 'GMRS 19' became 'GMRS19': line 11");

    RunResult semi = Cli("import " + Quote(path) + " " + Quote(File("semi.csv")) + " -o " +
                         Quote(File("semi.dat")));
    ASSERT_EQ(semi.status, 0) << semi.err;
    // Both the report and the written image must be the same for the two separators.
    EXPECT_EQ(semi.out, r.out);
    EXPECT_EQ(testsupport::ReadBytes(File("semi.dat")), testsupport::ReadBytes(File("comma.dat")));

    // A header no separator makes sense of: the separators tried, the columns.
    testsupport::WriteText(File("pipes.csv"), "Name|Frequency\nA|146.52\n");
    r = Cli("import " + Quote(path) + " " + Quote(File("pipes.csv")));
    // A header that no separator splits is a file error; the message names the separators it tried
    // and the columns it needs.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("comma, semicolon or tab separated"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Frequency and any of Location, Name"), std::string::npos) << r.err;
}

TEST_F(CliScriptingTest, ImportChangesNothingWithoutUsableRows) {
    std::string path = NewFile("a.dat");
    Bytes before = testsupport::ReadBytes(path);
    testsupport::WriteText(File("am.csv"), "Frequency,Mode\n118.0,AM\n");
    testsupport::WriteText(File("broken.csv"), "Frequency,Name\n146.52,\"open\n");
    testsupport::WriteText(File("many.csv"), "Frequency\n146.52\n146.53\n146.54\n");
    // Whatever the status, no case may change a.dat by a single byte.
    const struct {
        std::string args;
        int status;
        const char* mentions;
    } cases[] = {
        {Quote(File("am.csv")), 1, "no row the radio can hold"},
        {Quote(File("broken.csv")), 3, "line 2: a quoted field is not closed"},
        {Quote(File("missing.csv")), 3, "cannot be read"},
        {Quote(File("many.csv")) + " --start 100", 2, "1 to 99"},
    };
    // missing.csv is never created, so that case is the one that cannot be read.
    for (const auto& c : cases) {
        RunResult r = Cli("import " + Quote(path) + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(testsupport::ReadBytes(path), before) << c.args;
    }
    // --start N fills the empty channels from N on.
    RunResult r = Cli("import " + Quote(path) + " " + Quote(File("many.csv")) + " --start 49");
    ASSERT_EQ(r.status, 0) << r.err;
    // Output is a header plus one line per programmed channel: channel 1, 49, 51 and 52 give five
    // lines.
    r = Cli("channels " + Quote(path) + " --csv");
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u);
    // VHF + UHF: channel 50 is not shown, so it takes no row.
    EXPECT_EQ(lines[2].substr(0, 13), "49,146.52000,");
    // The second row skips channel 50 and lands on 51.
    EXPECT_EQ(lines[3].substr(0, 13), "51,146.53000,");
    EXPECT_EQ(lines[4].substr(0, 13), "52,146.54000,");
}

TEST_F(CliScriptingTest, PathsThatAreNotRegularFilesAreRefusedAtOnce) {
    std::string path = NewFile("a.dat");
    std::string fifo = File("pipe");
    // A named pipe, readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Every verb that reads a file gets the pipe; the last three aim writes at a folder or at
    // /dev/null, which are not regular files either.
    const std::string runs[] = {
        "info " + Quote(fifo),
        "channels " + Quote(fifo),
        "hexdump " + Quote(fifo),
        "diff " + Quote(path) + " " + Quote(fifo),
        "export " + Quote(fifo),
        "import " + Quote(path) + " " + Quote(fifo),
        "export " + Quote(path) + " -o " + Quote(m_dir.Path()),
        "new -o /dev/null",
        "set " + Quote(m_dir.Path()) + " 1 power=LOW",
    };
    for (const std::string& args : runs) {
        // A FIFO nobody writes would block a read for ever: the time-out fails it.
        RunResult r = Cli(args, "timeout 10 ");
        // Reads and writes are all refused with the same status and the same message.
        EXPECT_EQ(r.status, 3) << args << ": " << r.err;
        EXPECT_NE(r.err.find("not a data or CSV file"), std::string::npos) << args << r.err;
    }
}

TEST_F(CliScriptingTest, FileTextIsEscapedAndNumbersUseADot) {
    std::string path = NewFile("a.dat");
    Bytes bytes = testsupport::ReadBytes(path);
    // A model name that would clear the screen and ring the bell.
    const unsigned char model[6] = {0x1B, '[', '2', 'J', 0x07, 0x9B};
    // Overwrites the first six bytes after the 128-byte header, where info reads the model name.
    for (int i = 0; i < 6; ++i)
        bytes[128 + i] = model[i];
    testsupport::WriteBytes(path, bytes);
    RunResult r = Cli("info " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    // Control bytes and 0x9B print as \xHH escapes, while the printable "[2J" passes through
    // unchanged.
    EXPECT_EQ(Lines(r.out).at(0), "model: \\x1B[2J\\x07\\x9B");

    // A comma locale changes nothing on the command line or in the output.
    std::string environment = "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ";
    // The German locale writes numbers with a decimal comma; the dotted rx value must still parse.
    ASSERT_EQ(
        Cli("set " + Quote(path) + " 1 rx=446.00625 rxtone=88.5 power=high", environment).status,
        0);
    // The same locale must not turn the dots in the CSV output into commas.
    r = Cli("channels " + Quote(path) + " --csv", environment);
    // Channel 1 of a new file is simplex: its TX goes along.
    EXPECT_EQ(Lines(r.out).at(1).substr(0, 32), "1,446.00625,446.00625,88.5,OFF,H") << r.out;
}

TEST_F(CliScriptingTest, EveryVerbHasItsOwnHelp) {
    for (const char* verb : {"info", "channels", "new", "set", "hexdump", "diff", "read", "write",
                             "export", "import", "report", "tones"}) {
        // Help exits 0, begins with a usage line that names the verb, and lists the exit status
        // for a file that could not be read.
        RunResult r = Cli(std::string(verb) + " --help");
        EXPECT_EQ(r.status, 0) << verb;
        EXPECT_EQ(r.out.rfind(std::string("usage: tevcli [--settings FILE] ") + verb, 0), 0u)
            << r.out;
        EXPECT_NE(r.out.find("3  a file could not be read"), std::string::npos) << verb;
    }
    RunResult r = Cli("set --help");
    // set's help names each field it takes together with its allowed values.
    for (const char* value : {"power=", "LOW | HIGH", "wide=", "NARROW | WIDE", "bcl=", "ON | OFF",
                              "rxtone=", "D023N", "name="})
        EXPECT_NE(r.out.find(value), std::string::npos) << value << "\n" << r.out;
    // The stable names are taken, whatever the language file says.
    std::string path = NewFile("a.dat");
    // Lower-case values are accepted as well.
    EXPECT_EQ(Cli("set " + Quote(path) + " 1 wide=narrow bcl=on txtone=off").status, 0);
}

} // namespace
