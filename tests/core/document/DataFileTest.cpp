/*
 * Checks how CDataFile writes, reads and refuses data files: a 128-byte header followed by the
 * memory image, 8320 bytes in all, so the image is 8192 bytes. Write builds the header from the
 * object's kept header plus the model name, and Read stores the file's header in the object, so a
 * later Write carries its unnamed bytes over. Failed reads and writes must leave the caller's
 * image and the kept header as they were. A save that fails must leave the old file intact.
 */
#include "core/document/DataFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Byte i is (i * 13 + 1) mod 256, for example 1, 14 and 27 for i = 0, 1 and 2, and 5 for i = 20.
// Byte 0 is nonzero, so it can't pass for a name terminator.
MemoryImage PatternImage() {
    MemoryImage image;
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 13 + 1);
    return image;
}

// Joins a name to the test data folder. An empty name yields the folder path itself, with a
// trailing slash.
std::string Fixture(const char* name) {
    return std::string(TEV_TEST_DATA) + "/" + name;
}

TEST(DataFileTest, SavedFileLayout) {
    testsupport::TempDir dir;
    CDataFile file;
    MemoryImage image = PatternImage();
    ASSERT_EQ(file.Write(dir.File("a.dat"), image, "KV240"), DataFileResult::Ok);
    Bytes bytes = testsupport::ReadBytes(dir.File("a.dat"));
    // 128 header bytes plus the 8192-byte image.
    ASSERT_EQ(bytes.size(), 8320u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 41),
              "PC Program for KV240. Tessaline 20100117.");
    // The 41-byte header text is followed by zeros up to offset 59. The version string with its
    // terminator takes 60 to 67, and the model name starts at 80.
    EXPECT_EQ(Bytes(bytes.begin() + 41, bytes.begin() + 60), Bytes(19, 0));
    EXPECT_EQ(std::string(bytes.begin() + 60, bytes.begin() + 68), std::string("1.01.01\0", 8));
    EXPECT_EQ(std::string(bytes.begin() + 80, bytes.begin() + 86), std::string("KV240\0", 6));
    EXPECT_EQ(Bytes(bytes.begin() + 128, bytes.end()), Bytes(image.begin(), image.end()));
    // After a Write, Header() returns exactly the 128 bytes that were written.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 128),
              Bytes(file.Header().begin(), file.Header().end()));
}

TEST(DataFileTest, ModelNameIsCutToTheHeader) {
    // The model field runs from offset 80 to the last header byte, 127. So at most 47 characters
    // fit before the terminator, and a 48- or 200-character name is cut to 47.
    const struct {
        std::size_t length;
        std::size_t stored;
    } cases[] = {{0, 0}, {6, 6}, {47, 47}, {48, 47}, {200, 47}};
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        CDataFile file;
        std::string model(c.length, 'M');
        ASSERT_EQ(file.Write(dir.File("m.dat"), PatternImage(), model), DataFileResult::Ok);
        Bytes bytes = testsupport::ReadBytes(dir.File("m.dat"));
        ASSERT_EQ(bytes.size(), 8320u) << c.length;
        EXPECT_EQ(std::string(bytes.begin() + 80, bytes.begin() + 80 + c.stored),
                  std::string(c.stored, 'M'));
        // The terminator always follows the stored characters. For the cut names it is at 127.
        EXPECT_EQ(bytes[80 + c.stored], 0) << c.length;
        // The cut must not spill into the image: byte 128 still holds PatternImage()[0], which is
        // 1.
        EXPECT_EQ(bytes[128], PatternImage()[0]) << "image starts at 128";
    }
}

// Bytes 68 to 79 and 100 to 127 get marker values that no Write sets. After a Read and a new Write
// they must come back unchanged, and a shorter model name overwrites only its own characters and
// terminator.
TEST(DataFileTest, HeaderBytesWithoutMeaningCarryOverFromTheFileRead) {
    testsupport::TempDir dir;
    CDataFile writer;
    ASSERT_EQ(writer.Write(dir.File("src.dat"), PatternImage(), "A-LONG-MODEL-NAME"),
              DataFileResult::Ok);
    Bytes bytes = testsupport::ReadBytes(dir.File("src.dat"));
    for (int i = 68; i < 80; ++i)
        bytes[i] = 0xAB;
    for (int i = 100; i < 128; ++i)
        bytes[i] = 0xCD;
    testsupport::WriteBytes(dir.File("src.dat"), bytes);

    CDataFile file;
    MemoryImage image;
    ASSERT_EQ(file.Read(dir.File("src.dat"), image), DataFileResult::Ok);
    // This Write starts from the header kept by the Read, not from a fresh one.
    ASSERT_EQ(file.Write(dir.File("out.dat"), image, "KV"), DataFileResult::Ok);
    Bytes out = testsupport::ReadBytes(dir.File("out.dat"));
    ASSERT_EQ(out.size(), 8320u);
    EXPECT_EQ(Bytes(out.begin() + 68, out.begin() + 80), Bytes(12, 0xAB));
    EXPECT_EQ(std::string(out.begin() + 80, out.begin() + 83), std::string("KV\0", 3));
    // The old model name's tail after the new terminator stays as it was.
    EXPECT_EQ(std::string(out.begin() + 83, out.begin() + 97), "ONG-MODEL-NAME");
    EXPECT_EQ(Bytes(out.begin() + 100, out.begin() + 128), Bytes(28, 0xCD));
}

TEST(DataFileTest, RefusedFilesChangeNothing) {
    const struct {
        const char* fixture;
        DataFileResult result;
        int message;
    } cases[] = {
        {"datafile-empty.dat", DataFileResult::TooShort, 2001},
        {"datafile-short.dat", DataFileResult::TooShort, 2001},
        {"datafile-wrong-header.dat", DataFileResult::NotDataFile, 810},
        {"no-such-file.dat", DataFileResult::CannotOpen, 2002},
        {"", DataFileResult::CannotOpen, 2002}, // the data folder itself
    };
    testsupport::TempDir dir;
    CDataFile file;
    ASSERT_EQ(file.Write(dir.File("first.dat"), PatternImage(), "FIRST"), DataFileResult::Ok);
    auto header = file.Header();
    for (const auto& c : cases) {
        MemoryImage image;
        image.fill(0x77);
        // Each refused Read returns its own result and writes nothing into the caller's image,
        // which is pre-filled with 0x77.
        EXPECT_EQ(file.Read(Fixture(c.fixture), image), c.result) << c.fixture;
        EXPECT_EQ(image, [] {
            MemoryImage i;
            i.fill(0x77);
            return i;
        }()) << c.fixture;
        // The header kept from the earlier Write must survive every refused read.
        EXPECT_EQ(file.Header(), header) << c.fixture;
        // MessageNumber maps each refused result to a fixed message number.
        EXPECT_EQ(CDataFile::MessageNumber(c.result), c.message);
    }
}

TEST(DataFileTest, HeaderMayDifferAfterItsTextAndExtraBytesAreNotRead) {
    // The fixture has other padding, version and model name in its header and
    // 16 bytes of 0xAA after offset 8320.
    Bytes bytes = testsupport::ReadBytes(Fixture("datafile-extra-bytes.dat"));
    // The 8320 bytes of a normal file plus 16 trailing bytes.
    ASSERT_EQ(bytes.size(), 8336u);
    CDataFile file;
    MemoryImage image;
    ASSERT_EQ(file.Read(Fixture("datafile-extra-bytes.dat"), image), DataFileResult::Ok);
    // Only bytes 128 to 8319 become the image. The header is kept as found, even where it differs
    // from what Write would produce.
    EXPECT_EQ(Bytes(image.begin(), image.end()), Bytes(bytes.begin() + 128, bytes.begin() + 8320));
    EXPECT_EQ(Bytes(file.Header().begin(), file.Header().end()),
              Bytes(bytes.begin(), bytes.begin() + 128));
}

TEST(DataFileTest, FailedSaveIsReportedAndKeepsTheHeader) {
    testsupport::TempDir dir;
    CDataFile file;
    auto header = file.Header();
    // A path inside a folder that doesn't exist cannot be created.
    EXPECT_EQ(file.Write(dir.File("missing/folder.dat"), PatternImage(), "X"),
              DataFileResult::CannotWrite);
    // A failed Write keeps the header the object held before it.
    EXPECT_EQ(file.Header(), header);
    // A target that is a folder cannot be replaced either.
    EXPECT_EQ(file.Write(dir.Path(), PatternImage(), "X"), DataFileResult::CannotWrite);
}

// A save on a full disk (a child whose files may not grow beyond 4096 bytes)
// fails and leaves the old file byte for byte.
TEST(DataFileTest, SaveUnderASizeLimitFailsAndKeepsTheOldFile) {
    testsupport::TempDir dir;
    const std::string path = dir.File("a.dat");
    CDataFile first;
    ASSERT_EQ(first.Write(path, PatternImage(), "KV240"), DataFileResult::Ok);
    const Bytes before = testsupport::ReadBytes(path);
    // 4096 is below the 8320 bytes a save needs, while 1 << 20 (1048576) leaves room. The second
    // pass therefore shows that the limit, not the Write itself, is what fails the first.
    for (long limit : {4096L, 1L << 20}) {
        const bool saved = testsupport::InChildWithFileSizeLimit(limit, [&] {
            CDataFile file;
            MemoryImage other{};
            other.fill(0x5A);
            return file.Write(path, other, "KV241") == DataFileResult::Ok;
        });
        if (limit == 4096) {
            EXPECT_FALSE(saved);
            // The old bytes must still be there, so Write must not cut the target short before the
            // new content has been written in full.
            EXPECT_EQ(testsupport::ReadBytes(path), before);
        } else {
            EXPECT_TRUE(saved); // control: with room the file is replaced
            EXPECT_NE(testsupport::ReadBytes(path), before);
        }
    }
}

TEST(DataFileTest, SaveReplacesAnExistingFileWhole) {
    testsupport::TempDir dir;
    // A longer 9000-byte file is written first, so a save that only overwrote the start would
    // leave a tail behind.
    testsupport::WriteBytes(dir.File("a.dat"), Bytes(9000, 0x11));
    CDataFile file;
    ASSERT_EQ(file.Write(dir.File("a.dat"), PatternImage(), "KV240"), DataFileResult::Ok);
    Bytes bytes = testsupport::ReadBytes(dir.File("a.dat"));
    // The file shrinks to exactly 8320 bytes and reads back as the pattern.
    EXPECT_EQ(bytes.size(), 8320u);
    MemoryImage image;
    EXPECT_EQ(file.Read(dir.File("a.dat"), image), DataFileResult::Ok);
    EXPECT_EQ(image, PatternImage());
}

} // namespace
