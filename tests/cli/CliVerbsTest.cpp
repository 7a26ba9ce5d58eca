#include "ImageGenerator.h"
#include "TestSupport.h"
#include "core/platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Lines;
using testsupport::Quote;
using testsupport::RunResult;
using Bytes = std::vector<unsigned char>;

const char* const kSettingsIni = "[Setting]\n"
                                 "ModelList=KV240,KV241\n"
                                 "ModelName=KV240\n"
                                 "FreqRange=2\n"
                                 "Language=0\n"
                                 "[FreqNums]\n"
                                 "Number=3\n"
                                 "Freq0=136,174,136,174,0,VHF 136-174 MHz\n"
                                 "Freq1=400,470,400,470,1,UHF 400-470 MHz\n"
                                 "Freq2=136,174,400,470,2,VHF + UHF\n";

// tevcli with a Settings.ini of the test's own; the language files are the
// ones beside the program.
class CliVerbsTest : public ::testing::Test {
protected:
    CliVerbsTest() {
        testsupport::WriteText(m_dir.File("Settings.ini"), kSettingsIni);
        m_settingsBefore = testsupport::ReadText(m_dir.File("Settings.ini"));
    }

    RunResult Cli(const std::string& args) {
        return testsupport::Run(Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
                                Quote(m_dir.File("Settings.ini")) + " " + args);
    }
    std::string File(const char* name) { return m_dir.File(name); }
    // A copy of a checked-in fixture in the test's folder: a verb that should
    // refuse the file but writes it changes the copy, never the source tree.
    // A fixture that does not exist has no copy either.
    std::string Fixture(const std::string& name) {
        const std::string copy = m_dir.File("fixture-" + std::to_string(m_nFixtures++) + "-" +
                                            name.substr(name.rfind('/') + 1));
        testsupport::CopyFile(std::string(TEV_TEST_DATA) + "/" + name, copy);
        return copy;
    }
    std::string NewFile(const char* name, const std::string& options = "") {
        RunResult r = Cli("new -o " + Quote(File(name)) + " " + options);
        EXPECT_EQ(r.status, 0) << r.err;
        return File(name);
    }
    // A failure: non-zero status and exactly one line on standard error.
    static void ExpectRefused(const RunResult& r, const std::string& what, int status = 1) {
        EXPECT_EQ(r.status, status) << what;
        EXPECT_EQ(Lines(r.err).size(), 1u) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tevcli: ", 0), 0u) << what << ": " << r.err;
    }

    void TearDown() override {
        // The tool never writes its settings back.
        EXPECT_EQ(testsupport::ReadText(m_dir.File("Settings.ini")), m_settingsBefore);
    }

    testsupport::TempDir m_dir;
    std::string m_settingsBefore;
    int m_nFixtures = 0;
};

// --- new and info ---------------------------------------------------------------

TEST_F(CliVerbsTest, NewWritesTheDefaultsAndInfoReadsThem) {
    std::string path = NewFile("a.dat");
    Bytes bytes = testsupport::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 8320u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 41),
              "PC Program for KV240. Tessaline 20100117.");
    EXPECT_EQ(Bytes(bytes.begin() + 128, bytes.begin() + 144),
              (Bytes{'K', 'V', '2', '4', '0', 0, 2, 0xFF, 0x00, 0x40, 0x00, 0x47, 0x60, 0x13, 0x40,
                     0x17}));

    RunResult r = Cli("info " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{"model: KV240", "band: 2", "range: 2 VHF + UHF",
                                        "VHF: 136-174 MHz", "UHF: 400-470 MHz", "channels: 1"}));
}

TEST_F(CliVerbsTest, NewTakesModelAndRange) {
    std::string path = NewFile("b.dat", "--model KV241 --range 1");
    RunResult r = Cli("info " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "model: KV241");
    EXPECT_EQ(lines[1], "band: 1");
    EXPECT_EQ(lines[2], "range: 1 UHF 400-470 MHz");
    // Channel 1 and the VFOs start at the range's first limit.
    Bytes bytes = testsupport::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 8320u);
    EXPECT_EQ(Bytes(bytes.begin() + 128 + 0x10, bytes.begin() + 128 + 0x14),
              (Bytes{0x00, 0x00, 0x00, 0x40}));
}

TEST_F(CliVerbsTest, NewRefusesWhatIsNotAllowed) {
    const std::string out = "-o " + Quote(File("n.dat"));
    const struct {
        std::string args;
        const char* mentions; // part of the allowed values in the message
    } cases[] = {
        {out + " --model XYZ", "KV240, KV241"},
        {out + " --range 3", "0 (VHF 136-174 MHz), 1 (UHF 400-470 MHz), 2 (VHF + UHF)"},
        {out + " --range x", "2 (VHF + UHF)"},
        {out + " --range", "usage"},
        {"--model KV240", "usage"}, // no -o
        {out + " extra", "usage"},
    };
    for (const auto& c : cases) {
        RunResult r = Cli("new " + c.args);
        // A value an option does not take is a usage error, as a missing one.
        ExpectRefused(r, c.args, 2);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(files::FileExists(File("n.dat"))) << c.args;
    }
}

// --- channels --------------------------------------------------------------------

TEST_F(CliVerbsTest, ChannelsShowsTheProgrammedChannels) {
    std::string path = NewFile("a.dat");
    RunResult r = Cli("channels " + Quote(path) + " --csv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{
                  "channel,rx,tx,rxtone,txtone,power,wide,bcl,txend,scrambler,beatshift,name",
                  "1,136.00000,136.00000,OFF,OFF,HIGH,WIDE,OFF,OFF,OFF,OFF,CH 01"}));

    r = Cli("channels " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("1 +136\\.00000 +136\\.00000 +OFF +OFF +HIGH "
                                                      "+WIDE +OFF +OFF +OFF +OFF +CH 01")))
        << lines[1];
}

// --- Output the same in every language ------------------------------------------------

// Columns a line takes on a terminal: a Han character two, others one.
std::size_t Columns(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        columns += c >= 0xE0 ? 2 : 1; // the texts here: ASCII and three-byte Han
    }
    return columns;
}

// Where each cell of a table line starts, in columns: cells are apart by two
// blanks at least ("CH 01" is one cell).
std::vector<std::size_t> CellStarts(const std::string& line) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && (i == 0 || (i >= 2 && line.compare(i - 2, 2, "  ") == 0)))
            starts.push_back(Columns(line.substr(0, i)));
    return starts;
}

TEST_F(CliVerbsTest, OutputIsTheSameWhateverLanguageTheSettingsName) {
    const std::string path = NewFile("a.dat");
    ASSERT_EQ(
        Cli("set " + Quote(path) + " 2 rx=446.00625 rxtone=D023I bcl=on power=low name=ab").status,
        0);
    std::string chinese = kSettingsIni;
    chinese.replace(chinese.find("Language=0"), 10, "Language=1");
    testsupport::WriteText(File("zh.ini"), chinese);
    const std::string zh =
        Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " + Quote(File("zh.ini")) + " ";
    for (const std::string verb : {"channels", "channels --csv", "info", "export", "report"}) {
        SCOPED_TRACE(verb);
        const RunResult english = Cli(verb + " " + Quote(path));
        const RunResult settingsZh = testsupport::Run(zh + verb + " " + Quote(path));
        ASSERT_EQ(english.status, 0) << english.err;
        EXPECT_EQ(settingsZh.status, 0) << settingsZh.err;
        EXPECT_EQ(settingsZh.out, english.out);
        // --lang en says the same as no --lang.
        EXPECT_EQ(testsupport::Run(zh + "--lang en " + verb + " " + Quote(path)).out, english.out);
    }
    // The CSV output stays English with --lang zh too.
    RunResult r = Cli("--lang zh channels --csv " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).at(2), "2,446.00625,446.00625,D023I,OFF,LOW,WIDE,ON,OFF,OFF,OFF,AB");
}

// With --lang zh a person reads the table: the Chinese values, the columns
// still aligned though a Han character takes two columns.
TEST_F(CliVerbsTest, ChineseTableKeepsItsColumnsAligned) {
    const std::string path = NewFile("a.dat");
    ASSERT_EQ(Cli("set " + Quote(path) + " 2 rx=446.00625 rxtone=D023I txtone=67.0 name=ab").status,
              0);
    RunResult r = Cli("--lang zh channels " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(r.out.find("\xE5\x85\xB3\xE9\x97\xAD"), std::string::npos) << r.out; // 关闭
    const std::vector<std::size_t> header = CellStarts(lines[0]);
    ASSERT_EQ(header.size(), 12u) << lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(CellStarts(lines[i]), header) << lines[i];
}

// --- Usage errors and help ----------------------------------------------------------------

TEST_F(CliVerbsTest, UsageErrorsAreStatusTwo) {
    const std::string path = NewFile("a.dat");
    const std::string out = "-o " + Quote(File("n.dat"));
    const struct {
        std::string args;
        const char* mentions;
    } cases[] = {
        {"new " + out + " --range 9", "allowed: 0 (VHF 136-174 MHz)"},
        {"new " + out + " --range", "usage: tevcli new"},
        {"new " + out + " --model XYZ", "allowed: KV240, KV241"},
        {"import " + Quote(path) + " x.csv --start 0", "allowed: 1 to 99"},
        {"--lang fr info " + Quote(path), "allowed: en, zh"},
        {"--lang", "--lang needs a value"},
        {"--pacing", "--pacing needs a value"},
        {"channels " + Quote(path) + " extra", "usage: tevcli channels"},
        {"tones extra", "usage: tevcli tones"},
        {"nosuchverb", "unknown verb 'nosuchverb'"},
        {"info " + Quote(path) + " --lang zh", "usage: tevcli info"}, // global options go first
        // Handed on to the verb, which here takes no such option.
        {"--pacing answer info " + Quote(path), "usage: tevcli info"},
        {"--progress hexdump " + Quote(path), "usage: tevcli hexdump"},
    };
    for (const auto& c : cases) {
        RunResult r = Cli(c.args);
        ExpectRefused(r, c.args, 2);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_FALSE(files::FileExists(File("n.dat")));
    // No verb at all: the help, as a usage error.
    RunResult r = Cli("");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Verbs:"), std::string::npos);
}

// The verbs tevcli --help lists (two blanks, then the name).
std::vector<std::string> ListedVerbs(const std::string& help) {
    std::vector<std::string> verbs;
    bool inVerbs = false;
    for (const std::string& line : Lines(help)) {
        if (line == "Verbs:")
            inVerbs = true;
        else if (line.empty())
            inVerbs = false;
        else if (inVerbs && line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ')
            verbs.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return verbs;
}

TEST_F(CliVerbsTest, EveryHelpLineFitsEightyColumns) {
    const RunResult help = Cli("--help");
    ASSERT_EQ(help.status, 0);
    const std::vector<std::string> verbs = ListedVerbs(help.out);
    // Every verb this test knows is among them; others may join.
    for (const char* known : {"channels", "diff", "export", "hexdump", "import", "info", "new",
                              "read", "report", "set", "tones", "write"})
        EXPECT_NE(std::find(verbs.begin(), verbs.end(), known), verbs.end()) << known;
    std::vector<std::pair<std::string, RunResult>> texts = {{"--help", help}};
    for (const std::string& verb : verbs)
        texts.emplace_back(verb + " --help", Cli(verb + " --help"));
    for (const auto& [args, r] : texts) {
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_GT(Lines(r.out).size(), 5u) << args;
        for (const std::string& line : Lines(r.out))
            EXPECT_LE(Columns(line), 80u) << args << ": " << line;
    }
}

// Each verb's help names the values its options and arguments take.
TEST_F(CliVerbsTest, VerbHelpListsTheAllowedValues) {
    const struct {
        const char* verb;
        std::vector<const char*> mentions;
    } cases[] = {
        {"new",
         {"--model NAME", "KV240, KV241", "--range N", "0 (VHF 136-174 MHz)", "1 (UHF 400-470 MHz)",
          "2 (VHF + UHF)"}},
        {"import", {"--start N", "1 to 99", "--replace", "semicolons", "tabs", "-o OUT.dat"}},
        {"channels", {"--csv", "LOW | HIGH", "NARROW | WIDE", "ON | OFF", "tevcli tones"}},
        {"export", {"-o OUT.csv", "Duplex", "split", "FM, NFM"}},
        {"report", {"--pdf OUT.pdf", "--lang zh"}},
        {"info", {"band: 0 (VHF), 1 (UHF) or 2 (VHF + UHF)"}},
        {"tones", {"D023N", "D023I", "CTCSS"}},
        {"hexdump", {"Addr."}},
    };
    for (const auto& c : cases) {
        RunResult r = Cli(std::string(c.verb) + " --help");
        ASSERT_EQ(r.status, 0) << c.verb;
        for (const char* text : c.mentions)
            EXPECT_NE(r.out.find(text), std::string::npos) << c.verb << ": " << text << "\n"
                                                           << r.out;
    }
}

TEST_F(CliVerbsTest, TonesListsEveryToneOnce) {
    RunResult r = Cli("tones");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> values;
    for (const std::string& line : Lines(r.out)) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.compare(0, 2, "  ") != 0)
            continue; // a heading
        std::istringstream words(line);
        for (std::string word; words >> word;)
            values.push_back(word);
    }
    ASSERT_EQ(values.size(), 259u); // OFF, 50 CTCSS, 104 DCS codes twice
    EXPECT_EQ(values.front(), "OFF");
    EXPECT_EQ(values[1], "67.0");
    EXPECT_EQ(values[50], "254.1");
    EXPECT_EQ(values[51], "D023N");
    EXPECT_EQ(values[155], "D023I");
    EXPECT_EQ(values.back(), "D754I");
    std::vector<std::string> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // Each is a tone set takes.
    const std::string path = NewFile("a.dat");
    for (const std::string& tone : {values[0], values[7], values[50], values[99], values[258]}) {
        EXPECT_EQ(Cli("set " + Quote(path) + " 1 rxtone=" + tone).status, 0) << tone;
    }
}

// --- set ---------------------------------------------------------------------------

TEST_F(CliVerbsTest, SetChangesOneChannelAsTheGridDoes) {
    std::string path = NewFile("a.dat");
    RunResult r = Cli("set " + Quote(path) +
                      " 2 rx=446.00625 txtone=67.0 rxtone=D023I power=low 'name=ab 1'");
    ASSERT_EQ(r.status, 0) << r.err;
    r = Cli("channels --csv " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    // A new channel takes its RX frequency as TX frequency; the name is upper case.
    EXPECT_EQ(lines[2], "2,446.00625,446.00625,D023I,67.0,LOW,WIDE,OFF,OFF,OFF,OFF,AB 1");
    // The record: 67.0 over "no tone" keeps the high bits; name flag 0.
    Bytes bytes = testsupport::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 8320u);
    const unsigned char* rec = bytes.data() + 128 + 0x20;
    EXPECT_EQ(Bytes(rec, rec + 16), (Bytes{0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0x00,
                                           0xFB, 0x00, 0xF8, 0x2F, 0xFF, 0xFE, 0xFF}));

    const struct {
        const char* assignment;
        const char* row; // the channel's csv row afterwards; nullptr: channel gone
    } cases[] = {
        // A simplex channel stays simplex.
        {"rx=145.1234", "2,145.11875,145.11875,D023I,67.0,LOW,WIDE,OFF,OFF,OFF,OFF,AB 1"},
        {"rx=174", "2,174.00000,174.00000,D023I,67.0,LOW,WIDE,OFF,OFF,OFF,OFF,AB 1"},
        {"tx=", "2,174.00000,,D023I,67.0,LOW,WIDE,OFF,OFF,OFF,OFF,AB 1"},
        // A receive-only channel stays receive-only when its RX changes.
        {"rx=170", "2,170.00000,,D023I,67.0,LOW,WIDE,OFF,OFF,OFF,OFF,AB 1"},
        {"rxtone=", "2,170.00000,,OFF,67.0,LOW,WIDE,OFF,OFF,OFF,OFF,AB 1"},
        {"bcl=ON", "2,170.00000,,OFF,67.0,LOW,WIDE,ON,OFF,OFF,OFF,AB 1"},
        {"name=", "2,170.00000,,OFF,67.0,LOW,WIDE,ON,OFF,OFF,OFF,"},
        {"rx=", nullptr},
        // Taken again, the slot shows what it kept; the empty TX takes the RX.
        {"rx=150", "2,150.00000,150.00000,OFF,67.0,LOW,WIDE,ON,OFF,OFF,OFF,"},
    };
    for (const auto& c : cases) {
        r = Cli("set " + Quote(path) + " 2 " + Quote(c.assignment));
        ASSERT_EQ(r.status, 0) << c.assignment << ": " << r.err;
        r = Cli("channels --csv " + Quote(path));
        lines = Lines(r.out);
        if (c.row) {
            ASSERT_EQ(lines.size(), 3u) << c.assignment;
            EXPECT_EQ(lines[2], c.row) << c.assignment;
        } else {
            EXPECT_EQ(lines.size(), 2u) << c.assignment;
        }
    }
}

// The two frequency fields of a channel's csv row ("146.00000,146.60000").
std::string Frequencies(const std::string& row) {
    const std::size_t first = row.find(',');
    const std::size_t third = row.find(',', row.find(',', first + 1) + 1);
    return first == std::string::npos || third == std::string::npos
               ? std::string()
               : row.substr(first + 1, third - first - 1);
}

// A new RX takes TX along as the grid does, in the VHF + UHF range (136-174,
// 400-470 MHz); a TX that cannot follow is kept and named on standard error.
TEST_F(CliVerbsTest, SetRxTakesTxAlong) {
    const std::string blank = NewFile("blank.dat");
    const struct {
        const char* what;
        const char* before; // set arguments for channel 3 first, or ""
        const char* args;
        const char* frequencies;
        const char* note; // the line on standard error, or ""
    } cases[] = {
        {"simplex", "rx=144.075", "rx=145.1", "145.10000,145.10000", ""},
        {"simplex into UHF", "rx=144.075", "rx=440.0", "440.00000,440.00000", ""},
        {"split", "rx=145.0 tx=145.6", "rx=146", "146.00000,146.60000", ""},
        {"split into UHF", "rx=145.0 tx=145.6", "rx=440", "440.00000,440.60000", ""},
        {"split leaving the band", "rx=173 tx=173.6", "rx=174", "174.00000,173.60000",
         "tevcli: note: channel 3: tx stays 173.60000: moved with rx it would be 174.60000, "
         "outside the bands 136-174, 400-470 MHz\n"},
        {"receive-only", "rx=145 tx=", "rx=146", "146.00000,", ""},
        {"new channel", "", "rx=146", "146.00000,146.00000", ""},
        {"tx given as well", "rx=145 tx=145.6", "tx=147 rx=146", "146.00000,147.00000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = File("follow.dat");
        testsupport::WriteBytes(path, testsupport::ReadBytes(blank));
        if (*c.before) {
            ASSERT_EQ(Cli("set " + Quote(path) + " 3 " + c.before).status, 0);
        }
        RunResult r = Cli("set " + Quote(path) + " 3 " + c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.note);
        r = Cli("channels --csv " + Quote(path));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Frequencies(Lines(r.out).back()), c.frequencies);
    }
}

// Typed frequencies: outside the bands refused with the bands named and the
// file unchanged; off the rasters stored adapted, with a note.
TEST_F(CliVerbsTest, SetRefusesFrequenciesOutsideTheBands) {
    const std::string path = NewFile("a.dat");
    ASSERT_EQ(Cli("set " + Quote(path) + " 3 rx=145").status, 0);
    const struct {
        const char* assignment;
        const char* frequencies; // afterwards; nullptr: refused
        const char* err;
    } cases[] = {
        {"rx=200", nullptr, "rx '200' is outside the bands; allowed: 136-174, 400-470 MHz"},
        {"rx=300.0125", nullptr, "rx '300.0125' is outside the bands"},
        {"rx=480", nullptr, "rx '480' is outside the bands"},
        {"rx=100", nullptr, "rx '100' is outside the bands"},
        {"tx=174.005", nullptr, "tx '174.005' is outside the bands"},
        {"rx=145.5031", "145.50000,145.50000",
         "tevcli: note: channel 3: rx 145.5031 is off the 5 and 6.25 kHz rasters; stored as "
         "145.50000\n"},
        {"tx=145.6", "145.50000,145.60000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        const Bytes before = testsupport::ReadBytes(path);
        RunResult r = Cli("set " + Quote(path) + " 3 " + c.assignment);
        if (!c.frequencies) {
            ExpectRefused(r, c.assignment);
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_EQ(testsupport::ReadBytes(path), before);
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        r = Cli("channels --csv " + Quote(path));
        EXPECT_EQ(Frequencies(Lines(r.out).back()), c.frequencies);
    }
}

// The slots at the bank edge and the last one: set writes the channel's own
// record (0x0010 + 16 x (c - 1)) and name (0x0900 + 6 x (c - 1)) and no
// other byte of the file.
TEST_F(CliVerbsTest, SetReachesEverySlotUpToTheLast) {
    const struct {
        int channel;
        std::size_t record; // image address
        std::size_t name;
    } slots[] = {{50, 0x0320, 0x0A26}, {51, 0x0330, 0x0A2C}, {99, 0x0630, 0x0B4C}};
    const Bytes record = {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44,
                          0x00, 0xFB, 0x00, 0xF8, 0x2F, 0xFF, 0xFE, 0xFF};
    const Bytes name = {12, 13, 11, 1, 0xFF, 0xFF}; // "AB 1"
    // The UHF range, where every slot is a channel of its own (VHF + UHF
    // leaves channel 50 out).
    const Bytes before = testsupport::ReadBytes(NewFile("new.dat", "--range 1"));
    for (const auto& slot : slots) {
        const std::string channel = std::to_string(slot.channel);
        const std::string copy = File(("ch" + channel + ".dat").c_str());
        testsupport::WriteBytes(copy, before);
        RunResult r = Cli("set " + Quote(copy) + " " + channel +
                          " rx=446.00625 txtone=67.0 rxtone=D023I power=low 'name=ab 1'");
        ASSERT_EQ(r.status, 0) << channel << ": " << r.err;
        const Bytes after = testsupport::ReadBytes(copy);
        ASSERT_EQ(after.size(), before.size());
        const std::size_t recordAt = 128 + slot.record;
        const std::size_t nameAt = 128 + slot.name;
        EXPECT_EQ(Bytes(after.begin() + recordAt, after.begin() + recordAt + 16), record)
            << channel;
        EXPECT_EQ(Bytes(after.begin() + nameAt, after.begin() + nameAt + 6), name) << channel;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const bool own =
                (i >= recordAt && i < recordAt + 16) || (i >= nameAt && i < nameAt + 6);
            if (!own) {
                ASSERT_EQ(after[i], before[i]) << channel << " changed byte " << i;
            }
        }
        r = Cli("channels --csv " + Quote(copy));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Lines(r.out).back(),
                  channel + ",446.00625,446.00625,D023I,67.0,LOW,WIDE,OFF,OFF,OFF,OFF,AB 1");
    }
}

TEST_F(CliVerbsTest, SetRefusesValuesAndLeavesTheFileUntouched) {
    std::string path = NewFile("a.dat");
    ASSERT_EQ(Cli("set " + Quote(path) + " 3 rx=440").status, 0);
    Bytes before = testsupport::ReadBytes(path);
    const struct {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"3 power=medium", "LOW, HIGH"},
        {"3 rxtone=55", "67.0"},
        {"3 txtone=D023X", "D754I"},
        {"3 name=abcdefg", "up to 6"},
        {"3 name=A#", "up to 6"},
        {"3 rx=12a", "digits"},
        {"3 rx=.", "digits"},
        {"3 colour=red", "rx, tx, rxtone, txtone, power, wide, bcl, txend, scrambler, beatshift, "
                         "name"},
        {"3 power", "FIELD=VALUE"},
        {"4 power=LOW", "set rx first"},
        {"1 rx=", "channel 1"},
        {"1 tx=", "channel 1"},
        // The VHF + UHF range: channel 51 heads the second bank, 50 is not shown.
        {"51 rx=", "channel 51"},
        {"50 power=LOW", "51 to 99"},
        {"0 power=LOW", "1 to 99"},
        {"100 power=LOW", "1 to 99"},
        {"x power=LOW", "1 to 99"},
        // A later bad value refuses the whole command.
        {"3 power=LOW name=ok bcl=maybe", "ON, OFF"},
        {"3", "usage"},
    };
    for (const auto& c : cases) {
        RunResult r = Cli("set " + Quote(path) + " " + c.args);
        ExpectRefused(r, c.args, std::string(c.mentions) == "usage" ? 2 : 1);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(testsupport::ReadBytes(path), before) << c.args;
    }
}

TEST_F(CliVerbsTest, SetKeepsWhatNoEditorOwns) {
    std::string path = NewFile("a.dat");
    Bytes bytes = testsupport::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 8320u);
    auto at = [&bytes](std::size_t address) -> unsigned char& { return bytes[128 + address]; };
    at(0x08A0) |= 0x0A; // unused bits 1 and 3
    at(0x08A1) &= 0xFE; // Manual Tune flag, owned by the service login
    at(0x08A2) |= 0xCC; // unused bits 2, 3, 6 and 7
    at(0x08A8) = 0x5A;  // unused bytes
    at(0x08AC) = 0xA5;
    at(0x08AF) = 0x33;
    at(0x08E0) = 0x42;               // tuning block
    at(0x0D00) = 0x07;               // ANI code table
    at(0x0010 + 16 * 4 + 13) = 0x77; // channel 5's unused bytes
    at(0x0010 + 16 * 4 + 15) = 0x78;
    at(0x0700) = 0x99; // unassigned: what the radio keeps there stays
    at(0x0B60) = 0x98;
    at(0x0900 + 6 * 1 + 2) = 0xFF; // a gap in channel 2's name, an ANI ID digit above 9
    at(0x08B1) = 0x0A;
    testsupport::WriteBytes(File("before.dat"), bytes);
    testsupport::WriteBytes(path, bytes);

    ASSERT_EQ(Cli("set " + Quote(path) + " 2 rx=440").status, 0);
    RunResult r = Cli("diff " + Quote(File("before.dat")) + " " + Quote(path));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "$0020:0xFF -> 0x00", "$0021:0xFF -> 0x00", "$0022:0xFF -> 0x00",
                                "$0023:0xFF -> 0x44", "$0024:0xFF -> 0x00", "$0025:0xFF -> 0x00",
                                "$0026:0xFF -> 0x00", "$0027:0xFF -> 0x44", "$002E:0xFF -> 0xFE"}));
}

// Opening and saving through tevcli with an edit that changes nothing (or one
// flag) keeps every other byte of generated images: random bytes, radio-like
// images with odd values in every field, an erased radio.
TEST_F(CliVerbsTest, SetChangesOnlyTheFieldItEdits) {
    const std::vector<MemoryImage> images = testsupport::GeneratedImages(25);
    const std::string path = File("gen.dat");
    for (std::size_t i = 0; i < images.size(); ++i) {
        Bytes file(128, 0);
        const char header[] = "PC Program for KV240. Tessaline 20100117.";
        std::copy(header, header + 41, file.begin());
        file.insert(file.end(), images[i].begin(), images[i].end());
        // Channel 1 in use, so that its flags can be set.
        if (file[128 + 0x10] == 0xFF && file[128 + 0x11] == 0xFF && file[128 + 0x12] == 0xFF &&
            file[128 + 0x13] == 0xFF)
            file[128 + 0x10] = 0x00;
        testsupport::WriteBytes(path, file);
        for (const char* power : {"LOW", "HIGH"}) {
            const Bytes before = testsupport::ReadBytes(path);
            RunResult r = Cli("set " + Quote(path) + " 1 power=" + power);
            ASSERT_EQ(r.status, 0) << i << ": " << r.err;
            const Bytes after = testsupport::ReadBytes(path);
            ASSERT_EQ(after.size(), 8320u);
            for (std::size_t a = 128; a < after.size(); ++a) {
                const unsigned allowed = a == 128 + 0x1C ? 0x10u : 0u; // channel 1's power bit
                ASSERT_EQ(after[a] & ~allowed & 0xFFu, before[a] & ~allowed & 0xFFu)
                    << "image " << i << " power=" << power << " address 0x" << std::hex << a - 128;
            }
            EXPECT_EQ(after[128 + 0x1C] & 0x10, std::string(power) == "LOW" ? 0 : 0x10) << i;
        }
    }
}

// Without a range table the default ranges stand in: a new file has channel 1
// at 136 MHz, and a typed frequency is kept, not limited into an empty band.
TEST_F(CliVerbsTest, SettingsWithoutRangesUseTheDefaultBands) {
    const std::string ini = File("NoRanges.ini");
    testsupport::WriteText(ini, "[Setting]\nLanguage=0\n");
    const std::string cli =
        Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " + Quote(ini);
    const std::string path = File("n.dat");
    RunResult r = testsupport::Run(cli + " new -o " + Quote(path) + " --range 0");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(testsupport::Run(cli + " set " + Quote(path) + " 3 rx=150").status, 0);
    r = testsupport::Run(cli + " channels --csv " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 20), "1,136.00000,136.0000");
    EXPECT_EQ(lines[2].substr(0, 20), "3,150.00000,150.0000");
}

// --- hexdump and diff ------------------------------------------------------------------

TEST_F(CliVerbsTest, HexdumpShowsTheImageAsTheEepromMap) {
    std::string path = NewFile("a.dat");
    RunResult r = Cli("hexdump " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 513u);
    EXPECT_EQ(lines[0], "Addr. __0 __1 __2 __3 __4 __5 __6 __7 __8 __9 __A __B __C __D __E __F");
    EXPECT_EQ(lines[1], "000_ 4B 56 32 34 30 00 02 FF 00 40 00 47 60 13 40 17");
    EXPECT_EQ(lines[2], "001_ 00 00 60 13 00 00 60 13 FF FF FF FF 3F FF FE FF");
    EXPECT_EQ(lines[0x8B], "08A_ 15 B7 00 01 00 32 32 1E 01 02 01 02 01 01 02 01");
    EXPECT_EQ(lines[512], "1FF_ 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST_F(CliVerbsTest, DiffListsChangedBytesInAddressOrder) {
    std::string a = NewFile("a.dat");
    std::string b = NewFile("b.dat");
    RunResult r = Cli("diff " + Quote(a) + " " + Quote(b));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");

    ASSERT_EQ(Cli("set " + Quote(b) + " 1 rx=145.125 power=LOW").status, 0);
    r = Cli("diff " + Quote(a) + " " + Quote(b));
    EXPECT_EQ(r.status, 1) << r.err;
    // Channel 1 is simplex: its TX goes along with the RX.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"$0011:0x00 -> 0x25", "$0012:0x60 -> 0x51",
                                                      "$0013:0x13 -> 0x14", "$0015:0x00 -> 0x25",
                                                      "$0016:0x60 -> 0x51", "$0017:0x13 -> 0x14",
                                                      "$001C:0x3F -> 0x2F"}));
}

// --- bad files through every verb --------------------------------------------------------

TEST_F(CliVerbsTest, EveryVerbRefusesFilesThatAreNotDataFiles) {
    std::string good = NewFile("good.dat");
    const char* fixtures[] = {"datafile-empty.dat", "datafile-short.dat",
                              "datafile-wrong-header.dat", "no-such-file.dat"};
    for (const char* name : fixtures) {
        const std::string path = Fixture(name);
        const std::string bad = Quote(path);
        const Bytes before = testsupport::ReadBytes(path);
        const struct {
            std::string args;
            int status;
        } runs[] = {
            {"info " + bad, 3},
            {"channels " + bad, 3},
            {"set " + bad + " 1 power=LOW", 3},
            {"hexdump " + bad, 3},
            {"export " + bad, 3},
            {"import " + bad + " " + Quote(Fixture("exchange/all-modes.csv")), 3},
            {"diff " + bad + " " + Quote(good), 3},
            {"diff " + Quote(good) + " " + bad, 3},
        };
        for (const auto& run : runs) {
            RunResult r = Cli(run.args);
            ExpectRefused(r, run.args, run.status);
            EXPECT_EQ(r.out, "") << run.args;
        }
        EXPECT_EQ(testsupport::ReadBytes(path), before) << name;
    }
    // Wrong argument counts.
    for (const char* args :
         {"info", "channels", "hexdump", "diff a.dat", "info a b", "export", "import a.dat",
          "import a.dat b.csv --start 3 --replace", "nosuchverb"}) {
        RunResult r = Cli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(Lines(r.err).size(), 1u) << args;
    }
}

TEST_F(CliVerbsTest, BytesAfterTheImageAreIgnored) {
    RunResult r = Cli("info " + Quote(Fixture("datafile-extra-bytes.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    // The header names OTHER1; the model shown is the image's.
    EXPECT_EQ(Lines(r.out).at(0), "model: KV240");
    r = Cli("hexdump " + Quote(Fixture("datafile-extra-bytes.dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 513u);
}

} // namespace
