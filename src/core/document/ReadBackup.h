#pragma once

#include "core/codec/MemoryMap.h"

#include <ctime>
#include <string>

class CSettings;

// Every image read from a radio is also kept, unchanged, as a data file in the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share, then TEV/backups/),
// so that the radio's contents before any edit can always be recovered. A
// backup is named after the model and the time of the read
// (KV240-2026-12-12-143005.dat); an existing backup is never replaced: a later
// one of the same second gets a suffix (KV240-2026-12-12-143005-2.dat).
class ReadBackup {
public:
    // The backups folder with its trailing slash; empty when neither
    // XDG_DATA_HOME nor a home folder is known.
    static std::string Folder();

    // The model name the image carries (bytes 0 to 5, up to the first 0 byte).
    static std::string ModelOf(const MemoryImage& image);

    // "<model>-YYYY-MM-DD-HHMMSS", suffix 0 or 1 adds nothing, 2 and up add
    // "-<suffix>"; then ".dat". Characters of the model that do not belong in
    // a file name become '_'; an empty model reads "radio".
    static std::string FileName(const std::string& model, const std::tm& when, int suffix = 0);
    // The same rule for every kept file: radio is cleaned as the model is
    // (characters of trimmed also leave both ends), then kind, the time, the
    // suffix and extension: StampedName("KV240", "_", "-tuning", ..., ".txt").
    static std::string StampedName(const std::string& radio, const char* trimmed, const char* kind,
                                   const std::tm& when, int suffix, const char* extension);

    // Writes image as a data file into folder (created when missing, mode 0700)
    // under a name that no file has yet, through a temporary file, so a
    // failed write leaves nothing half-written. Answers the path written, or
    // empty when the backup could not be made.
    static std::string Write(const MemoryImage& image, const std::string& folder, std::time_t when);
    // Write into Folder() at the current time.
    static std::string Write(const MemoryImage& image);

    // Creates folder and every missing folder above it (mode 0700, as the
    // user's data folders are private); answers whether it is a folder now.
    static bool MakeFolder(const std::string& folder);

    // What the user reads when a backup could not be made: the language
    // message, then the folder on a line of its own.
    static std::string FailureMessage(const CSettings& settings);

    static constexpr int kMaxSuffix = 999;
};
