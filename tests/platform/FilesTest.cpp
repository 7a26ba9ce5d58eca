/*
 * Checks the file helpers against real temporary folders: an atomic write must replace the target
 * or leave it untouched with no leftover temporary, a whole-file read must refuse missing or too
 * large files without touching the buffer, and folder names keep their trailing slash.
 */
#include "platform/Files.h"

#include "TestSupport.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::TempDir;

namespace {

// Counts a folder's entries other than "." and "..", or gives -1 if the folder cannot be opened,
// so a count of 1 shows that only the target is left.
int CountEntries(const std::string& folder)
{
    int n = 0;
    DIR* d = opendir(folder.c_str());
    if (!d)
        return -1;
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            ++n;
    closedir(d);
    return n;
}

TEST(Files, AtomicWriteReplacesTargetAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string p = dir.File("x.dat");
    testsupport::WriteText(p, "old content");
    ASSERT_TRUE(files::WriteFileAtomically(p, "new", 3));
    EXPECT_EQ(testsupport::ReadText(p), "new");
    EXPECT_EQ(CountEntries(dir.Path()), 1);
}

TEST(Files, FailedAtomicWriteLeavesTargetIntact)
{
    TempDir dir;
    // The target is a folder: rename must fail, and nothing may be left behind.
    const std::string target = dir.File("sub");
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    testsupport::WriteText(target + "/keep", "k");
    EXPECT_FALSE(files::WriteFileAtomically(target, "abc", 3));
    EXPECT_EQ(testsupport::ReadText(target + "/keep"), "k");
    // The folder sub is itself the one entry that must remain after the failed write.
    EXPECT_EQ(CountEntries(dir.Path()), 1);
}

TEST(Files, ReadWholeFileRefusesMissingAndOversizedFiles)
{
    TempDir dir;
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(files::ReadWholeFile(dir.File("missing"), bytes));
    EXPECT_EQ(bytes.size(), 3u);
    testsupport::WriteText(dir.File("big"), std::string(100, 'a'));
    // A 100-byte file is refused under a 99-byte limit but read under a 100-byte one, so a file of
    // exactly the limit is allowed; bytes keeps its three old values after each refusal.
    EXPECT_FALSE(files::ReadWholeFile(dir.File("big"), bytes, 99));
    EXPECT_EQ(bytes.size(), 3u);
    ASSERT_TRUE(files::ReadWholeFile(dir.File("big"), bytes, 100));
    EXPECT_EQ(bytes.size(), 100u);
}

TEST(Files, FolderOfKeepsTrailingSlash)
{
    EXPECT_EQ(files::FolderOf("/opt/tev/tev"), "/opt/tev/");
    EXPECT_EQ(files::FolderOf("tev"), "./");
    EXPECT_EQ(files::FolderOf("/tev"), "/");
}

} // namespace
