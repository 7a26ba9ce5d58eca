/*
 * Tests the ini reader and writer. Lookups cover case-blind names, blanks, quotes, comments,
 * buffer limits and integer parsing. Writes edit one key in place, add keys and sections, keep
 * each file's line endings and permissions, and cannot add lines through a value. Forked children
 * with a file size limit act as a full disk, to show that a failed write leaves the file
 * unchanged. A seeded random round trip checks that QuoteValue and the reader agree, and the last
 * tests cover edits between lookups, the size bound and a missing folder.
 */
#include "core/platform/Profile.h"

#include "TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// CRLF lines with two comment styles, a quoted value with inner blanks, single quotes, one
// unmatched quote, an empty value and a second section. The read and write tests compare against
// this text.
const char* const kSample = "; leading comment\r\n"
                            "[Setting]\r\n"
                            "ComPort = 3\r\n"
                            "ModelName=\"  KV240  \"\r\n"
                            "Quoted='x'\r\n"
                            "Half=\"open\r\n"
                            "Empty=\r\n"
                            "# another comment\r\n"
                            "\r\n"
                            "[FreqNums]\r\n"
                            "Number=2\r\n"
                            "Freq0=136,174,136,174,0,VHF\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsValuesWithProfileSemantics) {
    TempDir dir;
    WriteText(dir.File("a.ini"), kSample);
    const ReadCase& c = GetParam();
    // A buffer of 100 is large enough that no expected value is cut.
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), c.section, c.key, "<def>", 100), c.expected);
}

// The last case shows that a comment line is never read as a key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(ReadCase{"Setting", "ComPort", "3"},           // blanks around '='
                      ReadCase{"setting", "COMPORT", "3"},           // names ignore case
                      ReadCase{"Setting", "ModelName", "  KV240  "}, // quotes keep inner blanks
                      ReadCase{"Setting", "Quoted", "x"},            // single quotes too
                      ReadCase{"Setting", "Half", "\"open"},         // one quote is kept
                      ReadCase{"Setting", "Empty", ""},              // present but empty
                      ReadCase{"Setting", "Number", "<def>"},        // key of another section
                      ReadCase{"FreqNums", "Freq0", "136,174,136,174,0,VHF"},
                      ReadCase{"Nowhere", "Number", "<def>"},
                      ReadCase{"Setting", "# another comment", "<def>"}));

TEST(Profile, BufferLimitCutsLongValues) {
    TempDir dir;
    WriteText(dir.File("a.ini"), "[S]\nK=" + std::string(300, 'x') + "\n");
    // The buffer counts one byte for a terminator: 100 gives 99 characters, 1 gives none, and 4
    // cuts the default "default" to "def".
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), "S", "K", "", 100).size(), 99u);
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), "S", "K", "", 1), "");
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), "S", "Missing", "default", 4), "def");
}

TEST(Profile, MissingOrUnreadableFileGivesDefaults) {
    TempDir dir;
    EXPECT_EQ(Profile::GetString(dir.File("none.ini"), "S", "K", "d", 100), "d");
    EXPECT_EQ(Profile::GetInt(dir.File("none.ini"), "S", "K", 7), 7);
    // A folder in place of a file also gives the default.
    EXPECT_EQ(Profile::GetInt(dir.Path(), "S", "K", 5), 5); // a folder, not a file
}

TEST(Profile, IntegersAreLeadingDigits) {
    TempDir dir;
    WriteText(dir.File("a.ini"), "\xEF\xBB\xBF[S]\nA=12abc\nB=abc\nC=-4\nD= 99 \nE=99999999999\n");
    const std::string p = dir.File("a.ini");
    EXPECT_EQ(Profile::GetInt(p, "S", "A", -1), 12); // the byte-order mark is ignored
    EXPECT_EQ(Profile::GetInt(p, "S", "B", -1), 0);
    EXPECT_EQ(Profile::GetInt(p, "S", "C", -1), -4);
    EXPECT_EQ(Profile::GetInt(p, "S", "D", -1), 99);
    // E overflows int and is held at 2147483647. B has no leading digits and gives 0, not the
    // default; only the missing F gives -1.
    EXPECT_EQ(Profile::GetInt(p, "S", "E", -1), 2147483647);
    EXPECT_EQ(Profile::GetInt(p, "S", "F", -1), -1);
}

TEST(Profile, WriteUpdatesOneKeyInPlace) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, kSample);
    ASSERT_TRUE(Profile::WriteString(p, "SETTING", "comport", "5"));
    std::string expected = kSample;
    // The rewritten line takes the names as passed and drops the blanks around '='. The rest of
    // the file, CRLF endings included, stays as it was; 11 is the length of "ComPort = 3".
    expected.replace(expected.find("ComPort = 3"), 11, "comport=5");
    EXPECT_EQ(ReadText(p), expected);
}

TEST(Profile, WriteAddsKeyAtEndOfItsSectionAndKeepsLineEndings) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, kSample);
    ASSERT_TRUE(Profile::WriteString(p, "Setting", "FreqRange", "2"));
    std::string expected = kSample;
    // The new key follows the section's last entry (the comment), before the blank line.
    std::size_t at =
        expected.find("# another comment\r\n") + std::string("# another comment\r\n").size();
    // The inserted line takes the file's CRLF ending.
    expected.insert(at, "FreqRange=2\r\n");
    EXPECT_EQ(ReadText(p), expected);
    EXPECT_EQ(Profile::GetInt(p, "Setting", "FreqRange", -1), 2);
}

TEST(Profile, WriteCreatesFileAndSection) {
    TempDir dir;
    const std::string p = dir.File("new.ini");
    ASSERT_TRUE(Profile::WriteString(p, "Setting", "ComPort", "1"));
    EXPECT_EQ(ReadText(p), "[Setting]\nComPort=1\n");
    ASSERT_TRUE(Profile::WriteString(p, "Other", "X", "y"));
    // A new section is appended after a blank line. A later key for the first section goes after
    // that section's last entry, before the blank line.
    EXPECT_EQ(ReadText(p), "[Setting]\nComPort=1\n\n[Other]\nX=y\n");
    ASSERT_TRUE(Profile::WriteString(p, "Setting", "ModelName", "KV240"));
    EXPECT_EQ(ReadText(p), "[Setting]\nComPort=1\nModelName=KV240\n\n[Other]\nX=y\n");
}

TEST(Profile, WriteOnFileWithoutFinalNewline) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, "[Setting]\nA=1");
    ASSERT_TRUE(Profile::WriteString(p, "Setting", "B", "2"));
    // The missing final newline is supplied before the new key is appended.
    EXPECT_EQ(ReadText(p), "[Setting]\nA=1\nB=2\n");
}

TEST(Profile, WriteKeepsPermissionsOfExistingFile) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, "[S]\nA=1\n");
    chmod(p.c_str(), 0600);
    ASSERT_TRUE(Profile::WriteString(p, "S", "A", "2"));
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Profile, ValueWithLineBreakCannotAddEntriesOrSections) {
    // A model name taken from a foreign image may hold any byte.
    const char* const values[] = {"AB\n[Lev", "AB\r\nTPassword=x", "AB\rC", "AB\n"};
    for (const char* value : values) {
        TempDir dir;
        const std::string p = dir.File("a.ini");
        WriteText(p, "[Setting]\nModelName=KV\nTPassword=secret\n[Level]\nLevel=1\n");
        ASSERT_TRUE(Profile::WriteString(p, "Setting", "ModelName", value));
        EXPECT_EQ(ReadText(p), "[Setting]\nModelName=AB\nTPassword=secret\n[Level]\nLevel=1\n")
            << value;
    }
}

// Runs WriteString in a child whose files may not grow beyond limit bytes, as
// on a full disk; answers what WriteString answered.
bool WriteWithFileSizeLimit(const std::string& path, const std::string& value, rlim_t limit) {
    // SIGXFSZ is ignored so that going over the limit makes the write fail instead of killing the
    // child. _exit hands WriteString's answer back as the exit status.
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(Profile::WriteString(path, "Setting", "ModelName", value) ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A child that ended on a signal counts as a failed write.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Profile, FailedWriteOnAFullDiskLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    const std::string before = "[Setting]\nComPort=1\nModelName=KV240\nTPassword=secret\n";
    WriteText(p, before);
    // The file is 53 bytes. A 200-byte model name cannot fit under 100, while KV241 keeps the file
    // at 53, which fits.
    EXPECT_FALSE(WriteWithFileSizeLimit(p, std::string(200, 'M'), 100));
    EXPECT_EQ(ReadText(p), before);
    EXPECT_TRUE(WriteWithFileSizeLimit(p, "KV241", 100)); // control: a write that fits
    EXPECT_EQ(Profile::GetString(p, "Setting", "ModelName", "", 100), "KV241");
}

// Each line-end style is read, and a write keeps it: the added key ends like
// the file's lines and is never glued onto a last line without its end.
struct LineEndCase {
    const char* name;
    const char* before;
    const char* after;
};

class ProfileLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(ProfileLineEnds, ReadAndWrittenBackWithTheFilesOwnEnds) {
    const LineEndCase& c = GetParam();
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, c.before);
    EXPECT_EQ(Profile::GetString(p, "Setting", "Company", "", 100), "Tessaline") << c.name;
    EXPECT_EQ(Profile::GetInt(p, "Setting", "ComPort", 0), 3) << c.name;
    // Two keys in one call: ComPort is changed in place and ModelName is added after the last
    // entry.
    ASSERT_TRUE(Profile::WriteStrings(p, "Setting", {{"ComPort", "4"}, {"ModelName", "KV240"}}));
    EXPECT_EQ(ReadText(p), c.after) << c.name;
    EXPECT_EQ(Profile::GetString(p, "Setting", "Company", "", 100), "Tessaline") << c.name;
    EXPECT_EQ(Profile::GetString(p, "Setting", "ModelName", "", 100), "KV240") << c.name;
    // Written again: the same bytes.
    ASSERT_TRUE(Profile::WriteStrings(p, "Setting", {{"ComPort", "4"}, {"ModelName", "KV240"}}));
    EXPECT_EQ(ReadText(p), c.after) << c.name;
}

// In the mixed case, the CR-only last line keeps its CR and the added line ends in LF like the
// other lines. A file with no end at all gets LF.
INSTANTIATE_TEST_SUITE_P(
    Styles, ProfileLineEnds,
    ::testing::Values(LineEndCase{"LF", "[Setting]\nComPort=3\nCompany=Tessaline\n",
                                  "[Setting]\nComPort=4\nCompany=Tessaline\nModelName=KV240\n"},
                      LineEndCase{
                          "CRLF", "[Setting]\r\nComPort=3\r\nCompany=Tessaline\r\n",
                          "[Setting]\r\nComPort=4\r\nCompany=Tessaline\r\nModelName=KV240\r\n"},
                      LineEndCase{"CR", "[Setting]\rComPort=3\rCompany=Tessaline\r",
                                  "[Setting]\rComPort=4\rCompany=Tessaline\rModelName=KV240\r"},
                      LineEndCase{"last line CR only", "[Setting]\nComPort=3\nCompany=Tessaline\r",
                                  "[Setting]\nComPort=4\nCompany=Tessaline\rModelName=KV240\n"},
                      LineEndCase{"no end at all", "[Setting]\nComPort=3\nCompany=Tessaline",
                                  "[Setting]\nComPort=4\nCompany=Tessaline\nModelName=KV240\n"}));

// Whatever a value holds, it reads back as written (cut at a line break):
// blanks at its ends and enclosing quotes are protected by quotes.
TEST(Profile, EveryValueReadsBackAsWritten) {
    // Blanks, both quote characters, '=', comment and bracket characters, two high bytes, and CR
    // and LF: the characters a reader is most likely to change.
    const char kAlphabet[] = {' ', '\t', '"',  '\'', 'a',    'Z',    '=', ';',  '[',
                              ']', '\f', '\v', '#',  '\xE6', '\x97', '0', '\r', '\n'};
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, "[Setting]\nCompany=Tessaline\n");
    unsigned seed = 12345;
    for (int round = 0; round < 500; ++round) {
        std::string value;
        // A fixed seed makes the 500 values the same on every run. The bits from 16 up are used
        // because the low bits of this generator repeat with short periods; lengths run from 0 to
        // 7.
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = (seed >> 16) % 8;
        for (std::size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            value += kAlphabet[(seed >> 16) % sizeof kAlphabet];
        }
        // Only the part before the first CR or LF is expected back, since the writer cuts the
        // value there.
        const std::string expected = value.substr(0, value.find_first_of("\r\n"));
        ASSERT_TRUE(Profile::WriteString(p, "Setting", "ModelName", value));
        ASSERT_EQ(Profile::GetString(p, "Setting", "ModelName", "<none>", 100), expected)
            << "written as: " << Profile::QuoteValue(value);
        // Company is checked after each write, so a value that spilled into its neighbour would be
        // caught at once.
        ASSERT_EQ(Profile::GetString(p, "Setting", "Company", "", 100), "Tessaline");
    }
}

TEST(Profile, QuotesOnlyWhatTheReaderWouldChange) {
    EXPECT_EQ(Profile::QuoteValue("KV240"), "KV240");
    EXPECT_EQ(Profile::QuoteValue("KV 240"), "KV 240");
    EXPECT_EQ(Profile::QuoteValue("\"x"), "\"x");
    // Quotes are added only for blanks at the ends or a value wrapped in quotes. A lone leading
    // quote stays bare, since the reader keeps it, as the Half case shows.
    EXPECT_EQ(Profile::QuoteValue("KV240 "), "\"KV240 \"");
    EXPECT_EQ(Profile::QuoteValue("'x'"), "\"'x'\"");
    EXPECT_EQ(Profile::QuoteValue(""), "");
}

// A lookup reads the file once; an edit made while the program runs is seen
// by the next lookup, even when the file keeps its size.
TEST(Profile, AnEditedFileIsSeenByTheNextLookup) {
    TempDir dir;
    const std::string p = dir.File("a.lng");
    WriteText(p, "[Setting]\nS0200001=one\n");
    EXPECT_EQ(Profile::GetString(p, "Setting", "S0200001", "", 100), "one");
    WriteText(p, "[Setting]\nS0200001=two\n");
    EXPECT_EQ(Profile::GetString(p, "Setting", "S0200001", "", 100), "two");
    std::remove(p.c_str());
    // Once the file is removed the default comes back, so no old content outlives the file.
    EXPECT_EQ(Profile::GetString(p, "Setting", "S0200001", "gone", 100), "gone");
}

// A file beyond the bound is neither read nor replaced.
TEST(Profile, AFileTooLargeIsNotReadAndNotRewritten) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    // The comment alone exceeds kMaxFileBytes. The ComPort line near the start would still be
    // found if the file were parsed at all.
    std::string content = "[Setting]\nComPort=3\n; " + std::string(Profile::kMaxFileBytes, 'x');
    WriteText(p, content);
    EXPECT_TRUE(Profile::IsTooLarge(p));
    EXPECT_EQ(Profile::GetInt(p, "Setting", "ComPort", 1), 1);
    EXPECT_FALSE(Profile::WriteString(p, "Setting", "ComPort", "4"));
    EXPECT_EQ(ReadText(p), content);
    WriteText(p, "[Setting]\nComPort=3\n"); // control: a file within the bound
    EXPECT_FALSE(Profile::IsTooLarge(p));
    EXPECT_EQ(Profile::GetInt(p, "Setting", "ComPort", 1), 3);
}

TEST(Profile, WriteIntoMissingFolderFailsCleanly) {
    TempDir dir;
    // With no folder to hold the file, the write reports failure.
    EXPECT_FALSE(Profile::WriteString(dir.File("no/such/folder/a.ini"), "S", "K", "v"));
}

} // namespace
