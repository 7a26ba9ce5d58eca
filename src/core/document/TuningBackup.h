#pragma once

#include "core/codec/MemoryMap.h"

#include <array>
#include <ctime>
#include <string>

class CSettings;

// Every tuning read and every tuning write is kept as a small text file in
// the backups folder beside the read backups (ReadBackup::Folder()), so the
// calibration a radio had can always be put back. A backup is named after the
// radio and the time (KV240-tuning-2026-12-12-143005.txt, -2 and up for more
// in the same second) and is never replaced. The text, one "Key: value" a
// line after a heading, values in decimal in the order of TUNE PARAM:
//
//   TEV tuning backup
//   Kind: write
//   Radio: KV240
//   Time: 2026-12-12 14:30:05 +0100
//   Address: 0x08E0
//   Old: 120 130 ...          (write: what the radio held before)
//   New: 121 130 ...          (write: what was sent)
//   Read back: 121 130 ...    (write: what the radio answered afterwards)
//   Result: verified          (write: verified, differs, not acknowledged,
//                              not read back)
//
// A read has "Kind: read" and "Bytes: ..." in place of the last four lines.
class TuningBackup {
public:
    using Bytes = std::array<unsigned char, memmap::kTuningRadioBytes>;

    enum Kind { kRead, kWrite };

    struct Record {
        Kind kind = kRead;
        std::string radio; // the radio's identity as a user reads it
        std::string time;  // as written in the file; Write fills it in
        Bytes bytes{};     // read: the values read; write: the values sent
        bool hasOld = false;
        Bytes old{}; // write: what the radio held before, when known
        bool hasReadBack = false;
        Bytes readBack{};   // write: what the radio answered afterwards
        std::string result; // write: one word (or two) for the outcome
    };

    static constexpr const char* kHeading = "TEV tuning backup";

    // A read record and a write record.
    static Record ReadRecord(const std::string& radio, const Bytes& bytes);
    static Record WriteRecord(const std::string& radio, const Bytes* old, const Bytes& sent,
                              const Bytes* readBack, const std::string& result);

    // The values a restore writes back: those read, or those the radio held
    // before the write. False when a write record does not know them.
    static bool KeptValues(const Record& record, Bytes& values);

    // "<radio>-tuning-YYYY-MM-DD-HHMMSS", suffix 2 and up adds "-<suffix>",
    // then ".txt". Characters that do not belong in a file name become '_';
    // an empty radio reads "radio".
    static std::string FileName(const std::string& radio, const std::tm& when, int suffix = 0);

    // Sixteen values in decimal, separated by blanks, as the file holds them.
    static std::string BytesText(const Bytes& bytes);

    static std::string Format(const Record& record);
    // False with a reason ("line 4: ...") when text is not a whole backup.
    static bool Parse(const std::string& text, Record& record, std::string& error);

    // Writes record (its time set from when) into folder (created when
    // missing) under a name no file has yet, through a temporary file.
    // Answers the path, or empty when the backup could not be made.
    static std::string Write(Record record, const std::string& folder, std::time_t when);
    // Write into ReadBackup::Folder() at the current time.
    static std::string Write(const Record& record);
    // Reads and parses a backup file; false with the reason.
    static bool Read(const std::string& path, Record& record, std::string& error);

    // Language message 2265, then the folder on a line of its own.
    static std::string FailureMessage(const CSettings& settings);

    static constexpr int kMaxSuffix = 999;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
};
