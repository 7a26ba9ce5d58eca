/*
 * Tests ReadBackup, which saves an image read from the radio as a data file in a backup folder.
 * Folder derives the folder from XDG_DATA_HOME or HOME, FileName builds a name from the model, the
 * time and a counter suffix, and ModelOf reads the model out of the image. Write combines them: it
 * creates the folder, picks the first name not yet taken, and returns the path, or an empty string
 * on failure. Written backups are checked by reading them back through CDataFile.
 */
#include "core/document/ReadBackup.h"

#include "TestSupport.h"
#include "core/document/DataFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

using Bytes = std::vector<unsigned char>;

// A test image whose bytes follow i * 31 + 7, cut to a byte, so a shifted or misplaced copy shows
// up. The model name field is cleared, then takes at most six bytes of the model; the rest of the
// field stays zero.
MemoryImage Image(const char* model) {
    MemoryImage image;
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 31 + 7);
    std::memset(image.data(), 0, memmap::kModelNameSize);
    std::memcpy(image.data(), model, std::min<std::size_t>(std::strlen(model), 6));
    return image;
}

// Builds a local time. tm_isdst -1 lets mktime decide whether daylight saving applies, so the
// wall-clock time in the expected names holds in any zone.
std::tm When(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return t;
}

// Sets or clears an environment variable for one test and puts it back.
class EnvVar {
public:
    // The old value is copied into a string before setenv or unsetenv, which may invalidate the
    // pointer getenv returned. A null value unsets the variable. m_name is kept only as a pointer,
    // so the name must outlive the object; the tests pass string literals.
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Restores the old value, or unsets the variable if it had none, so later tests see the
    // environment as it was.
    ~EnvVar() {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

} // namespace

TEST(ReadBackupTest, FolderFollowsXdgDataHome) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/TEV/backups/"},
        {"/data/me/", "/home/me", "/data/me/TEV/backups/"},
        {nullptr, "/home/me", "/home/me/.local/share/TEV/backups/"},
        {"", "/home/me", "/home/me/.local/share/TEV/backups/"},
        // A relative XDG_DATA_HOME is not valid and is ignored.
        {"rel/data", "/home/me/", "/home/me/.local/share/TEV/backups/"},
    };
    // Both variables are set for one case and restored at the end of each iteration, in reverse
    // order of construction.
    for (const auto& c : cases) {
        EnvVar data("XDG_DATA_HOME", c.dataHome);
        EnvVar home("HOME", c.home);
        // Each expected folder ends in exactly one slash. A trailing slash in XDG_DATA_HOME is not
        // doubled. An unset, empty or relative XDG_DATA_HOME falls back to HOME/.local/share, and
        // a trailing slash on HOME is not doubled either.
        EXPECT_EQ(ReadBackup::Folder(), c.folder) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST(ReadBackupTest, FileNameCarriesModelDateAndTime) {
    const struct {
        const char* model;
        int suffix;
        const char* name;
    } cases[] = {
        {"KV240", 0, "KV240-2026-12-12-143005.dat"},
        {"KV240", 1, "KV240-2026-12-12-143005.dat"},
        {"KV240", 2, "KV240-2026-12-12-143005-2.dat"},
        {"KV240", 17, "KV240-2026-12-12-143005-17.dat"},
        // What the radio sends must not lead out of the folder or hide the file.
        {"../x/y", 0, "x_y-2026-12-12-143005.dat"},
        {".hid", 0, "hid-2026-12-12-143005.dat"},
        {"KV 24", 0, "KV_24-2026-12-12-143005.dat"},
        {"\xFF\xFF\xFF\xFF\xFF\xFF", 0, "radio-2026-12-12-143005.dat"},
        {"", 0, "radio-2026-12-12-143005.dat"},
    };
    const std::tm when = When(2026, 12, 12, 14, 30, 5);
    // Suffix 0 and 1 give the plain name, and 2 or above is appended after a dash. For the model
    // text, "../x/y" loses its leading dots and slash and its inner slash becomes an underscore. A
    // leading dot is dropped and a space becomes an underscore. A model with no usable character,
    // such as six 0xFF bytes or an empty one, becomes "radio".
    for (const auto& c : cases)
        EXPECT_EQ(ReadBackup::FileName(c.model, when, c.suffix), c.name) << c.model;
    // Month, day, hour, minute and second are zero-padded to two digits, and the suffix defaults
    // to none.
    EXPECT_EQ(ReadBackup::FileName("A", When(2027, 1, 2, 3, 4, 5)), "A-2027-01-02-030405.dat");
}

TEST(ReadBackupTest, ModelIsTakenFromTheImageUpToItsTerminator) {
    EXPECT_EQ(ReadBackup::ModelOf(Image("KV240")), "KV240");
    EXPECT_EQ(ReadBackup::ModelOf(Image("ABCDEF")), "ABCDEF");
    MemoryImage full = Image("");
    std::memset(full.data(), 'Z', 16); // no terminator inside the name field
    // With no terminator the name is cut at six characters.
    EXPECT_EQ(ReadBackup::ModelOf(full), "ZZZZZZ");
}

TEST(ReadBackupTest, BackupIsTheDataFileOfTheImageInAFolderMadeForIt) {
    TempDir dir;
    // Three folder levels that do not exist yet; Write must create all of them.
    const std::string folder = dir.File("deep/er/backups/");
    const MemoryImage image = Image("KV240");
    std::tm local = When(2026, 12, 12, 14, 30, 5);
    // mktime turns the local time into the time_t that Write takes, so the expected name carries
    // the same wall-clock time.
    const std::time_t when = std::mktime(&local);

    const std::string path = ReadBackup::Write(image, folder, when);
    ASSERT_EQ(path, folder + "KV240-2026-12-12-143005.dat");

    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), CDataFile::kFileSize);
    // The file is the 128-byte header followed by the image, unchanged.
    EXPECT_EQ(Bytes(bytes.begin() + 128, bytes.end()), Bytes(image.begin(), image.end()));
    // It opens as a data file like any saved one, model name in its header.
    CDataFile file;
    MemoryImage back{};
    // CDataFile::Read accepts the backup like any saved data file, and the header holds the model
    // name at offset 80.
    ASSERT_EQ(file.Read(path, back), DataFileResult::Ok);
    EXPECT_EQ(back, image);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Header().data()) + 80), "KV240");
}

TEST(ReadBackupTest, ExistingBackupIsNeverReplaced) {
    TempDir dir;
    std::tm local = When(2026, 12, 12, 14, 30, 5);
    const std::time_t when = std::mktime(&local);
    // A file already there under the first name, e.g. from another program.
    testsupport::WriteText(dir.File("KV240-2026-12-12-143005.dat"), "keep");

    // Both writes use the same model and time, so their names differ only by suffix. The foreign
    // file holds the plain name, so the first backup becomes -2 and the second -3.
    const MemoryImage first = Image("KV240");
    MemoryImage second = first;
    // The second image differs at 0x100, so each file can be matched to the image written into it.
    second[0x100] ^= 0xFF;
    const std::string a = ReadBackup::Write(first, dir.Path(), when);
    const std::string b = ReadBackup::Write(second, dir.Path(), when);
    EXPECT_EQ(a, dir.File("KV240-2026-12-12-143005-2.dat"));
    EXPECT_EQ(b, dir.File("KV240-2026-12-12-143005-3.dat"));
    EXPECT_EQ(testsupport::ReadText(dir.File("KV240-2026-12-12-143005.dat")), "keep");
    EXPECT_EQ(ReadBytes(a)[128 + 0x100], first[0x100]);
    EXPECT_EQ(ReadBytes(b)[128 + 0x100], second[0x100]);
}

// A backup that fails part way (the disk fills: files may not grow beyond
// 4096 bytes) leaves no file, not even half of one, and the backups already
// there as they were.
TEST(ReadBackupTest, BackupThatFailsPartWayLeavesNoFileAndTheOthersIntact) {
    TempDir dir;
    std::tm local = When(2026, 12, 12, 14, 30, 5);
    const std::time_t when = std::mktime(&local);
    // An earlier backup under the plain name, whose bytes must survive the failed write.
    const std::string earlier = ReadBackup::Write(Image("KV240"), dir.Path(), when);
    ASSERT_FALSE(earlier.empty());
    const std::vector<unsigned char> earlierBytes = ReadBytes(earlier);
    MemoryImage image = Image("KV240");
    image[0x100] ^= 0xFF;
    // Write runs in a child limited to 4096 bytes per file, less than a whole data file, so it
    // cannot finish and must report failure with an empty path.
    EXPECT_FALSE(testsupport::InChildWithFileSizeLimit(
        4096, [&] { return !ReadBackup::Write(image, dir.Path(), when).empty(); }));
    EXPECT_EQ(ReadBytes(earlier), earlierBytes);
    // The earlier backup is the only entry left, so no partial or temporary file remains.
    EXPECT_EQ(testsupport::Run("ls -A " + testsupport::Quote(dir.Path())).out,
              "KV240-2026-12-12-143005.dat\n");
    // control: with room the backup is made beside the earlier one
    EXPECT_TRUE(testsupport::InChildWithFileSizeLimit(
        1 << 20, [&] { return !ReadBackup::Write(image, dir.Path(), when).empty(); }));
    // With room, the new backup takes suffix -2 because the plain name is taken.
    EXPECT_EQ(ReadBytes(dir.File("KV240-2026-12-12-143005-2.dat"))[128 + 0x100], image[0x100]);
}

TEST(ReadBackupTest, FolderThatCannotBeMadeFailsWithoutAFile) {
    TempDir dir;
    testsupport::WriteText(dir.File("plain"), "x");
    // A path through a regular file, the regular file itself used as the folder, and an empty
    // folder string each fail with an empty path.
    EXPECT_EQ(ReadBackup::Write(Image("KV240"), dir.File("plain/backups/"), 0), "");
    EXPECT_EQ(ReadBackup::Write(Image("KV240"), dir.File("plain"), 0), "");
    EXPECT_EQ(ReadBackup::Write(Image("KV240"), "", 0), "");
    // The file in the way keeps its content.
    EXPECT_EQ(testsupport::ReadText(dir.File("plain")), "x");
}

TEST(ReadBackupTest, WriteWithoutFolderUsesTheUsersDataFolder) {
    TempDir dir;
    EnvVar data("XDG_DATA_HOME", dir.File("share").c_str());
    // Without folder and time arguments Write uses Folder() and the current time, so only the
    // start of the path is checked.
    const std::string path = ReadBackup::Write(Image("KV240"));
    ASSERT_FALSE(path.empty());
    // rfind at position 0 tests that the path begins with the expected prefix.
    EXPECT_EQ(path.rfind(dir.File("share/TEV/backups/KV240-"), 0), 0u) << path;
    EXPECT_EQ(ReadBytes(path).size(), CDataFile::kFileSize);
}
