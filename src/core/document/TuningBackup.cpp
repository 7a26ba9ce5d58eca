/*
 * Records tuning-block reads and writes as small "Key: value" text files beside the read backups,
 * and reads them back. Format and Parse are inverses. Format writes the heading, then Kind, Radio,
 * Time and Address, then Bytes for a read, or Old, New, Read back and Result for a write. Parse
 * accepts that layout with its keys in any order. Write stamps the record with the local time,
 * claims a free name by exclusive create and writes the text; KeptValues picks from a record the
 * values the radio held before.
 */
#include "core/document/TuningBackup.h"

#include "core/document/ReadBackup.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

const char kKind[] = "Kind";
const char kRadio[] = "Radio";
const char kTime[] = "Time";
const char kAddress[] = "Address";
const char kBytes[] = "Bytes";
const char kOld[] = "Old";
const char kNew[] = "New";
const char kReadBack[] = "Read back";
const char kResult[] = "Result";
const char kKindRead[] = "read";
const char kKindWrite[] = "write";

std::string Trimmed(const std::string& text) {
    // Blanks, tabs and carriage returns are removed, so files with CRLF line ends parse too.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Exactly 16 decimal numbers from 0 to 255, separated by blanks.
bool ParseBytes(const std::string& text, TuningBackup::Bytes& bytes) {
    TuningBackup::Bytes parsed{};
    std::size_t count = 0;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            break;
        std::size_t end = at;
        int value = 0;
        // Each number takes at most four digits: "0255" reads as 255, while "12345" stops after
        // four digits and then fails on the digit that follows.
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 4) {
            value = value * 10 + (text[end] - '0');
            ++end;
        }
        const bool separated = end == text.size() || text[end] == ' ' || text[end] == '\t';
        // Fails on a start that is not a digit, on a number joined to other characters as in
        // "12,13", on a value over 255, or on one number more than the array holds.
        if (end == at || !separated || value > 255 || count == parsed.size())
            return false;
        parsed[count++] = static_cast<unsigned char>(value);
        at = end;
    }
    // Fewer numbers than the array holds fail too, an empty text included; bytes changes only on
    // success.
    if (count != parsed.size())
        return false;
    bytes = parsed;
    return true;
}

std::string Line(const char* key, const std::string& value) {
    return std::string(key) + ": " + value + "\n";
}

} // namespace

TuningBackup::Record TuningBackup::ReadRecord(const std::string& radio, const Bytes& bytes) {
    Record record;
    record.kind = kRead;
    record.radio = radio;
    record.bytes = bytes;
    return record;
}

TuningBackup::Record TuningBackup::WriteRecord(const std::string& radio, const Bytes* old,
                                               const Bytes& sent, const Bytes* readBack,
                                               const std::string& result) {
    Record record;
    record.kind = kWrite;
    record.radio = radio;
    record.bytes = sent;
    // A null old or readBack means that value is unknown, and Format then leaves its line out.
    if (old) {
        record.hasOld = true;
        record.old = *old;
    }
    if (readBack) {
        record.hasReadBack = true;
        record.readBack = *readBack;
    }
    record.result = result;
    return record;
}

bool TuningBackup::KeptValues(const Record& record, Bytes& values) {
    // A read keeps the bytes it read. For a write, the kept values are the old ones, which are
    // known only when hasOld is set.
    if (record.kind == kRead) {
        values = record.bytes;
        return true;
    }
    if (!record.hasOld)
        return false;
    values = record.old;
    return true;
}

std::string TuningBackup::FileName(const std::string& radio, const std::tm& when, int suffix) {
    // Leading and trailing '_' and '-' are trimmed from the radio name, then "-tuning" and ".txt"
    // are added: "KV240" gives "KV240-tuning-YYYY-MM-DD-HHMMSS.txt".
    return ReadBackup::StampedName(radio, "_-", "-tuning", when, suffix, ".txt");
}

std::string TuningBackup::BytesText(const Bytes& bytes) {
    std::string text;
    // Decimal values separated by single blanks, the form that ParseBytes reads back.
    for (unsigned char b : bytes)
        text += (text.empty() ? "" : " ") + std::to_string(b);
    return text;
}

std::string TuningBackup::Format(const Record& record) {
    std::string text = std::string(kHeading) + "\n";
    text += Line(kKind, record.kind == kRead ? kKindRead : kKindWrite);
    text += Line(kRadio, record.radio);
    text += Line(kTime, record.time);
    // A fixed text for whoever reads the file; Parse ignores it.
    text += Line(kAddress, "0x08E0");
    // A read record ends after its Bytes line.
    if (record.kind == kRead)
        return text + Line(kBytes, BytesText(record.bytes));
    if (record.hasOld)
        text += Line(kOld, BytesText(record.old));
    text += Line(kNew, BytesText(record.bytes));
    if (record.hasReadBack)
        text += Line(kReadBack, BytesText(record.readBack));
    if (!record.result.empty())
        text += Line(kResult, record.result);
    return text;
}

bool TuningBackup::Parse(const std::string& text, Record& record, std::string& error) {
    Record parsed;
    bool heading = false;
    bool haveKind = false;
    bool haveBytes = false;
    bool haveNew = false;
    Bytes read{};
    std::size_t start = 0;
    // number counts every line, blank ones included, so an error names the line as an editor shows
    // it.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        // A final newline makes start equal the size and ends the loop; a last line without one
        // still ends at text.size().
        start = end + 1;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty())
            continue;
        if (!heading) {
            if (line != kHeading) {
                error = where + "not a tuning backup (it begins with \"" + kHeading + "\")";
                return false;
            }
            heading = true;
            continue;
        }
        // The line is split at the first colon only, so a Time value such as "14:30:05 +0100"
        // keeps its colons.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            error = where + "\"Key: value\" expected";
            return false;
        }
        const std::string key = Trimmed(line.substr(0, colon));
        const std::string value = Trimmed(line.substr(colon + 1));
        Bytes* bytes = nullptr;
        // A key that appears twice keeps its later value.
        if (key == kKind) {
            if (value != kKindRead && value != kKindWrite) {
                error = where + "the kind is read or write, not \"" + value + "\"";
                return false;
            }
            parsed.kind = value == kKindRead ? kRead : kWrite;
            haveKind = true;
        } else if (key == kRadio) {
            parsed.radio = value;
        } else if (key == kTime) {
            parsed.time = value;
        } else if (key == kResult) {
            parsed.result = value;
        } else if (key == kBytes) {
            // Bytes goes to a separate buffer so it cannot overwrite New. It is used only when the
            // kind turns out to be read, wherever the Kind line stands.
            bytes = &read;
            haveBytes = true;
        } else if (key == kNew) {
            bytes = &parsed.bytes;
            haveNew = true;
        } else if (key == kOld) {
            bytes = &parsed.old;
            parsed.hasOld = true;
        } else if (key == kReadBack) {
            bytes = &parsed.readBack;
            parsed.hasReadBack = true;
        } // other keys (Address) are for the reader
        if (bytes && !ParseBytes(value, *bytes)) {
            error = where + "16 values from 0 to 255 expected";
            return false;
        }
    }
    if (!heading) {
        error = "the file is empty";
        return false;
    }
    if (!haveKind) {
        error = "no Kind line";
        return false;
    }
    if (parsed.kind == kRead) {
        if (!haveBytes) {
            error = "no Bytes line";
            return false;
        }
        parsed.bytes = read;
    } else if (!haveNew) {
        error = "no New line";
        return false;
    }
    // record changes only when the whole text was accepted.
    record = parsed;
    return true;
}

std::string TuningBackup::Write(Record record, const std::string& folder, std::time_t when) {
    if (!ReadBackup::MakeFolder(folder))
        return std::string();
    std::tm local{};
    if (!::localtime_r(&when, &local))
        return std::string();
    char time[64];
    // %z adds the offset from UTC to the time in the file.
    if (std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S %z", &local) == 0)
        return std::string();
    record.time = time;
    const std::string text = Format(record);
    // folder is not empty here, because MakeFolder refuses an empty one, so back() is valid.
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    // Suffix 1 adds nothing to the name; up to kMaxSuffix names are tried before the answer is
    // empty.
    for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
        const std::string path = base + FileName(record.radio, local, suffix);
        // The empty file claims the name, so no other backup of the same
        // second is replaced; the text is then renamed over it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        ::close(fd);
        // On a failed write, the claimed empty file is removed again.
        if (!files::WriteFileAtomically(path, text.data(), text.size())) {
            ::unlink(path.c_str());
            return std::string();
        }
        return path;
    }
    return std::string();
}

std::string TuningBackup::Write(const Record& record) {
    return Write(record, ReadBackup::Folder(), std::time(nullptr));
}

bool TuningBackup::Read(const std::string& path, Record& record, std::string& error) {
    std::string text;
    if (!files::ReadWholeFile(path, text, kMaxFileBytes)) {
        // The size limit is shown in KiB, rounded down.
        error = "cannot be read (missing, unreadable or larger than " +
                std::to_string(kMaxFileBytes / 1024) + " KiB)";
        return false;
    }
    return Parse(text, record, error);
}

std::string TuningBackup::FailureMessage(const CSettings& settings) {
    // The language message if there is one, else an English text, then the folder on its own line.
    std::string text = settings.GetMessage(textid::kMsgTuningBackupFailed);
    if (text.empty())
        text = "The tuning values could not be kept as a backup in this folder:";
    const std::string folder = ReadBackup::Folder();
    if (!folder.empty())
        text += "\n" + folder;
    return text;
}
