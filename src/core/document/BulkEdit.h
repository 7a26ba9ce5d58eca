#pragma once

#include "core/codec/FrequencyRules.h"

#include <string>
#include <vector>

class CRadioData;
class CSettings;

// Edits of one field on many channels at once: one value for a whole column
// (Set Field), or a series of RX frequencies and numbered names (Fill Series).
// Each channel goes through the rules of the grid's own cells: the value is
// decoded into the channel's view record and encoded back, so only the field
// set changes its bytes. The caller runs them inside one edit of the document,
// which makes them one undo step.
namespace bulkedit {

// Why a channel was left as it was.
enum class Refusal {
    EmptyChannel, // a field other than RX FREQ of a channel without a frequency
    BadValue,     // the value is none the column takes
    OutOfBands,   // a series frequency outside the bands of the range
    NameTooLong,  // a series name longer than six characters
};

struct Refused {
    int channel; // 0 to 98
    Refusal why;
};

struct Result {
    std::vector<int> changed; // channels whose bytes changed, ascending
    std::vector<Refused> refused;
};

// The length of a channel name; its characters are charfilter's
// kChannelNameCharacters (lower case is raised first).
constexpr int kNameLength = 6;

// The value as the column stores it: a frequency on the raster and inside
// the bands ("446.00625"), an item of the column's list with its own spelling,
// an upper-case name. False when the column takes no such value (an empty
// RX frequency is none: deleting channels is a row command).
// column: the grid column, 1 (RX FREQ) to 11 (NAME).
bool CanonicalValue(const CRadioData& data, const CSettings& settings, int column,
                    const std::string& value, const freqrules::Bands& bands, std::string& out);

// Sets column of every channel to value. A new RX frequency on an empty
// channel makes it a channel (TX = RX, the slot's other values); on a
// programmed one the TX frequency follows as when RX is typed. Other columns
// refuse empty channels.
Result SetField(CRadioData& data, const CSettings& settings, const std::vector<int>& channels,
                int column, const std::string& value, const freqrules::Bands& bands);

struct Series {
    bool frequencies = false;
    std::string firstMhz; // the first channel's RX frequency, as typed
    std::string stepMhz;  // added for each next channel; a leading '-' goes down
    bool names = false;
    std::string pattern; // "PMR %d": %d (or %02d, ...) is the sequence number
    int firstNumber = 1;
};

// The name of the n-th number of a pattern ("PMR %d", 7 -> "PMR 7"); only the
// first %d (with an optional zero-padded width) is replaced, "%%" is a "%".
std::string NameFromPattern(const std::string& pattern, int number);
// The step typed in MHz, in 10 Hz units (negative for a leading '-'); false
// when it is no number.
bool ParseStep(const std::string& text, long long& units);

// Fills the channels in the order given: the k-th gets first + k * step (put
// on the raster as a typed frequency; outside the bands it is refused) and
// the name of number firstNumber + k. An empty channel takes a frequency
// but refuses a name without one.
Result FillSeries(CRadioData& data, const CSettings& settings, const std::vector<int>& channels,
                  const Series& series, const freqrules::Bands& bands);

// "1, 3, 5-9": channel numbers (from 1) of channel indexes, runs joined.
std::string ChannelList(std::vector<int> channels);

} // namespace bulkedit
