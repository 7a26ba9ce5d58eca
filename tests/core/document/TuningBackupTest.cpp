/*
 * Tests TuningBackup, which keeps a readable text record of tuning bytes read from or written to
 * the radio. A Record holds the kind, the radio name, the time and the bytes read or sent. A write
 * record also has optional old values, an optional read-back and a result word. ReadRecord and
 * WriteRecord build records, Format and Parse turn them into labelled lines of decimal bytes and
 * back, and Write and Read do the same through a file. Write names the file from the radio, the
 * time and a counter suffix, and never replaces a file. KeptValues picks the values a record gives
 * back.
 */
#include "core/document/TuningBackup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using testsupport::TempDir;

namespace {

using Bytes = TuningBackup::Bytes;

// Sixteen bytes counting up from the given value, wrapping past 255, so each value and its place
// show in the text.
Bytes Counting(int from) {
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(from + static_cast<int>(i));
    return bytes;
}

// A local time on the fixed test day. tm_mon is zero-based, so 11 is the twelfth month, and
// tm_isdst -1 lets mktime decide on daylight saving.
std::time_t At(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Old values are compared only when hasOld is set, and read-back values only when hasReadBack is
// set, since a record without them need not carry those arrays through its text.
bool Same(const TuningBackup::Record& a, const TuningBackup::Record& b) {
    return a.kind == b.kind && a.radio == b.radio && a.time == b.time && a.bytes == b.bytes &&
           a.hasOld == b.hasOld && (!a.hasOld || a.old == b.old) &&
           a.hasReadBack == b.hasReadBack && (!a.hasReadBack || a.readBack == b.readBack) &&
           a.result == b.result;
}

} // namespace

// What a person finds in the file: every value in decimal on a labelled line.
TEST(TuningBackupTest, WriteBackupIsTextWithOldNewAndReadBack) {
    TempDir dir;
    const Bytes old = Counting(100);
    const Bytes sent = Counting(200);
    Bytes answered = sent;
    answered[5] = 9;
    // The answer differs in byte 5, as the result word 'differs' records; Write creates the
    // missing folders b/k.
    const std::string path =
        TuningBackup::Write(TuningBackup::WriteRecord("KV240", &old, sent, &answered, "differs"),
                            dir.File("b/k/"), At(14, 30, 5));
    ASSERT_EQ(path, dir.File("b/k/KV240-tuning-2026-12-12-143005.txt"));
    const std::string text = testsupport::ReadText(path);
    // The time line goes on after the seconds with a zone that depends on the machine, so only the
    // text up to the space is fixed.
    EXPECT_EQ(
        text.rfind("TEV tuning backup\nKind: write\nRadio: KV240\nTime: 2026-12-12 14:30:05 ", 0),
        0u)
        << text;
    EXPECT_NE(text.find("\nAddress: 0x08E0\n"
                        "Old: 100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115\n"
                        "New: 200 201 202 203 204 205 206 207 208 209 210 211 212 213 214 215\n"
                        "Read back: 200 201 202 203 204 9 206 207 208 209 210 211 212 213 214 "
                        "215\nResult: differs\n"),
              std::string::npos)
        << text;

    TuningBackup::Record read;
    std::string error;
    // Read parses the file back into the same old, sent and read-back values.
    ASSERT_TRUE(TuningBackup::Read(path, read, error)) << error;
    EXPECT_EQ(read.kind, TuningBackup::kWrite);
    EXPECT_EQ(read.old, old);
    EXPECT_EQ(read.bytes, sent);
    EXPECT_EQ(read.readBack, answered);
}

// Any record, formatted and parsed again, is the same record.
TEST(TuningBackupTest, EveryRecordSurvivesItsText) {
    // A fixed seed keeps the 500 records the same on every run. The radio names include an empty
    // one, one with a space and one with backslash characters.
    std::mt19937 random(25);
    std::uniform_int_distribution<int> byte(0, 255);
    const char* radios[] = {"KV240", "", "KV 240", "ab\\x01"};
    for (int n = 0; n < 500; ++n) {
        TuningBackup::Record record;
        // The kind alternates. Only write records set hasOld, hasReadBack and result, and the
        // moduli 3, 5 and 7 let the three vary independently across the run.
        record.kind = n % 2 ? TuningBackup::kWrite : TuningBackup::kRead;
        record.radio = radios[n % 4];
        record.time = "2026-12-12 14:30:05 +0100";
        // All three arrays get random values even when unused, so Same must ignore the ones a flag
        // marks absent.
        for (Bytes* bytes : {&record.bytes, &record.old, &record.readBack})
            for (unsigned char& b : *bytes)
                b = static_cast<unsigned char>(byte(random));
        if (record.kind == TuningBackup::kWrite) {
            record.hasOld = n % 3 != 0;
            record.hasReadBack = n % 5 != 0;
            record.result = n % 7 ? "verified" : "not read back";
        }
        TuningBackup::Record parsed;
        std::string error;
        ASSERT_TRUE(TuningBackup::Parse(TuningBackup::Format(record), parsed, error)) << error;
        ASSERT_TRUE(Same(parsed, record)) << TuningBackup::Format(record);
    }
}

TEST(TuningBackupTest, KeptValuesAreTheReadOnesOrThoseBeforeTheWrite) {
    const Bytes old = Counting(1);
    const Bytes sent = Counting(50);
    Bytes values{};
    // A read record gives its bytes; a write record gives the values from before the write, not
    // those sent.
    EXPECT_TRUE(TuningBackup::KeptValues(TuningBackup::ReadRecord("KV240", sent), values));
    EXPECT_EQ(values, sent);
    EXPECT_TRUE(TuningBackup::KeptValues(
        TuningBackup::WriteRecord("KV240", &old, sent, nullptr, "verified"), values));
    EXPECT_EQ(values, old);
    // A write whose old values were not known has nothing to give back.
    Bytes sevens{};
    sevens.fill(7);
    values = sevens;
    // Without old values KeptValues returns false and leaves values as they were, here all sevens.
    EXPECT_FALSE(TuningBackup::KeptValues(
        TuningBackup::WriteRecord("KV240", nullptr, sent, nullptr, "verified"), values));
    EXPECT_EQ(values, sevens);
}

TEST(TuningBackupTest, BrokenFilesAreRefusedWithTheLine) {
    const std::string head = "TEV tuning backup\nKind: read\nRadio: KV240\n";
    const std::string sixteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {"", "empty"},
        {"\n\n", "empty"},
        {"TEV data file\nKind: read\n", "line 1"},
        {"TEV tuning backup\nKind: erase\nBytes: " + sixteen + "\n", "line 2"},
        {head + "Bytes: 1 2 3\n", "line 4"},
        {head + "Bytes: " + sixteen + " 17\n", "line 4"},
        {head + "Bytes: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 256\n", "line 4"},
        {head + "Bytes: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 1x\n", "line 4"},
        {head + "Bytes: -1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", "line 4"},
        {head + "just words\n", "line 4"},
        {head, "no Bytes"},
        {"TEV tuning backup\nBytes: " + sixteen + "\n", "no Kind"},
        {"TEV tuning backup\nKind: write\nOld: " + sixteen + "\n", "no New"},
    };
    // Empty or blank-only text is reported as empty. Bytes must be exactly sixteen plain decimals
    // from 0 to 255, so three values, seventeen, 256, 1x and -1 all fail at their line. A missing
    // Bytes or Kind, or a write without New, is named in the error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TuningBackup::Record record;
        record.radio = "untouched";
        std::string error;
        // Each broken text fails with an error naming the line or the missing field, and the
        // record's radio field keeps its earlier value.
        EXPECT_FALSE(TuningBackup::Parse(c.text, record, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(record.radio, "untouched");
    }
    // control: the same head with sixteen values, blank lines and CR LF ends
    TuningBackup::Record record;
    std::string error;
    // A leading CR LF, a blank line, a double space after the label and a trailing space are all
    // accepted.
    EXPECT_TRUE(
        TuningBackup::Parse("\r\n" + head + "\r\nBytes:  " + sixteen + " \r\n", record, error))
        << error;
    EXPECT_EQ(record.bytes, Counting(1));
}

TEST(TuningBackupTest, FileNameKeepsTheRadioInsideTheFolder) {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, which gives the year and first month seen in the
    // expected names.
    when.tm_year = 127;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    const struct {
        const char* radio;
        int suffix;
        const char* name;
    } cases[] = {
        {"KV240", 0, "KV240-tuning-2027-01-02-030405.txt"},
        {"KV240", 1, "KV240-tuning-2027-01-02-030405.txt"},
        {"KV240", 3, "KV240-tuning-2027-01-02-030405-3.txt"},
        {"../../x", 0, "x-tuning-2027-01-02-030405.txt"},
        {"-rf", 0, "rf-tuning-2027-01-02-030405.txt"},
        {"KV 240", 0, "KV_240-tuning-2027-01-02-030405.txt"},
        {"", 0, "radio-tuning-2027-01-02-030405.txt"},
        {"///", 0, "radio-tuning-2027-01-02-030405.txt"},
    };
    // As with data-file backups, suffixes 0 and 1 give the plain name. Leading dots, slashes and
    // dashes are dropped, a space becomes an underscore, and a name with nothing left becomes
    // 'radio'.
    for (const auto& c : cases)
        EXPECT_EQ(TuningBackup::FileName(c.radio, when, c.suffix), c.name) << c.radio;
}

TEST(TuningBackupTest, ExistingBackupIsNeverReplaced) {
    TempDir dir;
    // A foreign file holds the plain name, so the two writes take suffixes 2 and 3.
    testsupport::WriteText(dir.File("KV240-tuning-2026-12-12-143005.txt"), "keep");
    const std::string a = TuningBackup::Write(TuningBackup::ReadRecord("KV240", Counting(1)),
                                              dir.Path(), At(14, 30, 5));
    const std::string b = TuningBackup::Write(TuningBackup::ReadRecord("KV240", Counting(2)),
                                              dir.Path(), At(14, 30, 5));
    EXPECT_EQ(a, dir.File("KV240-tuning-2026-12-12-143005-2.txt"));
    EXPECT_EQ(b, dir.File("KV240-tuning-2026-12-12-143005-3.txt"));
    EXPECT_EQ(testsupport::ReadText(dir.File("KV240-tuning-2026-12-12-143005.txt")), "keep");
    TuningBackup::Record record;
    std::string error;
    // The second file holds the second record's bytes, so the first write was not overwritten.
    ASSERT_TRUE(TuningBackup::Read(b, record, error)) << error;
    EXPECT_EQ(record.bytes, Counting(2));
}

// A backup that cannot be written whole leaves no file behind; a folder that
// cannot be made gives no backup.
TEST(TuningBackupTest, FailedBackupLeavesNoFile) {
    TempDir dir;
    const TuningBackup::Record record = TuningBackup::ReadRecord("KV240", Counting(1));
    // A limit of 40 bytes per file is less than the record's text, so the write cannot finish and
    // must leave the folder empty.
    EXPECT_FALSE(testsupport::InChildWithFileSizeLimit(
        40, [&] { return !TuningBackup::Write(record, dir.Path(), At(1, 2, 3)).empty(); }));
    EXPECT_EQ(testsupport::Run("ls -A " + testsupport::Quote(dir.Path())).out, "");
    // control: with room it is made
    EXPECT_TRUE(testsupport::InChildWithFileSizeLimit(
        1 << 20, [&] { return !TuningBackup::Write(record, dir.Path(), At(1, 2, 3)).empty(); }));
    EXPECT_EQ(testsupport::Run("ls -A " + testsupport::Quote(dir.Path())).out,
              "KV240-tuning-2026-12-12-010203.txt\n");

    testsupport::WriteText(dir.File("plain"), "x");
    // A path through a regular file and an empty folder string both give an empty path, and the
    // file in the way keeps its content.
    EXPECT_EQ(TuningBackup::Write(record, dir.File("plain/backups/"), 0), "");
    EXPECT_EQ(TuningBackup::Write(record, "", 0), "");
    EXPECT_EQ(testsupport::ReadText(dir.File("plain")), "x");
}
