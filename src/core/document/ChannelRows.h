#pragma once

#include "core/codec/MemoryMap.h"
#include "core/exchange/ChannelCsv.h"

#include <array>
#include <string>
#include <vector>

class CRadioData;
class CSettings;

// The channels of the record store as rows, the way the Edit menu works on
// them: cut, copy, paste, delete, insert, move and sort within the bank the
// grid shows. A channel travels whole: its 16-byte record and its 6-byte name.
// The first channel of a bank (channel 1, and channel 51 in the second bank of
// the VHF + UHF range) is never left empty, as the grid never empties it.
namespace channelrows {

// The channels of one bank: indexes first to first + count - 1.
struct Bank {
    int first = 0;
    int count = memmap::kChannelCount;

    bool Holds(int channel) const { return channel >= first && channel < first + count; }
    int Last() const { return first + count - 1; }
};

// One channel as the clipboard carries it.
struct Row {
    std::array<unsigned char, memmap::kRecordSize> record{};
    std::array<unsigned char, memmap::kNameSize> name{};

    bool IsEmpty() const;
    bool operator==(const Row& other) const { return record == other.record && name == other.name; }
};

enum class Result {
    Done,
    Unchanged,    // nothing to do (an empty selection, a sorted bank, a move at the edge)
    FirstKept,    // Delete: every channel but the bank's first was emptied
    FirstEmpty,   // refused: the bank's first channel would become empty
    LastFallsOff, // Insert refused: the bank's last channel holds data
    NoRoom,       // Paste refused: the rows do not fit before the bank ends
};

enum class SortKey { RxFrequency, Name };

bool IsEmpty(const CRadioData& data, int channel);
Row GetRow(const CRadioData& data, int channel);
void SetRow(CRadioData& data, int channel, const Row& row);
std::vector<Row> CopyRows(const CRadioData& data, const std::vector<int>& channels);

// Empties the channels of the bank: each slot becomes what a new image holds
// there (no frequencies, no tones, a new channel's flags, the name "CH nn"),
// so a channel typed into it later starts clean. The bank's first channel
// keeps its data (FirstKept); a slot that already holds those bytes, and every
// slot not named, keeps its bytes.
Result Delete(CRadioData& data, const Bank& bank, const std::vector<int>& channels);
// Shifts channel and the ones below it one place down and leaves a new empty
// channel at channel. Refused at the bank's first channel and when the bank's
// last channel holds data.
Result InsertEmpty(CRadioData& data, const Bank& bank, int channel);
// Moves the channels one place up (direction -1) or down (+1), each passing the
// channel next to it; channels is updated to where they went. Unchanged when a
// selected channel already sits at the bank's edge; refused when the bank's
// first channel would become empty.
Result Move(CRadioData& data, const Bank& bank, std::vector<int>& channels, int direction);
// The bank's channels in order of RX frequency or name, empty ones last; equal
// keys keep their order.
Result Sort(CRadioData& data, const Bank& bank, SortKey key);
// Writes rows over the channels from first on. Refused when they do not fit
// before the bank ends, or when an empty row would land on the bank's first
// channel.
Result Paste(CRadioData& data, const Bank& bank, int first, const std::vector<Row>& rows);

// The program's own clipboard form: a tag, the row count, then each row's 22
// bytes. Decode checks every length and answers false for anything else.
std::string EncodeRows(const std::vector<Row>& rows);
bool DecodeRows(const std::string& bytes, std::vector<Row>& rows);
extern const char* const kMimeType;

// The channels as CSV text in the exchange layout (header first), as File >
// Export writes them; empty channels give no line.
std::string RowsAsCsv(const CRadioData& data, CSettings& settings,
                      const std::vector<int>& channels);
// Plans CSV text with the import rules (the bands, the raster, tones, names);
// the planned channels then go to first, first + 1, ... in the order of the
// text. False when the text is no channel list (error says why).
bool PlanCsvPaste(const std::string& text, const CRadioData& data,
                  const exchange::ImportOptions& options, int first, exchange::ImportPlan& plan,
                  std::string& error);
// Applies such a plan; the same refusals as Paste.
Result PasteCsv(CRadioData& data, const Bank& bank, const exchange::ImportPlan& plan);

} // namespace channelrows
