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
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), c.section, c.key, "<def>", 100), c.expected);
}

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
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), "S", "K", "", 100).size(), 99u);
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), "S", "K", "", 1), "");
    EXPECT_EQ(Profile::GetString(dir.File("a.ini"), "S", "Missing", "default", 4), "def");
}

TEST(Profile, MissingOrUnreadableFileGivesDefaults) {
    TempDir dir;
    EXPECT_EQ(Profile::GetString(dir.File("none.ini"), "S", "K", "d", 100), "d");
    EXPECT_EQ(Profile::GetInt(dir.File("none.ini"), "S", "K", 7), 7);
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
    EXPECT_EQ(Profile::GetInt(p, "S", "E", -1), 2147483647);
    EXPECT_EQ(Profile::GetInt(p, "S", "F", -1), -1);
}

TEST(Profile, WriteUpdatesOneKeyInPlace) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, kSample);
    ASSERT_TRUE(Profile::WriteString(p, "SETTING", "comport", "5"));
    std::string expected = kSample;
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
    EXPECT_EQ(ReadText(p), "[Setting]\nComPort=1\n\n[Other]\nX=y\n");
    ASSERT_TRUE(Profile::WriteString(p, "Setting", "ModelName", "KV240"));
    EXPECT_EQ(ReadText(p), "[Setting]\nComPort=1\nModelName=KV240\n\n[Other]\nX=y\n");
}

TEST(Profile, WriteOnFileWithoutFinalNewline) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    WriteText(p, "[Setting]\nA=1");
    ASSERT_TRUE(Profile::WriteString(p, "Setting", "B", "2"));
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
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(Profile::WriteString(path, "Setting", "ModelName", value) ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Profile, FailedWriteOnAFullDiskLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string p = dir.File("a.ini");
    const std::string before = "[Setting]\nComPort=1\nModelName=KV240\nTPassword=secret\n";
    WriteText(p, before);
    EXPECT_FALSE(WriteWithFileSizeLimit(p, std::string(200, 'M'), 100));
    EXPECT_EQ(ReadText(p), before);
    EXPECT_TRUE(WriteWithFileSizeLimit(p, "KV241", 100)); // control: a write that fits
    EXPECT_EQ(Profile::GetString(p, "Setting", "ModelName", "", 100), "KV241");
}

TEST(Profile, WriteIntoMissingFolderFailsCleanly) {
    TempDir dir;
    EXPECT_FALSE(Profile::WriteString(dir.File("no/such/folder/a.ini"), "S", "K", "v"));
}

} // namespace
