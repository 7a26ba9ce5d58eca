/*
 * Exercises the file helpers: an atomic replacement of a file's contents, a bounded read of a
 * whole file, and the folder part of a path. The write tests check the bytes on disk and count the
 * entries left in the folder, so a stray temporary fails them. Failures are provoked with a folder
 * as the target, a file size limit in a child process, read-only modes, and a target reached
 * through a symbolic link.
 */
#include "core/platform/Files.h"

#include "TestSupport.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;

namespace {

// Counts a folder's entries other than "." and "..", or returns -1 if the folder cannot be opened.
int CountEntries(const std::string& folder) {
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

TEST(Files, AtomicWriteReplacesTargetAndLeavesNoTemporary) {
    TempDir dir;
    const std::string p = dir.File("x.dat");
    testsupport::WriteText(p, "old content");
    ASSERT_TRUE(files::WriteFileAtomically(p, "new", 3));
    EXPECT_EQ(testsupport::ReadText(p), "new");
    // A single entry shows that no temporary file was left beside the target.
    EXPECT_EQ(CountEntries(dir.Path()), 1);
}

TEST(Files, FailedAtomicWriteLeavesTargetIntact) {
    TempDir dir;
    // The target is a folder: rename must fail, and nothing may be left behind.
    const std::string target = dir.File("sub");
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    testsupport::WriteText(target + "/keep", "k");
    EXPECT_FALSE(files::WriteFileAtomically(target, "abc", 3));
    EXPECT_EQ(testsupport::ReadText(target + "/keep"), "k");
    EXPECT_EQ(CountEntries(dir.Path()), 1);
}

// A write that fails part way (the disk fills: files may not grow beyond
// 4096 bytes) leaves the old file byte for byte and no temporary behind; an
// unsafe save that truncates the file first would have lost it.
TEST(Files, WriteThatFailsPartWayLeavesTheOldFile) {
    TempDir dir;
    const std::string p = dir.File("x.dat");
    // 8320 bytes in a repeating pattern, more than twice the 4096-byte limit, so a partial write
    // cannot match the old content by chance.
    std::string before(8320, '\0');
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<char>(i * 7);
    testsupport::WriteText(p, before);
    const std::string replacement(8320, 'n');
    // Under the 4096 limit the write fails part way. The 1 MiB run is the control, showing the
    // same call succeeds when there is room.
    for (long limit : {4096L, 1L << 20}) {
        const bool written = testsupport::InChildWithFileSizeLimit(limit, [&] {
            return files::WriteFileAtomically(p, replacement.data(), replacement.size());
        });
        if (limit == 4096) {
            EXPECT_FALSE(written);
            EXPECT_EQ(testsupport::ReadText(p), before);
        } else {
            EXPECT_TRUE(written); // control: with room the file is replaced
            EXPECT_EQ(testsupport::ReadText(p), replacement);
        }
        EXPECT_EQ(CountEntries(dir.Path()), 1) << limit;
    }
}

TEST(Files, ReadOnlyTargetIsNotReplaced) {
    // Root may write any file, so the permission bits decide as well.
    for (mode_t mode : {0444, 0400, 0000}) {
        TempDir dir;
        const std::string p = dir.File("x.dat");
        testsupport::WriteText(p, "kept");
        ASSERT_EQ(chmod(p.c_str(), mode), 0);
        EXPECT_FALSE(files::WriteFileAtomically(p, "new", 3)) << std::oct << mode;
        chmod(p.c_str(), 0600);
        EXPECT_EQ(testsupport::ReadText(p), "kept") << std::oct << mode;
        EXPECT_EQ(CountEntries(dir.Path()), 1) << std::oct << mode;
    }
}

TEST(Files, AtomicWriteThroughALinkReplacesTheFileItNames) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("real").c_str(), 0755), 0);
    const std::string real = dir.File("real/x.dat");
    testsupport::WriteText(real, "old");
    const std::string link = dir.File("x.dat");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(files::WriteFileAtomically(link, "new", 3));
    struct stat st;
    // lstat checks that the link itself is still a link. The new bytes land in the real file, and
    // its folder holds only that file afterwards.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(testsupport::ReadText(real), "new");
    EXPECT_EQ(CountEntries(dir.File("real")), 1);
}

TEST(Files, NewFileGetsItsModeFromTheUmask) {
    TempDir dir;
    // umask 027 clears group write and every bit for others, so 0640 shows the new file's mode
    // came through the umask.
    mode_t before = umask(027);
    bool written = files::WriteFileAtomically(dir.File("n.dat"), "x", 1);
    umask(before);
    ASSERT_TRUE(written);
    struct stat st;
    ASSERT_EQ(stat(dir.File("n.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Files, ReadWholeFileRefusesMissingAndOversizedFiles) {
    TempDir dir;
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(files::ReadWholeFile(dir.File("missing"), bytes));
    EXPECT_EQ(bytes.size(), 3u);
    testsupport::WriteText(dir.File("big"), std::string(100, 'a'));
    // The third argument is a size bound in bytes: a 100-byte file fails at 99 and passes at 100.
    // After a failure the vector keeps its old three bytes.
    EXPECT_FALSE(files::ReadWholeFile(dir.File("big"), bytes, 99));
    EXPECT_EQ(bytes.size(), 3u);
    ASSERT_TRUE(files::ReadWholeFile(dir.File("big"), bytes, 100));
    EXPECT_EQ(bytes.size(), 100u);
}

TEST(Files, FolderOfKeepsTrailingSlash) {
    EXPECT_EQ(files::FolderOf("/opt/tev/tev"), "/opt/tev/");
    // A bare name gives "./" and a file at the root gives "/"; each result ends in a slash.
    EXPECT_EQ(files::FolderOf("tev"), "./");
    EXPECT_EQ(files::FolderOf("/tev"), "/");
}

} // namespace
