/*
 * Runs the tevcli executable as a child process on files in a temporary directory, then checks its
 * exit status, standard output and error text. The fixture writes two settings files that differ
 * only in Language. It makes data files either with the CLI's own new verb or by putting the
 * data-file header in front of a generated image, and it strips that header again so images can be
 * compared. Tests chain verbs: set edits a file, dump and load round-trip it, get reads keys back,
 * and diff reports differences. Status 0 means success or no difference, 1 a refused input or
 * differing files, and 2 a usage error.
 */
#include "ImageGenerator.h"
#include "TestSupport.h"
#include "core/document/DataFile.h"
#include "core/platform/Files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Lines;
using testsupport::Quote;
using testsupport::RunResult;
using Bytes = std::vector<unsigned char>;

// Returns the same settings text for every call except the Language value, so the two files the
// fixture writes describe the same frequency ranges.
std::string SettingsIni(int language) {
    return std::string("[Setting]\n"
                       "ModelList=KV240\n"
                       "ModelName=KV240\n"
                       "FreqRange=2\n"
                       "Language=") +
           std::to_string(language) +
           "\n"
           "[FreqNums]\n"
           "Number=3\n"
           "Freq0=136,174,136,174,0,VHF 136-174 MHz\n"
           "Freq1=400,470,400,470,1,UHF 400-470 MHz\n"
           "Freq2=136,174,400,470,2,VHF + UHF\n";
}

// tevcli dump, load, get, set KEY=VALUE and diff --fields as a script runs them.
class CliConfigTest : public ::testing::Test {
protected:
    // Both settings files exist before any test body runs; Chinese.ini is only used to show that
    // diff output does not change with the language.
    CliConfigTest() {
        testsupport::WriteText(m_dir.File("Settings.ini"), SettingsIni(0));
        testsupport::WriteText(m_dir.File("Chinese.ini"), SettingsIni(1));
    }

    // Every path is quoted so a space in the temporary directory cannot split an argument.
    // settings picks which file under m_dir goes to --settings, and TEV_BIN_DIR is a build-time
    // define for the directory holding tevcli.
    RunResult Cli(const std::string& args, const char* settings = "Settings.ini") {
        return testsupport::Run(Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
                                Quote(m_dir.File(settings)) + " " + args);
    }
    std::string File(const char* name) { return m_dir.File(name); }
    // Tests start from a file the program itself wrote for range 2, not from hand-built bytes. A
    // failed run is recorded, but the path is still returned.
    std::string NewFile(const char* name) {
        RunResult r = Cli("new -o " + Quote(File(name)) + " --range 2");
        EXPECT_EQ(r.status, 0) << r.err;
        return File(name);
    }
    // A data file holding image, with the program's header.
    std::string FileWith(const MemoryImage& image, const char* name) {
        // The header area starts as all zero bytes, and only its first kHeaderTextSize bytes get
        // the header text. The image follows directly at offset kHeaderSize.
        Bytes bytes(CDataFile::kHeaderSize, 0);
        std::copy(CDataFile::kHeaderText, CDataFile::kHeaderText + CDataFile::kHeaderTextSize,
                  bytes.begin());
        bytes.insert(bytes.end(), image.begin(), image.end());
        testsupport::WriteBytes(File(name), bytes);
        return File(name);
    }
    // A file shorter than the header gives an empty image instead of a reversed iterator range, so
    // a short output compares unequal rather than crashing.
    static Bytes ImageOf(const std::string& path) {
        Bytes bytes = testsupport::ReadBytes(path);
        return bytes.size() < CDataFile::kHeaderSize
                   ? Bytes()
                   : Bytes(bytes.begin() + CDataFile::kHeaderSize, bytes.end());
    }

    testsupport::TempDir m_dir;
};

// Covers a file the program made and then edited, and also a generated image the program never
// wrote. For each one, dump to a file must equal dump to stdout, load must rebuild the same image,
// and diff must find nothing.
TEST_F(CliConfigTest, DumpThenLoadGivesTheSameDataFile) {
    std::string a = NewFile("a.dat");
    ASSERT_EQ(Cli("set " + Quote(a) + " 3 rx=446.00625 rxtone=D023I name=gate").status, 0);
    const std::string odd =
        FileWith(testsupport::GenerateImage(testsupport::ImageKind::RadioLike, 7), "odd.dat");
    for (const std::string& path : {a, odd}) {
        const std::string yaml = path + ".yaml";
        RunResult r = Cli("dump " + Quote(path) + " -o " + Quote(yaml));
        ASSERT_EQ(r.status, 0) << r.err;
        // Without -o, dump writes the YAML to standard output, and it must match what -o wrote
        // byte for byte.
        EXPECT_EQ(Cli("dump " + Quote(path)).out, testsupport::ReadText(yaml));
        r = Cli("load " + Quote(yaml) + " -o " + Quote(File("back.dat")));
        ASSERT_EQ(r.status, 0) << r.err;
        // Only the bytes after the header are compared, so the header bytes load writes are not
        // part of this check.
        EXPECT_EQ(ImageOf(File("back.dat")), ImageOf(path)) << path;
        EXPECT_EQ(Cli("diff " + Quote(path) + " " + Quote(File("back.dat"))).status, 0);
    }
}

// The YAML sets only options.vox_level, so with --base every other field comes from base. The
// field diff therefore shows exactly one line, vox level 2 changed to 4. The channel 3 frequency
// set earlier must survive, because it does not appear in the diff.
TEST_F(CliConfigTest, LoadTakesTheBaseForKeysLeftOut) {
    std::string base = NewFile("base.dat");
    ASSERT_EQ(Cli("set " + Quote(base) + " 3 rx=446.00625").status, 0);
    testsupport::WriteText(File("part.yaml"), "format: 1\noptions:\n  vox_level: 4\n");
    RunResult r = Cli("load " + Quote(File("part.yaml")) + " -o " + Quote(File("out.dat")) +
                      " --base " + Quote(base));
    ASSERT_EQ(r.status, 0) << r.err;
    r = Cli("diff " + Quote(base) + " " + Quote(File("out.dat")) + " --fields");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "options.vox_level: 2 -> 4\n");
}

TEST_F(CliConfigTest, LoadRefusesBadInputWithItsPlaceAndWritesNothing) {
    std::string out = NewFile("out.dat");
    const Bytes before = testsupport::ReadBytes(out);
    testsupport::WriteText(File("bad.yaml"), "format: 1\noptions:\n  tota: 61s\n");
    RunResult r = Cli("load " + Quote(File("bad.yaml")) + " -o " + Quote(out));
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.err);
    // The error text must be exactly two lines. rfind with position 0 tests only whether the first
    // line starts with the expected text.
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0].rfind("tevcli: " + File("bad.yaml") +
                                 ":3:9: options.tota '61s' is not "
                                 "allowed; allowed: OFF, 15s",
                             0),
              0u)
        << lines[0];
    // A refused load leaves an existing output file byte-identical and creates no output file when
    // none existed.
    EXPECT_EQ(testsupport::ReadBytes(out), before);
    r = Cli("load " + Quote(File("bad.yaml")) + " -o " + Quote(File("new.dat")));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(files::FileExists(File("new.dat")));
}

// Keys use dotted paths. Quoting the last argument keeps the space in "CH 1" inside one argument.
// get prints canonical text, so 145.5 comes back as 145.50000, while the fm value keeps 95.5.
TEST_F(CliConfigTest, GetAndSetTakeAnyKeyOfTheText) {
    std::string a = NewFile("a.dat");
    RunResult r = Cli("set " + Quote(a) +
                      " options.vox_level=3 vfo.a.rx=145.5 fm.3=95.5 ani.2.5=1234 "
                      "'channels.1.name=CH 1'");
    ASSERT_EQ(r.status, 0) << r.err;
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"options.vox_level", "3\n"},
                 {"vfo.a.rx", "145.50000\n"},
                 {"fm.3", "95.5\n"},
                 {"ani.2.5", "1234\n"},
                 {"channels.1.name", "CH 1\n"}};
    for (const auto& c : cases) {
        r = Cli("get " + Quote(a) + " " + c.key);
        EXPECT_EQ(r.status, 0) << c.key << r.err;
        EXPECT_EQ(r.out, c.value) << c.key;
    }
    // Refused keys and values leave the file as it is.
    const Bytes before = testsupport::ReadBytes(a);
    // Each set is refused as a whole. The last case pairs a valid fm.3 value with a tone that is
    // not in the list, and the byte comparison below shows that even the valid part was not
    // written.
    for (const char* args : {"options.vox_level=9", "options.colour=red", "vfo.a.rx=300",
                             "fm.3=95.5 channels.1.rxtone=88.4"}) {
        r = Cli("set " + Quote(a) + " " + args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("left unchanged"), std::string::npos) << r.err;
    }
    EXPECT_EQ(testsupport::ReadBytes(a), before);
    // An unknown key fails with status 1, and the error text names vox_level.
    r = Cli("get " + Quote(a) + " options.colour");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vox_level"), std::string::npos) << r.err;
}

// Two freshly made files compare equal with empty output. After three edits to b, the field lines
// must come in this order and in English under both settings files. An ANI digit that is not set
// prints as "".
TEST_F(CliConfigTest, DiffByFieldPrintsEnglishSettingsWhateverTheLanguage) {
    std::string a = NewFile("a.dat");
    std::string b = NewFile("b.dat");
    RunResult r = Cli("diff " + Quote(a) + " " + Quote(b) + " --fields");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(Cli("set " + Quote(b) + " options.tota=60s channels.1.rxtone=88.5 ani.4.2=77").status,
              0);
    const std::vector<std::string> expected = {
        "options.tota: 30s -> 60s", "channels.1.rxtone: OFF -> 88.5", "ani.4.2: \"\" -> 77"};
    for (const char* settings : {"Settings.ini", "Chinese.ini"}) {
        r = Cli("diff " + Quote(a) + " " + Quote(b) + " --fields", settings);
        EXPECT_EQ(r.status, 1) << settings;
        EXPECT_EQ(Lines(r.out), expected) << settings;
    }
}

// rx=440 puts channel 3 in use first. 88.4 is not in the tone list, so the error is one line under
// 200 characters naming the three nearest tones, closest first: 88.5 is 0.1 away, 85.4 is 3.0 away
// and 91.5 is 3.1 away.
TEST_F(CliConfigTest, AWrongToneNamesTheNearestTones) {
    std::string a = NewFile("a.dat");
    ASSERT_EQ(Cli("set " + Quote(a) + " 3 rx=440").status, 0);
    RunResult r = Cli("set " + Quote(a) + " 3 rxtone=88.4");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err).size(), 1u);
    EXPECT_NE(r.err.find("nearest: 88.5, 85.4, 91.5;"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 200u) << r.err;
}

// Each verb's help exits 0, names a term specific to that verb and keeps every line within 80
// columns.
TEST_F(CliConfigTest, HelpFitsEightyColumnsAndUsageErrorsAreStatusTwo) {
    const struct {
        const char* verb;
        const char* mentions;
    } verbs[] = {{"dump", "raw:"},
                 {"load", "RADIO.yaml:LINE:COLUMN"},
                 {"get", "options.vox_level"},
                 {"set", "options.tota"},
                 {"diff", "--fields"}};
    for (const auto& v : verbs) {
        RunResult r = Cli(std::string(v.verb) + " --help");
        EXPECT_EQ(r.status, 0) << v.verb;
        EXPECT_NE(r.out.find(v.mentions), std::string::npos) << v.verb << "\n" << r.out;
        for (const std::string& line : Lines(r.out))
            EXPECT_LE(line.size(), 80u) << v.verb << ": " << line;
    }
    std::string a = NewFile("a.dat");
    // Each of these is malformed: a missing file, an extra argument, -o without a value, get
    // without a key, diff with one file, or set with an empty key. Each must give status 2 and a
    // single error line.
    for (const std::string& args :
         {std::string("dump"), "dump " + Quote(a) + " extra", "dump " + Quote(a) + " -o",
          std::string("load a.yaml"), std::string("load a.yaml -o"), std::string("get"),
          "get " + Quote(a), "diff " + Quote(a) + " --fields", "set " + Quote(a) + " =3"}) {
        RunResult r = Cli(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << args;
    }
}

} // namespace
