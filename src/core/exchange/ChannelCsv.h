#pragma once

#include "core/codec/FrequencyRules.h"

#include <cstdint>
#include <string>
#include <vector>

class CRadioData;
class CSettings;

// Channel lists in and out as CSV files in the exchange layout that radio
// owners keep in spreadsheets: one row per channel, read by column name.
// Export and import work on the channel records of the record store only.
namespace exchange {

// Columns in the order they are written: the exchange layout, then the four
// channel flags it has no column for, so that a file of ours comes back whole.
extern const char* const kColumns[];
extern const int kColumnCount;

// The programmed channels of data as CSV text (header line first).
std::string ExportChannels(const CRadioData& data);

// Where imported rows go.
enum class ImportMode {
    FirstEmpty,  // the empty channels, from the first one
    FromChannel, // the empty channels from startChannel on
    Replace,     // every channel: a row goes to its Location when free, the
                 // others fill the lowest free channels; the rest are emptied
};

struct ImportOptions {
    ImportMode mode = ImportMode::FirstEmpty;
    int startChannel = 1; // 1 to 99, FromChannel only
    // The active range: which channels the grid shows and its band limits.
    int freqRange = 0;
    freqrules::Bands bands;

    // The settings' active range (the band limits an opened file brought).
    static ImportOptions FromSettings(const CSettings& settings);
};

enum class Outcome { Imported, Adapted, Skipped };

// Why a row was adapted or skipped; a and b fill %1 and %2 of its text.
enum class Reason {
    Malformed,    // skip: text after a closing quote
    BadFrequency, // skip: %1 the text of Frequency (or Offset)
    Mode,         // skip: %1 the mode
    OutOfBand,    // skip: %1 the frequency in MHz
    Duplex,       // skip: %1 the text of Duplex
    ToneMode,     // skip: %1 the text of Tone or CrossMode
    BadTone,      // skip: %1 the tone text
    DcsCode,      // skip: %1 the code
    NoRoom,       // skip
    Raster,       // adapted: %1 from, %2 to (MHz)
    ToneNearest,  // adapted: %1 from, %2 to (Hz)
    Name,         // adapted: %1 from, %2 to
    Power,        // adapted: %1 the text, %2 what it became
    Polarity,     // adapted: %1 the text
    Flag,         // adapted: %1 the column, %2 the text
    FieldCount,   // skip: %1 fields in the line, %2 in the header
    NameClash,    // note: %1 the name that rows adapted into the same
};

struct Note {
    Reason reason;
    std::string a;
    std::string b;
};

// What became of one row of the file.
struct RowReport {
    int line = 0;    // line of the file, from 1
    int channel = 0; // 1 to 99, 0 when skipped
    Outcome outcome = Outcome::Imported;
    std::vector<Note> notes;
};

enum class ToneKind { None, Ctcss, Dcs };

struct ToneValue {
    ToneKind kind = ToneKind::None;
    int index = 0; // into the CTCSS or DCS table
    bool inverted = false;
};

// A row as it goes into a channel record.
struct ChannelValues {
    int index = 0;             // channel 0 to 98
    std::uint32_t rxUnits = 0; // 10 Hz units
    std::uint32_t txUnits = 0; // 10 Hz units
    bool receiveOnly = false;  // no TX frequency
    ToneValue rxTone;          // decode
    ToneValue txTone;          // encode
    bool wide = true;
    bool highPower = true;
    bool flagsOff[4] = {true, true, true, true}; // bcl, beat shift, TX end, scrambler
    std::string name;
};

struct ImportPlan {
    std::vector<RowReport> rows;
    std::vector<ChannelValues> channels;
    std::vector<int> emptied; // channel indexes a replace empties
    char separator = ',';     // of the text's fields: ',' ';' or '\t'
    // A replace found the first Location 0: Locations were counted from 0 and
    // every row went one channel on.
    bool locationsFromZero = false;

    int Count(Outcome outcome) const;
};

// Reads the CSV text and plans every row against data. Fields are separated by
// commas, semicolons or tabs, whichever makes the header line name a
// Frequency column; with semicolons or tabs a number may have a decimal comma.
// False, with the reason in error, when the file cannot be used at all
// (broken quoting, no header naming Frequency: the separators tried and the
// columns read are named); a plan without channels has no usable rows.
bool PlanImport(const std::string& text, const CRadioData& data, const ImportOptions& options,
                ImportPlan& plan, std::string& error);

// Writes the planned channels into their records (and empties those of a
// replace); every other byte of the store stays as it is.
void ApplyImport(CRadioData& data, const ImportPlan& plan);

// Texts for reports: settings null gives the fixed English texts of the
// command-line tool, otherwise the language file's (English when missing).
std::string NoteText(const Note& note, const CSettings* settings);
std::string OutcomeText(Outcome outcome, const CSettings* settings);

// The summary of a plan, for the import dialog, the paste report and tevcli.
// Counts: "9 imported (2 adapted), 1 skipped" ("9 imported, 1 skipped" with
// nothing adapted); the imported count takes the adapted rows in.
std::string CountsText(const ImportPlan& plan, const CSettings* settings);
// One line per kind of change, with the lines of the text it happened on:
// "power '2W' read as LOW: lines 2-23", "skipped: mode AM: ...: line 3"; a
// shift of counted-from-0 Locations first. Empty when every row came in as
// written.
std::vector<std::string> NoteLines(const ImportPlan& plan, const CSettings* settings);
// CountsText, then the NoteLines, one per line.
std::string SummaryText(const ImportPlan& plan, const CSettings* settings);

// Largest CSV file taken in.
constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

} // namespace exchange
