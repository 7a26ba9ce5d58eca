// tevcli report: the channel report as tab-separated text, and as PDF pages
// through the helper beside tevcli; bad input refused with one line.
#include "TestSupport.h"
#include "core/platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Quote;
using testsupport::RunResult;

std::string Ini(int language) {
    return "[Setting]\nCompany=Tessaline\nModelName=KV240\nFreqRange=2\nLanguage=" +
           std::to_string(language) +
           "\n[FreqNums]\nNumber=3\nFreq0=136,174,136,174,0,VHF 136-174 MHz\n"
           "Freq1=400,470,400,470,1,UHF 400-470 MHz\nFreq2=136,174,400,470,2,VHF + UHF\n";
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator && separator != '\n')
        parts.push_back(std::string());
    return parts;
}

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

class CliReportTest : public ::testing::Test {
protected:
    CliReportTest() { UseLanguage(0); }

    void UseLanguage(int language) {
        testsupport::WriteText(m_dir.File("Settings.ini"), Ini(language));
    }
    std::string Tevcli() const {
        return Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
               Quote(m_dir.File("Settings.ini"));
    }
    RunResult Cli(const std::string& args) const { return testsupport::Run(Tevcli() + " " + args); }
    std::string File(const char* name) const { return m_dir.File(name); }

    // A new data file (channel 1 programmed) with channel 2 (RX and TX) and
    // channel 5 (RX only).
    std::string TwoChannels() {
        const std::string path = File("two.dat");
        EXPECT_EQ(Cli("new -o " + Quote(path)).status, 0);
        EXPECT_EQ(Cli("set " + Quote(path) + " 2 rx=146.52000 tx=146.52000 name=BASE").status, 0);
        EXPECT_EQ(Cli("set " + Quote(path) + " 5 rx=446.00625 tx=").status, 0);
        return path;
    }

    // Exit status 2 for a usage error, 3 for a file that cannot be read or written.
    static void ExpectRefused(const RunResult& r, const std::string& what, int status = 3) {
        EXPECT_EQ(r.status, status) << what;
        EXPECT_EQ(Split(r.err, '\n').size(), 1u) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tevcli: ", 0), 0u) << what << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << what;
    }

    testsupport::TempDir m_dir;
};

TEST_F(CliReportTest, TextReportCutsIntoCells) {
    const std::string path = TwoChannels();
    const RunResult r = Cli("report " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    const std::vector<std::string> lines = Split(r.out, '\n');
    // Radio 7 lines, options 30, channel title pair, header and three rows.
    ASSERT_EQ(lines.size(), 7u + 30u + 3u + 3u);
    EXPECT_EQ(Split(lines[0], '\t'), (std::vector<std::string>{"", "Type", ""}));
    std::vector<std::string> model = Split(lines[2], '\t');
    ASSERT_EQ(model.size(), 3u);
    EXPECT_EQ(Trim(model[0]), "Model");
    EXPECT_EQ(Trim(model[1]), "KV240");
    EXPECT_EQ(Trim(Split(lines[4], '\t')[1]), "400 - 470 MHz");
    EXPECT_EQ(Trim(Split(lines[5], '\t')[1]), "136 - 174 MHz");

    const std::vector<std::string> header = Split(lines[39], '\t');
    ASSERT_EQ(header.size(), 12u);
    EXPECT_EQ(Trim(header[0]), "CH");
    EXPECT_EQ(header[11], "Name");
    EXPECT_EQ(Trim(Split(lines[40], '\t')[0]), "CH1");
    const std::vector<std::string> ch2 = Split(lines[41], '\t');
    const std::vector<std::string> ch5 = Split(lines[42], '\t');
    ASSERT_EQ(ch2.size(), 12u);
    ASSERT_EQ(ch5.size(), 12u);
    EXPECT_EQ(Trim(ch2[0]), "CH2");
    EXPECT_EQ(Trim(ch2[1]), "146.52000");
    EXPECT_EQ(ch2[11], "BASE");
    EXPECT_EQ(Trim(ch5[0]), "CH5");
    EXPECT_EQ(Trim(ch5[1]), "446.00625");
    EXPECT_EQ(Trim(ch5[2]), ""); // no TX frequency
    // Cells of one column have one width, so the columns line up.
    for (std::size_t c = 0; c + 1 < 12; ++c) {
        EXPECT_EQ(ch2[c].size(), header[c].size()) << c;
        EXPECT_EQ(ch5[c].size(), header[c].size()) << c;
    }

    // What a script does with it.
    const RunResult cut =
        testsupport::Run(Tevcli() + " report " + Quote(path) + " | grep '^CH[0-9]' | cut -f2");
    EXPECT_EQ(cut.out, "136.00000\n146.52000\n446.00625\n");
}

// The text report is English whatever Language= says; --lang zh asks for
// the Chinese one.
TEST_F(CliReportTest, LangZhGivesTheChineseReport) {
    const std::string path = TwoChannels();
    const RunResult english = Cli("report " + Quote(path));
    ASSERT_EQ(english.status, 0) << english.err;
    UseLanguage(1);
    EXPECT_EQ(Cli("report " + Quote(path)).out, english.out);
    const RunResult r = Cli("--lang zh report " + Quote(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\t功能设置\t"), std::string::npos);
    EXPECT_NE(r.out.find("\n信道2\t"), std::string::npos);
    EXPECT_EQ(english.out.find("\n信道2\t"), std::string::npos);
}

// The PDF helper is built with the desktop program; a build without it (the
// sanitizer build) refuses --pdf and says what is missing.
TEST_F(CliReportTest, PdfHasThePrintedPages) {
    const std::string path = TwoChannels();
    const std::string pdf = File("two.pdf");
    const RunResult r = Cli("report " + Quote(path) + " --pdf " + Quote(pdf));
    if (!files::FileExists(std::string(TEV_BIN_DIR) + "/tevcli-pdf")) {
        ExpectRefused(r, "no helper", 1);
        EXPECT_NE(r.err.find("tevcli-pdf"), std::string::npos) << r.err;
        EXPECT_FALSE(files::FileExists(pdf));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(r.out.empty());
    const RunResult info = testsupport::Run("pdfinfo " + Quote(pdf));
    ASSERT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("Pages:           2\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("842 x 595 pts (A4)"), std::string::npos) << info.out;
    const RunResult text = testsupport::Run("pdftotext -layout " + Quote(pdf) + " -");
    EXPECT_NE(text.out.find("Tessaline KV240"), std::string::npos); // the header title
    EXPECT_NE(text.out.find("Page 2 of 2"), std::string::npos);
    EXPECT_NE(text.out.find("446.00625"), std::string::npos);
}

// A narrow channel, BeatShift beside Name, limits the radio holds that make
// no band: the text and the PDF show each value whole, the limits as stored.
TEST_F(CliReportTest, ValuesPrintWholeAndLimitsAsStored) {
    const std::string path = TwoChannels();
    ASSERT_EQ(Cli("set " + Quote(path) +
                  " 3 rx=446.00625 wide=NARROW beatshift=ON rxtone=D754I txtone=D754I")
                  .status,
              0);
    // The image follows the file's 128-byte header; the limit words are at
    // image bytes 8 (UHF) and 12 (VHF), low byte first.
    std::vector<unsigned char> bytes = testsupport::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 8320u);
    const unsigned char limits[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x13, 0x00, 0x18};
    std::copy(std::begin(limits), std::end(limits), bytes.begin() + 128 + 8);
    testsupport::WriteBytes(path, bytes);

    struct Case {
        int language;
        const char* note;
    };
    for (const Case& c : {Case{0, "not a usable band"}, Case{1, "不是可用频段"}}) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        // The text in the language asked for; the PDF pages in Settings.ini's.
        UseLanguage(c.language);
        const RunResult r =
            Cli(std::string(c.language ? "--lang zh " : "") + "report " + Quote(path));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> uhf = Split(Split(r.out, '\n').at(4), '\t');
        const std::vector<std::string> vhf = Split(Split(r.out, '\n').at(5), '\t');
        ASSERT_EQ(uhf.size(), 3u);
        ASSERT_EQ(vhf.size(), 3u);
        EXPECT_EQ(Trim(uhf[1]), "0xFFFF - 0xFFFF");
        EXPECT_EQ(uhf[2], c.note);
        EXPECT_EQ(Trim(vhf[1]), "130 - 180 MHz");
        EXPECT_EQ(vhf[2], c.note);

        const std::string pdf = File("whole.pdf");
        if (!files::FileExists(std::string(TEV_BIN_DIR) + "/tevcli-pdf"))
            continue; // refused, as PdfHasThePrintedPages shows
        ASSERT_EQ(Cli("report " + Quote(path) + " --pdf " + Quote(pdf)).status, 0);
        const std::string layout = testsupport::Run("pdftotext -layout " + Quote(pdf) + " -").out;
        EXPECT_NE(layout.find("130 - 180 MHz"), std::string::npos);
        EXPECT_NE(layout.find("0xFFFF - 0xFFFF"), std::string::npos);
        EXPECT_NE(layout.find(c.note), std::string::npos);
        if (c.language != 0)
            continue;
        // Words with their boxes: NARROW whole, BeatShift clear of Name.
        const std::string boxes = testsupport::Run("pdftotext -bbox " + Quote(pdf) + " -").out;
        const auto box = [&boxes](const std::string& word, double& xMin, double& xMax) {
            const std::size_t at = boxes.find("\">" + word + "</word>");
            if (at == std::string::npos)
                return false;
            const std::size_t start = boxes.rfind("<word", at);
            return std::sscanf(boxes.c_str() + start,
                               "<word xMin=\"%lf\" yMin=\"%*f\" xMax=\"%lf\"", &xMin, &xMax) == 2;
        };
        double narrowMin = 0, narrowMax = 0, beatMin = 0, beatMax = 0, nameMin = 0, nameMax = 0;
        EXPECT_TRUE(box("NARROW", narrowMin, narrowMax)) << layout;
        ASSERT_TRUE(box("BeatShift", beatMin, beatMax)) << layout;
        ASSERT_TRUE(box("Name", nameMin, nameMax)) << layout;
        EXPECT_GT(nameMin - beatMax, 72.0 / 25.4) << "less than 1 mm between BeatShift and Name";
    }
}

TEST_F(CliReportTest, BadInputIsRefusedAndNothingIsWritten) {
    const std::string path = TwoChannels();
    const std::string before = testsupport::ReadText(path);
    const std::string wrongHeader = std::string(TEV_TEST_DATA) + "/datafile-wrong-header.dat";
    struct Case {
        const char* what;
        std::string args;
        int status;
    };
    // Without the PDF helper (a build without the desktop program) --pdf is
    // refused before any file is looked at.
    const int pdfFileStatus = files::FileExists(std::string(TEV_BIN_DIR) + "/tevcli-pdf") ? 3 : 1;
    const Case cases[] = {
        {"no file", "report", 2},
        {"two files", "report " + Quote(path) + " " + Quote(path), 2},
        {"--pdf without a name", "report " + Quote(path) + " --pdf", 2},
        {"missing file", "report " + Quote(File("none.dat")), 3},
        {"not a data file", "report " + Quote(wrongHeader), 3},
        {"PDF in a missing folder",
         "report " + Quote(path) + " --pdf " + Quote(File("missing/out.pdf")), pdfFileStatus},
        {"PDF over a folder", "report " + Quote(path) + " --pdf " + Quote(m_dir.Path()),
         pdfFileStatus},
    };
    for (const Case& c : cases)
        ExpectRefused(Cli(c.args), c.what, c.status);
    EXPECT_FALSE(testsupport::Run("test -e " + Quote(File("missing/out.pdf"))).status == 0);
    EXPECT_EQ(testsupport::ReadText(path), before);
}

} // namespace
