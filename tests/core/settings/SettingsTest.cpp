/*
 * Tests for CSettings against a temporary program folder: each test writes a Settings.ini (or
 * none) and two small language files, builds the settings from a path inside that folder, loads a
 * language, then checks fields, lookups and what is written back. Load turns write-back at exit
 * off, so reading tests leave the file untouched; write-back tests leave it on or call WriteBack
 * directly. ShownMessages installs a handler through messages::SetHandler to capture what
 * ReportLoadProblems reports. WriteBackWithFileSizeLimit runs a write-back in a forked child under
 * a file-size limit, as on a full disk.
 */
#include "core/settings/Settings.h"

#include "TestSupport.h"
#include "core/platform/Profile.h"

#include "core/settings/Messages.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// A program folder with small language files of our own, so the tests do not
// depend on the wording of the shipped ones.
class SettingsFolder : public TempDir {
public:
    // Settings.ini is written only for a non-null ini, so a null ini gives a folder without a
    // settings file. Both language files are written every time. In them, keys S02 plus five
    // digits are texts for GetText and S01 plus five digits are messages for GetMessage, so
    // S0257600 is text 57600.
    explicit SettingsFolder(const char* ini) {
        if (ini)
            WriteText(File("Settings.ini"), ini);
        WriteText(File("QLB_EN.lng"), "[Setting]\nS0200128=Programming Software\n"
                                      "S0200007=seven\nS0257600=&New\nS0100810=Not a data file.\n");
        WriteText(File("QLB_CN.lng"), "[Setting]\nS0200128=CN128\n");
    }
    // The settings are built from a path inside the folder, and m_strExeDir comes out as the
    // folder itself. Write-back is switched off before LoadLanguage, so a failing assertion that
    // destroys the object early still leaves Settings.ini as written.
    std::unique_ptr<CSettings> Load() const {
        auto s = std::make_unique<CSettings>(File("tev"));
        s->m_bWriteBackAtExit = false;
        s->LoadLanguage();
        return s;
    }
};

// With no Settings.ini the title is the empty company, a space and text 128. The file stays empty
// or absent because Load turned write-back off.
TEST(Settings, WithoutSettingsFileEverythingHasItsDefault) {
    SettingsFolder dir(nullptr);
    auto s = dir.Load();
    EXPECT_EQ(s->m_nComPort, 1);
    EXPECT_EQ(s->m_strModelName, "");
    EXPECT_EQ(s->m_nFreqRange, 0);
    EXPECT_EQ(s->m_nRangeCount, 0);
    EXPECT_TRUE(s->m_pRanges.empty());
    EXPECT_EQ(s->m_nLanguage, 0);
    EXPECT_EQ(s->m_strLangPath, dir.File("QLB_EN.lng"));
    EXPECT_EQ(s->ComposeTitle(), " Programming Software");
    EXPECT_EQ(s->m_strExeDir, dir.Path());
    EXPECT_EQ(s->m_strIniPath, dir.File("Settings.ini"));
    EXPECT_FALSE(testsupport::ReadText(dir.File("Settings.ini")).size() > 0); // nothing created
}

struct LanguageCase {
    const char* ini;
    const char* file;
    const char* title;
};

class SettingsLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SettingsLanguage, SelectsFileAndComposesTitle) {
    SettingsFolder dir(GetParam().ini);
    auto s = dir.Load();
    EXPECT_EQ(s->m_strLangPath, dir.File(GetParam().file));
    EXPECT_EQ(s->ComposeTitle(), GetParam().title);
}

// Language 0 or absent picks QLB_EN.lng, while 1 and 2 both pick QLB_CN.lng. Only 1 joins company
// and text 128 without a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLanguage,
    ::testing::Values(LanguageCase{"[Setting]\nCompany=Tessaline\n", "QLB_EN.lng",
                                   "Tessaline Programming Software"},
                      LanguageCase{"[Setting]\nCompany=Tessaline\nLanguage=0\n", "QLB_EN.lng",
                                   "Tessaline Programming Software"},
                      LanguageCase{"[Setting]\nCompany=Tessaline\nLanguage=1\n", "QLB_CN.lng",
                                   "TessalineCN128"},
                      LanguageCase{"[Setting]\nCompany=Tessaline\nLanguage=2\n", "QLB_CN.lng",
                                   "Tessaline CN128"}));

// ModelList splits at commas and drops the empty item between them. Only the sixth comma field of
// Freq1 becomes the name, so ", wide" is lost. ActiveRange returns a reference into m_pRanges at
// m_nFreqRange.
TEST(Settings, ReadsEveryKey) {
    SettingsFolder dir("[Setting]\nComPort=4\nModelName=KV240X\nModelList=KV240,,KV241\n"
                       "Company=Tessaline\nFreqRange=1\nTPassword=secret\n"
                       "[FreqNums]\nNumber=2\nFreq0=136,174,136,174,7,VHF\n"
                       "Freq1=400,470,400,470,8,UHF 400-470, wide\n[Level]\nLevel=9\n");
    auto s = dir.Load();
    EXPECT_EQ(s->m_nComPort, 4);
    EXPECT_EQ(s->m_strModelName, "KV240X");
    EXPECT_EQ(s->ModelNames(), (std::vector<std::string>{"KV240", "KV241"}));
    EXPECT_EQ(s->m_strCompany, "Tessaline");
    EXPECT_EQ(s->m_nFreqRange, 1);
    EXPECT_EQ(s->m_strTPassword, "secret");
    EXPECT_EQ(s->GetLevel(), 9);
    ASSERT_EQ(s->m_nRangeCount, 2);
    const FreqRangeEntry& uhf = s->m_pRanges[1];
    EXPECT_EQ(uhf.lo1, 400);
    EXPECT_EQ(uhf.hi2, 470);
    EXPECT_EQ(uhf.tag, 8);
    EXPECT_EQ(uhf.name, "UHF 400-470"); // the name is the sixth field
    EXPECT_EQ(&s->ActiveRange(), &s->m_pRanges[1]);
}

// Number=3 sizes the table even though Freq2 is absent. A field that does not start with digits
// reads 0 ("abc"), and "12x" keeps its leading 12.
TEST(Settings, ShortRangeKeyLeavesMissingFieldsZero) {
    SettingsFolder dir("[FreqNums]\nNumber=3\nFreq0=136,174\nFreq1=abc,12x\n");
    auto s = dir.Load();
    ASSERT_EQ(s->m_pRanges.size(), 3u);
    const FreqRangeEntry& r = s->m_pRanges[0];
    EXPECT_EQ(r.lo1, 136);
    EXPECT_EQ(r.hi1, 174);
    EXPECT_EQ(r.lo2, 0);
    EXPECT_EQ(r.hi2, 0);
    EXPECT_EQ(r.tag, 0);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(s->m_pRanges[1].lo1, 0);
    EXPECT_EQ(s->m_pRanges[1].hi1, 12);
    EXPECT_EQ(s->m_pRanges[2].lo1, 0); // key missing altogether
}

// ActiveRange clamps its index: 7 and -3 both land on the last entry. With Number=-5 the count is
// 0 and ActiveRange still returns an entry of zeros with an empty name.
TEST(Settings, RangeIndexOutsideTableNeverReadsOutsideIt) {
    SettingsFolder dir("[Setting]\nFreqRange=7\n[FreqNums]\nNumber=2\n"
                       "Freq0=136,174,136,174,0,VHF\nFreq1=400,470,400,470,1,UHF\n");
    auto s = dir.Load();
    EXPECT_EQ(s->ActiveRange().name, "UHF"); // the last entry
    s->m_nFreqRange = -3;
    EXPECT_EQ(s->ActiveRange().name, "UHF");

    SettingsFolder none("[Setting]\nFreqRange=2\n[FreqNums]\nNumber=-5\n");
    auto t = none.Load();
    EXPECT_EQ(t->m_nRangeCount, 0);
    EXPECT_EQ(t->ActiveRange().lo1, 0);
    EXPECT_EQ(t->ActiveRange().name, "");
}

// FreqRange is held to 0..2. Any number outside that, negatives included, reads as 2, while
// non-numeric text reads as 0.
TEST(Settings, RangeIndexIsReadAsOneOfTheThreeBandSettings) {
    const struct {
        const char* value;
        int index;
    } cases[] = {{"0", 0},    {"1", 1}, {"2", 2},   {"-1", 2},
                 {"-300", 2}, {"3", 2}, {"258", 2}, {"x", 0}};
    for (const auto& c : cases) {
        SettingsFolder dir((std::string("[Setting]\nFreqRange=") + c.value + "\n").c_str());
        EXPECT_EQ(dir.Load()->m_nFreqRange, c.index) << c.value;
    }
}

// A value of 150 bytes keeps its first 99.
TEST(Settings, TextValuesAreCutAtHundredBytes) {
    std::string longName(150, 'M');
    SettingsFolder dir(("[Setting]\nModelName=" + longName + "\n").c_str());
    auto s = dir.Load();
    EXPECT_EQ(s->m_strModelName, std::string(99, 'M'));
}

// The destructor rewrites ComPort in place and adds FreqRange and ModelName at the end of
// [Setting], before [FreqNums]. The comment line and other keys stay as they were. The second
// object reads the whole name back and does not write again.
TEST(Settings, WritesThreeKeysBackAtExitAndKeepsTheRest) {
    const char* ini = "; my settings\n[Setting]\nComPort=1\nCompany=Tessaline\n"
                      "[FreqNums]\nNumber=0\n";
    SettingsFolder dir(ini);
    {
        CSettings s(dir.File("tev"));
        s.m_nComPort = 3;
        s.m_nFreqRange = 2;
        s.m_strModelName = "KV240-LONGNAME"; // kept whole, not cut to the image's six bytes
    }
    EXPECT_EQ(ReadText(dir.File("Settings.ini")),
              "; my settings\n[Setting]\nComPort=3\nCompany=Tessaline\nFreqRange=2\n"
              "ModelName=KV240-LONGNAME\n[FreqNums]\nNumber=0\n");
    CSettings again(dir.File("tev"));
    again.m_bWriteBackAtExit = false;
    EXPECT_EQ(again.m_strModelName, "KV240-LONGNAME");
}

// Leaving the first object with write-back off creates nothing. The second creates the file with
// only the three written keys.
TEST(Settings, WriteBackCreatesMissingFileAndCanBeSwitchedOff) {
    SettingsFolder dir(nullptr);
    {
        CSettings s(dir.File("tev"));
        s.m_bWriteBackAtExit = false;
    }
    EXPECT_EQ(ReadText(dir.File("Settings.ini")), "");
    { CSettings s(dir.File("tev")); }
    EXPECT_EQ(ReadText(dir.File("Settings.ini")),
              "[Setting]\nComPort=1\nFreqRange=0\nModelName=\n");
}

// A number is looked up only under its own prefix, so text 7 and message 810 are not found the
// other way round.
TEST(Settings, LookupsUseTheirKeyPrefixes) {
    SettingsFolder dir(nullptr);
    auto s = dir.Load();
    EXPECT_EQ(s->GetText(7), "seven");
    EXPECT_EQ(s->GetText(57600), "&New");
    EXPECT_EQ(s->GetMessage(810), "Not a data file.");
    EXPECT_EQ(s->GetMessage(7), "");  // a text is not a message
    EXPECT_EQ(s->GetText(810), "");   // and the other way round
    EXPECT_EQ(s->GetText(99999), ""); // missing key
}

// Texts stop at 25599 bytes and messages at 255, but a UTF-8 character is never split. The 254 'c'
// bytes plus a three-byte character make 257 bytes; cutting at 255 would keep one lead byte, so
// the whole character goes and 254 remain.
TEST(Settings, LookupsAreCutAtTheirBufferLimits) {
    SettingsFolder dir(nullptr);
    std::string longText(30000, 't');
    std::string longMessage(300, 'm');
    // 254 bytes, then a three-byte character that the 255-byte limit would cut.
    std::string cutCharacter = std::string(254, 'c') + "\xE6\x97\xA0";
    WriteText(dir.File("QLB_EN.lng"), "[Setting]\nS0200001=" + longText + "\nS0100001=" +
                                          longMessage + "\nS0100002=" + cutCharacter + "\n");
    auto s = dir.Load();
    EXPECT_EQ(s->GetText(1).size(), 25599u);
    EXPECT_EQ(s->GetMessage(1).size(), 255u);
    EXPECT_EQ(s->GetMessage(2), std::string(254, 'c'));
}

// A file of unreadable bytes and a NUL yields empty texts, as does a deleted file. ValueToText
// then gives "" and TextToValue gives -1.
TEST(Settings, MissingOrGarbageLanguageFileGivesEmptyTexts) {
    SettingsFolder dir(nullptr);
    WriteText(dir.File("QLB_EN.lng"), std::string("\xFF\xFE\x00[Set\x80ting]\n=\n\n[", 15));
    auto s = dir.Load();
    EXPECT_EQ(s->GetText(128), "");
    std::remove(dir.File("QLB_EN.lng").c_str());
    EXPECT_EQ(s->GetText(128), "");
    EXPECT_EQ(s->ValueToText(1, 0), "");
    EXPECT_EQ(s->TextToValue(1, "X"), -1);
}

// Text 1120 splits at ';' into items, and each keeps only what comes before its comma:
// "No.,30;Freq,80" appends "No." and "Freq" after the existing entry.
TEST(Settings, SplitTextAppendsPlainItems) {
    SettingsFolder dir(nullptr);
    WriteText(dir.File("QLB_EN.lng"), "[Setting]\nS0201120=No.,30;Freq,80\n");
    auto s = dir.Load();
    std::vector<std::string> list{"first"};
    s->SplitText(1120, list);
    s->SplitText(1121, list); // empty: appends nothing
    EXPECT_EQ(list, (std::vector<std::string>{"first", "No.", "Freq"}));
}

// Load, write back, load again: the same values; written again: the same
// bytes. Over files with every line-end style, quoted and blank-edged values,
// a last line without its end and names cut at 99 bytes.
TEST(Settings, WriteBackIsAFixedPoint) {
    // Three line ends, eight names, with and without a final line end, each short and long, give
    // 96 numbered rounds.
    const char* const kEnds[] = {"\n", "\r\n", "\r"};
    const char* const kModels[] = {"KV240", "\"KV240 \"", " KV",    "'q'",
                                   "\"\"",  "M  ",        "\"\"\"", "K\tV"};
    // Ninety-eight N, a space and "tail" make 103 bytes. The 99-byte cut keeps the space as the
    // value's last byte, so blank-edged values arise from cutting too.
    const std::string kLong = std::string(98, 'N') + " tail";
    int round = 0;
    for (const char* end : kEnds) {
        for (const char* model : kModels) {
            for (bool lastLineEnds : {true, false}) {
                for (const std::string& name : {std::string(model), kLong}) {
                    SCOPED_TRACE(++round);
                    std::string ini = std::string("[Setting]") + end + "ModelName=" + name + end +
                                      "Company=Tessaline" + (lastLineEnds ? end : "");
                    SettingsFolder dir(ini.c_str());
                    std::string first, second;
                    std::string model1, company1;
                    {
                        auto s = dir.Load();
                        model1 = s->m_strModelName;
                        company1 = s->m_strCompany;
                        // The first write may normalise the file; only the second write must
                        // reproduce it byte for byte.
                        ASSERT_TRUE(s->WriteBack());
                        first = ReadText(dir.File("Settings.ini"));
                    }
                    auto again = dir.Load();
                    EXPECT_EQ(again->m_strModelName, model1);
                    EXPECT_EQ(again->m_strCompany, company1);
                    EXPECT_EQ(company1, "Tessaline");
                    ASSERT_TRUE(again->WriteBack());
                    second = ReadText(dir.File("Settings.ini"));
                    EXPECT_EQ(second, first);
                    // The file's own line ends are kept: none of another style.
                    const char other = std::string(end) == "\n" ? '\r' : '\n';
                    if (std::string(end) != "\r\n") {
                        EXPECT_EQ(second.find(other), std::string::npos);
                    }
                }
            }
        }
    }
}

// Collects what messages::Show is given while it lives.
class ShownMessages {
public:
    // Each text is recorded and answered with kAnswerOk. The handler captures this, so the
    // destructor resets it to nullptr before the object goes away.
    ShownMessages() {
        messages::SetHandler([this](const std::string& text, unsigned) {
            m_texts.push_back(text);
            return messages::kAnswerOk;
        });
    }
    ~ShownMessages() { messages::SetHandler(nullptr); }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

// Freq1's hi2 is refused, set to 0, and its other fields and name are kept. One message joins text
// 2050 with the section and key. Freq2's 999 is accepted.
TEST(Settings, BandLimitsTheImageCannotHoldAreRefusedByKey) {
    SettingsFolder dir("[FreqNums]\nNumber=3\nFreq0=136,174,400,470,0,OK\n"
                       "Freq1=136,174,400,42950,1,Huge\nFreq2=999,999,999,999,2,Top\n");
    WriteText(dir.File("QLB_EN.lng"), "[Setting]\nS0102050=Band limit refused:\n");
    auto s = dir.Load();
    ASSERT_EQ(s->m_pRanges.size(), 3u);
    EXPECT_EQ(s->m_pRanges[0].hi2, 470);
    EXPECT_EQ(s->m_pRanges[1].hi2, 0);
    EXPECT_EQ(s->m_pRanges[1].name, "Huge");
    EXPECT_EQ(s->m_pRanges[2].hi2, 999); // 999.00000 fits
    ShownMessages shown;
    s->ReportLoadProblems();
    ASSERT_EQ(shown.Texts().size(), 1u);
    EXPECT_EQ(shown.Texts()[0], "Band limit refused: [FreqNums] Freq1");
}

TEST(Settings, FilesTooLargeAreRefusedWithTheirName) {
    // The padding line alone exceeds Profile::kMaxFileBytes, so neither file is read. ComPort
    // stays at its default 1, text 128 is empty, and the problems are reported settings file
    // first.
    const std::string padding = "; " + std::string(Profile::kMaxFileBytes, 'x') + "\n";
    SettingsFolder dir(("[Setting]\nComPort=5\n" + padding).c_str());
    WriteText(dir.File("QLB_EN.lng"), "[Setting]\nS0200128=Title\n" + padding);
    auto s = dir.Load();
    EXPECT_EQ(s->m_nComPort, 1);
    EXPECT_EQ(s->GetText(128), "");
    ShownMessages shown;
    s->ReportLoadProblems();
    ASSERT_EQ(shown.Texts().size(), 2u);
    EXPECT_EQ(shown.Texts()[0],
              "This file is too large and was not read: " + dir.File("Settings.ini"));
    EXPECT_EQ(shown.Texts()[1],
              "This file is too large and was not read: " + dir.File("QLB_EN.lng"));
}

// The write-back in a child whose files may not grow beyond limit bytes, as on
// a full disk; answers what it answered and what it told the user.
bool WriteBackWithFileSizeLimit(const SettingsFolder& dir, rlim_t limit, std::string& told) {
    // told.txt is opened before the limit is set, so it can be created and truncated; the handler
    // writes each shown text into it for the parent to read.
    const std::string out = dir.File("told.txt");
    pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // child. The 200-byte model name makes the new file larger than 120 bytes.
        signal(SIGXFSZ, SIG_IGN);
        auto s = dir.Load();
        s->m_strModelName = std::string(200, 'M');
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        messages::SetHandler([fd](const std::string& text, unsigned) {
            ssize_t n = ::write(fd, text.data(), text.size());
            (void)n;
            return messages::kAnswerOk;
        });
        // _exit ends the child without running exit handlers or destructors that belong to the
        // parent's test run. The exit status carries WriteBack's answer.
        _exit(s->WriteBack() ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    told = ReadText(out);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Settings, AFailedWriteBackLeavesTheFileAndNamesIt) {
    const std::string before = "[Setting]\nComPort=1\nModelName=KV240\nTPassword=secret\n";
    SettingsFolder dir(before.c_str());
    WriteText(dir.File("QLB_EN.lng"), "[Setting]\nS0102049=Not saved:\n");
    std::string told;
    // Under 120 bytes the write fails and the old contents survive unchanged. The user is told
    // text 2049 followed by the file's path.
    EXPECT_FALSE(WriteBackWithFileSizeLimit(dir, 120, told));
    EXPECT_EQ(ReadText(dir.File("Settings.ini")), before);
    EXPECT_EQ(told, "Not saved: " + dir.File("Settings.ini"));
    EXPECT_TRUE(WriteBackWithFileSizeLimit(dir, 4096, told)); // control: room enough
    EXPECT_NE(ReadText(dir.File("Settings.ini")), before);
}

// A plain write-back keeps Language=1 and appends the three keys after it. SetLanguage(0) changes
// the language path and title at once, and the following write-back stores 0 for the next load.
TEST(Settings, ALanguageChosenInTheProgramIsWrittenBackAndOnlyThen) {
    SettingsFolder dir("[Setting]\nLanguage=1\n");
    {
        auto s = dir.Load();
        s->m_bWriteBackAtExit = true; // a file read and written back keeps Language=1
    }
    EXPECT_EQ(ReadText(dir.File("Settings.ini")),
              "[Setting]\nLanguage=1\nComPort=1\nFreqRange=0\nModelName=\n");
    {
        auto s = dir.Load();
        s->SetLanguage(0);
        EXPECT_EQ(s->m_strLangPath, dir.File("QLB_EN.lng"));
        EXPECT_EQ(s->ComposeTitle(), " Programming Software"); // at once, not at the next start
        s->m_bWriteBackAtExit = true;
    }
    auto again = dir.Load();
    EXPECT_EQ(again->m_nLanguage, 0);
}

struct PacingCase {
    const char* ini;
    CSettings::LinkPacing pacing;
    std::size_t problems;
};

class SettingsPacing : public ::testing::TestWithParam<PacingCase> {};

// An absent Pacing key gives Answer without a problem. "fast" is unknown, so it falls back to
// Documented and reports one problem naming the value after text 2290.
TEST_P(SettingsPacing, ReadsLinkPacingAndFallsBackToTheDocumentedOne) {
    SettingsFolder dir(GetParam().ini);
    WriteText(dir.File("QLB_EN.lng"), "[Setting]\nS0102290=Unknown pacing:\n");
    auto s = dir.Load();
    EXPECT_EQ(s->m_pacing, GetParam().pacing);
    ShownMessages shown;
    s->ReportLoadProblems();
    EXPECT_EQ(shown.Texts().size(), GetParam().problems);
    if (GetParam().problems) {
        EXPECT_EQ(shown.Texts()[0], "Unknown pacing: fast");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPacing,
    ::testing::Values(PacingCase{nullptr, CSettings::LinkPacing::Answer, 0},
                      PacingCase{"[Link]\nPacing=answer\n", CSettings::LinkPacing::Answer, 0},
                      PacingCase{"[Link]\nPacing=documented\n", CSettings::LinkPacing::Documented,
                                 0},
                      PacingCase{"[Link]\nPacing=fast\n", CSettings::LinkPacing::Documented, 1}));

// back starts at the other pacing, so a ParsePacing that changed nothing would fail the equality.
// "Answer " is refused and leaves its target untouched.
TEST(Settings, PacingNamesRoundTrip) {
    for (auto pacing : {CSettings::LinkPacing::Answer, CSettings::LinkPacing::Documented}) {
        CSettings::LinkPacing back = pacing == CSettings::LinkPacing::Answer
                                         ? CSettings::LinkPacing::Documented
                                         : CSettings::LinkPacing::Answer;
        EXPECT_TRUE(ParsePacing(PacingName(pacing), back));
        EXPECT_EQ(back, pacing);
    }
    CSettings::LinkPacing kept = CSettings::LinkPacing::Answer;
    EXPECT_FALSE(ParsePacing("Answer ", kept));
    EXPECT_EQ(kept, CSettings::LinkPacing::Answer);
}

} // namespace
