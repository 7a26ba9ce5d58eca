/*
 * Converts between the radio's channel store and a channel list held as delimited text with one
 * header line. ExportChannels writes the header and then one row for each channel that has a
 * receive frequency. PlanImport finds the separator, parses the text and reads each row through
 * RowReader into ChannelValues. Each row also gets a RowReport that marks it imported, adapted or
 * skipped and carries its notes; the rows are then given target channels. ApplyImport then writes
 * a finished plan into the store, so PlanImport must run first against the same data. CountsText,
 * NoteLines and SummaryText turn a plan into language texts, using the English text where settings
 * give none.
 */
#include "core/exchange/ChannelCsv.h"

#include "core/codec/DisplayLists.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/RadioData.h"
#include "core/codec/ToneTables.h"
#include "core/exchange/CsvReader.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace exchange {

// Header names in the order export writes them. The position of each name is its Column value, and
// import matches these names to header fields without regard to case.
const char* const kColumns[] = {
    "Location",  "Name",      "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",     "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE",
    "BCL",       "BeatShift", "TxEnd",        "Scrambler",
};
// Number of entries in kColumns, taken from the array's size so the two cannot drift apart.
const int kColumnCount = static_cast<int>(sizeof kColumns / sizeof kColumns[0]);

namespace {

// Indexes into kColumns and into the columnOf vector built by HeaderColumns. The order must match
// kColumns, and kColumnTotal must equal its count (checked by the static_assert below).
enum Column {
    kLocation,
    kName,
    kFrequency,
    kDuplex,
    kOffset,
    kTone,
    kRToneFreq,
    kCToneFreq,
    kDtcsCode,
    kDtcsPolarity,
    kRxDtcsCode,
    kCrossMode,
    kMode,
    kTStep,
    kSkip,
    kPower,
    kComment,
    kUrCall,
    kRpt1Call,
    kRpt2Call,
    kDvCode,
    kBcl,
    kBeatShift,
    kTxEnd,
    kScrambler,
    kColumnTotal
};

// The bit of a flag field of the channel record (record byte 12).
int FlagBit(const char* key) {
    // Linear search of fields::kFlags by key. A key that no flag has yields 0, which cannot be
    // told apart from a real bit 0.
    for (const fields::FlagField& f : fields::kFlags)
        if (std::string(f.key) == key)
            return f.bit;
    return 0;
}

// The channel flags the exchange layout has no column for, in ChannelValues
// order: our column and the field. A set bit means OFF.
struct ExtraFlag {
    // Exchange column that carries this flag as ON/OFF.
    Column column;
    // Bit in the channel flag byte.
    int bit;
};
// The index k in this array is the index k of ChannelValues::flagsOff, both in ReadFlags and in
// ApplyImport, so the order of the two must match.
const ExtraFlag kExtraFlags[4] = {{kBcl, FlagBit("bcl")},
                                  {kBeatShift, FlagBit("beatshift")},
                                  {kTxEnd, FlagBit("txend")},
                                  {kScrambler, FlagBit("scrambler")}};
// A set wide bit is written as FM on export and is set by import when the mode is FM or empty.
const int kWideBit = FlagBit("wide");
// A set power bit is written as High on export and is set by import for high power.
const int kPowerBit = FlagBit("power");
constexpr int kNameUnnamedBit = 0x01; // record byte 14, bit 0: the channel has no name

// The freqRange value for both bands. With it, ShownChannels leaves out index kHiddenInBoth, so an
// import can neither fill nor empty that channel.
constexpr int kRangeBoth = 2;
constexpr int kHiddenInBoth = 49; // channel 50: shown in neither bank of VHF + UHF

// One stored frequency unit is 10 Hz: 146.520000 MHz is 146520000 Hz, which is 14652000 units.
constexpr std::uint32_t kHzPerUnit = 10;
// Frequencies above this are skipped as out of band.
constexpr std::uint64_t kMaxHz = 999999990; // 999.99999 MHz

// --- Texts ------------------------------------------------------------------------

struct TextEntry {
    // Language text id, looked up in settings first.
    int id;
    // English fallback used when settings is null or has no text for the id.
    const char* english;
};
// Indexed by the Outcome value in OutcomeText, so the order follows that enum.
const TextEntry kOutcomeTexts[] = {{4800, "imported"}, {4801, "adapted"}, {4802, "skipped"}};
// Indexed by the Reason value in NoteText; %1 and %2 are the note's a and b. The static_assert
// below checks only the count, not the order.
const TextEntry kReasonTexts[] = {
    {4810, "malformed line: text after a closing quote"},
    {4811, "'%1' is not a frequency in MHz"},
    {4812, "mode %1: the radio does FM and NFM only"},
    {4813, "%1 MHz lies outside the band limits"},
    {4814, "duplex '%1' is not known"},
    {4815, "tone mode '%1' is not known"},
    {4816, "'%1' is not a CTCSS tone in Hz"},
    {4817, "DCS code '%1' is not one the radio has"},
    {4818, "no free channel left"},
    {4819, "frequency %1 MHz is off the 5/6.25 kHz raster: %2 MHz"},
    {4820, "CTCSS %1 Hz is not in the tone list: %2 Hz"},
    {4821, "name '%1' became '%2'"},
    {4822, "power '%1' read as %2"},
    {4823, "DCS polarity '%1' read as NN"},
    {4824, "%1 '%2' read as OFF"},
    {4825, "malformed line: %1 fields where the header has %2"},
    {textid::kImportNameClash, "rows share the name '%1'"},
};
// Entry 0 is used when some rows were adapted, entry 1 when none were.
const TextEntry kCountsTexts[] = {{textid::kImportCounts, "%1 imported (%2 adapted), %3 skipped"},
                                  {textid::kImportCountsPlain, "%1 imported, %2 skipped"}};
// Used for a note that occurs on one line; kLinesText is used when it occurs on several lines.
const TextEntry kLineText = {textid::kImportOnLine, "%1: line %2"};
const TextEntry kSkippedText = {textid::kImportSkippedNote, "skipped: %1"};
const TextEntry kLinesText = {textid::kImportOnLines, "%1: lines %2"};
// Put first in NoteLines whenever the plan has locationsFromZero set.
const TextEntry kLocationShiftText = {textid::kImportLocationsFrom0,
                                      "Locations counted from 0: each row went to the channel one "
                                      "above its Location (Location 0 is channel 1)"};

// Keeps one reason text for each Reason up to NameClash, the last one.
static_assert(sizeof kReasonTexts / sizeof kReasonTexts[0] ==
                  static_cast<std::size_t>(Reason::NameClash) + 1,
              "one text per reason");
static_assert(sizeof kColumns / sizeof kColumns[0] == kColumnTotal, "one name per column");

// %1, %2 and %3 of a text filled in one pass, so that a value holding "%2"
// stays as it is.
std::string Fill(const std::string& text, const std::string& a, const std::string& b,
                 const std::string& c = std::string()) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // mark is the character after a '%', or '\0' when this is not a '%' or the '%' is the last
        // character. A '%' followed by anything else is copied as written.
        const char mark = i + 1 < text.size() && text[i] == '%' ? text[i + 1] : '\0';
        if (mark == '1' || mark == '2' || mark == '3') {
            filled += mark == '1' ? a : mark == '2' ? b : c;
            // Skips the digit that has just been replaced. Inserted values are never scanned
            // again, so Fill("%1 MHz", "1%2", "x") gives "1%2 MHz".
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

// Returns the settings text when settings is given and the text is not empty; otherwise returns
// the built-in English.
std::string Lookup(const TextEntry& entry, const CSettings* settings) {
    if (settings) {
        std::string text = settings->GetText(entry.id);
        if (!text.empty())
            return text;
    }
    return entry.english;
}

// --- Numbers ----------------------------------------------------------------------

std::string Trim(const std::string& text) {
    // Trims only spaces and tabs; a field that is all blanks comes back empty.
    std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    std::size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// Casts to unsigned char because toupper on a negative char value is undefined.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A decimal number with a dot, whatever the locale: its value times 10^decimals,
// rounded half up. False for anything else, or more than maxWhole whole digits.
bool ParseFixed(const std::string& raw, int decimals, int maxWhole, std::uint64_t& value) {
    // Example: "146.5205" with 6 decimals gives whole "146" and frac "5205". The digits make 146
    // and then 146520500, with zeros padding the missing decimals. "88.55" with 1 decimal gives
    // 885, and the next digit '5' rounds it to 886.
    std::string text = Trim(raw);
    std::size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Rejects a lone "." and anything with too many whole digits. More than 12 decimals also
    // fails, and so does a second dot, because it lands in frac and fails the digit check. ".5"
    // and "5." are accepted.
    if ((whole.empty() && frac.empty()) || whole.size() > static_cast<std::size_t>(maxWhole) ||
        frac.size() > 12)
        return false;
    // Signs, exponents and grouping characters fail here, so a negative value is never accepted.
    for (char c : whole + frac)
        if (c < '0' || c > '9')
            return false;
    std::uint64_t v = 0;
    for (char c : whole)
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    for (int i = 0; i < decimals; ++i)
        v = v * 10 + (static_cast<std::size_t>(i) < frac.size()
                          ? static_cast<std::uint64_t>(frac[static_cast<std::size_t>(i)] - '0')
                          : 0);
    // Rounding looks only at the first digit past the kept decimals.
    if (frac.size() > static_cast<std::size_t>(decimals) &&
        frac[static_cast<std::size_t>(decimals)] >= '5')
        ++v;
    value = v;
    return true;
}

std::string MhzText(std::uint64_t hz) {
    char text[32];
    // Always six decimals: 146520000 Hz gives "146.520000".
    std::snprintf(text, sizeof text, "%llu.%06llu", static_cast<unsigned long long>(hz / 1000000),
                  static_cast<unsigned long long>(hz % 1000000));
    return text;
}

std::string CtcssText(int tenths) {
    char text[16];
    // Tenths of a hertz to text: 885 gives "88.5".
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    return text;
}

std::string DcsText(int code) {
    char text[16];
    // Zero-padded to three digits: 23 gives "023". Import compares the same digits, read as a
    // decimal number, against kDcsCodes.
    std::snprintf(text, sizeof text, "%03d", code);
    return text;
}

// The nearest frequency on the 5 kHz or 6.25 kHz raster (5 kHz when equally near).
std::uint64_t NearestOnRaster(std::uint64_t hz) {
    // Example: 146522000 Hz gives on5 = 146520000, 2000 away, and on6 = 146525000, 3000 away, so
    // the 5 kHz point is kept. On a tie the strict '<' keeps on5.
    std::uint64_t on5 = (hz + 2500) / 5000 * 5000;
    std::uint64_t on6 = (hz + 3125) / 6250 * 6250;
    auto distance = [hz](std::uint64_t f) { return f > hz ? f - hz : hz - f; };
    return distance(on6) < distance(on5) ? on6 : on5;
}

// --- Tones ------------------------------------------------------------------------

ToneValue ToneOfCode(const CRadioData& data, std::uint16_t code) {
    ToneValue tone;
    bool isDcs = false;
    bool inverted = false;
    int index = 0;
    // The stored code is turned into its tone text and parsed back. A code that is neither CTCSS
    // nor DCS leaves the ToneValue as default-constructed.
    int kind = data.ParseTone(data.ToneText(code), isDcs, inverted, index);
    if (kind == kToneCtcss) {
        tone.kind = ToneKind::Ctcss;
        tone.index = index;
    } else if (kind == kToneDcs) {
        tone.kind = ToneKind::Dcs;
        tone.index = index;
        tone.inverted = inverted;
    }
    return tone;
}

int ToneListEntry(const ToneValue& tone) {
    switch (tone.kind) {
    case ToneKind::Ctcss:
        // Offset of the tone in the display tone list. ApplyImport uses it to fetch the tone's
        // text; no tone returns 0.
        return displaylists::kFirstCtcss + tone.index;
    case ToneKind::Dcs:
        return (tone.inverted ? displaylists::kFirstDcsInverted : displaylists::kFirstDcsNormal) +
               tone.index;
    case ToneKind::None:
        break;
    }
    return 0;
}

// The tone columns of one channel as the exchange layout writes them.
struct ToneColumns {
    // Empty mode is written for a channel with no tone at all.
    std::string mode;
    // The defaults in these fields are written for every column the chosen mode does not use.
    std::string rTone = "88.5";
    std::string cTone = "88.5";
    std::string dtcs = "023";
    std::string polarity = "NN";
    std::string rxDtcs = "023";
    std::string cross = "Tone->Tone";
};

const char* SideName(ToneKind kind) {
    return kind == ToneKind::Ctcss ? "Tone" : kind == ToneKind::Dcs ? "DTCS" : "";
}

// Picks a mode from the TX and RX tones. Tone is CTCSS on TX only, TSQL is the same CTCSS both
// ways, DTCS is the same DCS code both ways, and everything else is Cross.
ToneColumns ExportTones(const ToneValue& tx, const ToneValue& rx) {
    ToneColumns t;
    // Two letters, TX first then RX; R only for an inverted DCS side. A DTCS channel whose two
    // sides differ only in inversion stays DTCS, and the difference is carried here.
    char polarity[3] = {tx.kind == ToneKind::Dcs && tx.inverted ? 'R' : 'N',
                        rx.kind == ToneKind::Dcs && rx.inverted ? 'R' : 'N', '\0'};
    t.polarity = polarity;
    // Each mode fills the columns it reads; the others keep their usual values.
    if (tx.kind == ToneKind::None && rx.kind == ToneKind::None) {
        t.mode = "";
    } else if (tx.kind == ToneKind::Ctcss && rx.kind == ToneKind::None) {
        t.mode = "Tone";
        t.rTone = CtcssText(tones::kCtcssTenths[tx.index]);
    } else if (tx.kind == ToneKind::Ctcss && rx.kind == ToneKind::Ctcss && tx.index == rx.index) {
        t.mode = "TSQL";
        t.cTone = CtcssText(tones::kCtcssTenths[rx.index]);
    } else if (tx.kind == ToneKind::Dcs && rx.kind == ToneKind::Dcs && tx.index == rx.index) {
        t.mode = "DTCS";
        t.dtcs = DcsText(tones::kDcsCodes[tx.index]);
    } else {
        // Example: TX CTCSS 88.5 with RX DCS 023 gives "Tone->DTCS", rTone "88.5" and rxDtcs
        // "023". A side with no tone gives an empty name, as in "->Tone".
        t.mode = "Cross";
        t.cross = std::string(SideName(tx.kind)) + "->" + SideName(rx.kind);
        if (tx.kind == ToneKind::Ctcss)
            t.rTone = CtcssText(tones::kCtcssTenths[tx.index]);
        if (tx.kind == ToneKind::Dcs)
            t.dtcs = DcsText(tones::kDcsCodes[tx.index]);
        if (rx.kind == ToneKind::Ctcss)
            t.cTone = CtcssText(tones::kCtcssTenths[rx.index]);
        if (rx.kind == ToneKind::Dcs)
            t.rxDtcs = DcsText(tones::kDcsCodes[rx.index]);
    }
    return t;
}

// --- Import of one row ---------------------------------------------------------------

class RowReader {
public:
    // Reads one CSV record into ChannelValues and records its outcome and notes in report.
    // decimalComma is set by PlanImport when the separator is not a comma.
    RowReader(const std::vector<int>& columnOf, const csv::Record& record,
              const ImportOptions& options, RowReport& report, bool decimalComma = false)
        : m_columnOf(columnOf), m_record(record), m_options(options), m_report(report),
          m_bDecimalComma(decimalComma) {}

    // A field as written (names may begin or end with a space).
    std::string Raw(Column column) const {
        // A column the header does not name, or a row shorter than the header, reads as empty.
        int at = m_columnOf[column];
        if (at < 0 || static_cast<std::size_t>(at) >= m_record.fields.size())
            return std::string();
        return m_record.fields[static_cast<std::size_t>(at)];
    }
    std::string Get(Column column) const { return Trim(Raw(column)); }
    // A number as written; a text separated by semicolons or tabs comes from a
    // spreadsheet that may write a comma for the decimal point ("146,52").
    std::string Number(Column column) const {
        std::string text = Get(column);
        // Only a single comma in a text without a dot is turned into the decimal point, so
        // "146,52" becomes "146.52" and "1,234.5" is left alone.
        if (m_bDecimalComma && std::count(text.begin(), text.end(), ',') == 1 &&
            text.find('.') == std::string::npos)
            text[text.find(',')] = '.';
        return text;
    }
    bool Has(Column column) const { return m_columnOf[column] >= 0; }

    // False (and the row skipped) when the radio cannot hold the row.
    bool Read(ChannelValues& values) {
        // The && chain stops at the first step that skips the row. Steps after it add no notes,
        // and earlier Adapt notes are discarded by Skip.
        return ReadMode(values) && ReadFrequencies(values) && ReadTones(values) &&
               ReadName(values) && ReadPower(values) && ReadFlags(values);
    }

private:
    bool Skip(Reason reason, const std::string& a = std::string()) {
        // A skip replaces every note so far with its single reason and returns false, so callers
        // can write return Skip(...).
        m_report.outcome = Outcome::Skipped;
        m_report.notes.assign(1, Note{reason, a, std::string()});
        return false;
    }
    void Adapt(Reason reason, const std::string& a, const std::string& b = std::string()) {
        // Adapted notes pile up. A later Skip still overrides this outcome.
        m_report.outcome = Outcome::Adapted;
        m_report.notes.push_back(Note{reason, a, b});
    }

    // A frequency of the file onto the raster and into the band limits.
    bool TakeFrequency(std::uint64_t hz, std::uint32_t& units) {
        // The raster is applied before the band check, so the band check sees the adapted
        // frequency and the note shows both values.
        std::uint64_t onRaster = NearestOnRaster(hz);
        if (onRaster != hz)
            Adapt(Reason::Raster, MhzText(hz), MhzText(onRaster));
        // Hz to stored units: 146520000 Hz gives 14652000.
        units = static_cast<std::uint32_t>(onRaster / kHzPerUnit);
        if (onRaster > kMaxHz || !freqrules::InBands(units, m_options.bands))
            return Skip(Reason::OutOfBand, MhzText(onRaster));
        return true;
    }

    bool ReadFrequencies(ChannelValues& values) {
        // The frequency column must parse as at most four whole digits with six decimals, and must
        // not be zero.
        std::string rxText = Number(kFrequency);
        std::uint64_t rx = 0;
        if (!ParseFixed(rxText, 6, 4, rx) || rx == 0)
            return Skip(Reason::BadFrequency, rxText);
        std::string duplex = Get(kDuplex);
        std::string lower = duplex;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::uint64_t tx = rx;
        // "off" makes the row receive-only; Offset is not read.
        if (lower == "off") {
            values.receiveOnly = true;
        } else if (lower == "+" || lower == "-" || lower == "split") {
            std::string offsetText = Number(kOffset);
            std::uint64_t offset = 0;
            if (!ParseFixed(offsetText, 6, 4, offset))
                return Skip(Reason::BadFrequency, offsetText);
            // Example: RX 146.52 with "-" and Offset 0.6 gives TX 145.92. "split" takes Offset as
            // the TX frequency itself, which is how export writes a TX frequency in the other
            // band.
            if (lower == "+")
                tx = rx + offset;
            else if (lower == "-")
                tx = offset < rx ? rx - offset : 0;
            else
                tx = offset;
            if (tx == 0)
                return Skip(Reason::BadFrequency, offsetText);
        } else if (!lower.empty()) {
            return Skip(Reason::Duplex, duplex);
        }
        if (!TakeFrequency(rx, values.rxUnits))
            return false;
        if (values.receiveOnly)
            return true;
        // When TX equals RX, the RX units are reused so the raster and band note is not given
        // twice.
        if (tx == rx) {
            values.txUnits = values.rxUnits;
            return true;
        }
        return TakeFrequency(tx, values.txUnits);
    }

    bool ReadMode(ChannelValues& values) {
        std::string mode = Upper(Get(kMode));
        // An empty Mode counts as FM, which is wide.
        if (mode.empty() || mode == "FM")
            values.wide = true;
        else if (mode == "NFM")
            values.wide = false;
        else
            return Skip(Reason::Mode, Get(kMode));
        return true;
    }

    bool Ctcss(Column column, ToneValue& tone) {
        std::string text = Number(column);
        std::uint64_t tenths = 0;
        // The value is in tenths of a hertz; zero or unparsable text skips the row.
        if (!ParseFixed(text, 1, 4, tenths) || tenths == 0)
            return Skip(Reason::BadTone, text);
        int best = 0;
        // Nearest entry in kCtcssTenths. On a tie the strict '<' keeps the earlier index.
        for (int i = 0; i < tones::kCtcssCount; ++i) {
            long d = static_cast<long>(tenths) - tones::kCtcssTenths[i];
            long b = static_cast<long>(tenths) - tones::kCtcssTenths[best];
            if (std::labs(d) < std::labs(b))
                best = i;
        }
        // Anything but an exact match is kept but noted with the value given and the value taken.
        if (static_cast<std::uint64_t>(tones::kCtcssTenths[best]) != tenths)
            Adapt(Reason::ToneNearest, CtcssText(static_cast<int>(tenths)),
                  CtcssText(tones::kCtcssTenths[best]));
        tone.kind = ToneKind::Ctcss;
        tone.index = best;
        return true;
    }

    bool Dcs(Column column, bool inverted, ToneValue& tone) {
        std::string text = Get(column);
        std::uint64_t code = 0;
        // Only the digits 0 to 7 are allowed. An empty text passes this test but fails ParseFixed,
        // so it is skipped as well.
        bool octal = text.find_first_not_of("01234567") == std::string::npos;
        if (!octal || !ParseFixed(text, 0, 3, code))
            return Skip(Reason::DcsCode, text);
        const int* end = tones::kDcsCodes + tones::kDcsCount;
        // A DCS code must match a kDcsCodes entry exactly; there is no nearest match as there is
        // for CTCSS.
        const int* at = std::find(tones::kDcsCodes, end, static_cast<int>(code));
        if (at == end)
            return Skip(Reason::DcsCode, text);
        tone.kind = ToneKind::Dcs;
        tone.index = static_cast<int>(at - tones::kDcsCodes);
        tone.inverted = inverted;
        return true;
    }

    // N or R for TX, then for RX; anything else reads as NN.
    void Polarity(bool& txInverted, bool& rxInverted) {
        std::string text = Upper(Get(kDtcsPolarity));
        txInverted = rxInverted = false;
        // An empty polarity silently means NN; any other malformed text also means NN but adds a
        // note.
        if (text.empty())
            return;
        bool ok = text.size() == 2 && (text[0] == 'N' || text[0] == 'R') &&
                  (text[1] == 'N' || text[1] == 'R');
        if (!ok) {
            Adapt(Reason::Polarity, Get(kDtcsPolarity));
            return;
        }
        txInverted = text[0] == 'R';
        rxInverted = text[1] == 'R';
    }

    bool ReadTones(ChannelValues& values) {
        std::string mode = Upper(Get(kTone));
        if (mode.empty())
            return true;
        bool txInverted = false;
        bool rxInverted = false;
        // Tone uses rToneFreq for TX and leaves RX without a tone.
        if (mode == "TONE")
            return Ctcss(kRToneFreq, values.txTone);
        if (mode == "TSQL") {
            // TSQL reads cToneFreq and uses it in both directions.
            if (!Ctcss(kCToneFreq, values.txTone))
                return false;
            values.rxTone = values.txTone;
            return true;
        }
        if (mode == "DTCS") {
            // DTCS uses DtcsCode both ways; only the inversion of each side comes from the
            // polarity.
            Polarity(txInverted, rxInverted);
            if (!Dcs(kDtcsCode, txInverted, values.txTone))
                return false;
            values.rxTone = values.txTone;
            values.rxTone.inverted = rxInverted;
            return true;
        }
        if (mode != "CROSS")
            return Skip(Reason::ToneMode, Get(kTone));
        std::string cross = Upper(Get(kCrossMode));
        // An empty CrossMode is read as Tone->Tone.
        if (cross.empty())
            cross = "TONE->TONE";
        std::size_t arrow = cross.find("->");
        if (arrow == std::string::npos)
            return Skip(Reason::ToneMode, Get(kCrossMode));
        std::string txSide = cross.substr(0, arrow);
        std::string rxSide = cross.substr(arrow + 2);
        // An empty side means no tone in that direction, as in "->DTCS".
        auto known = [](const std::string& side) {
            return side.empty() || side == "TONE" || side == "DTCS";
        };
        if (!known(txSide) || !known(rxSide))
            return Skip(Reason::ToneMode, Get(kCrossMode));
        // Polarity is read only when some side is DTCS, so an odd polarity on a Tone->Tone row
        // gives no note.
        if (txSide == "DTCS" || rxSide == "DTCS")
            Polarity(txInverted, rxInverted);
        if (txSide == "TONE" && !Ctcss(kRToneFreq, values.txTone))
            return false;
        if (txSide == "DTCS" && !Dcs(kDtcsCode, txInverted, values.txTone))
            return false;
        if (rxSide == "TONE" && !Ctcss(kCToneFreq, values.rxTone))
            return false;
        // A DCS receive side reads RxDtcsCode; a DCS transmit side reads DtcsCode.
        if (rxSide == "DTCS" && !Dcs(kRxDtcsCode, rxInverted, values.rxTone))
            return false;
        return true;
    }

    // Capitals; characters without a code dropped (a UTF-8 sequence as one).
    // A name longer than six loses spaces from the right, as many as it must
    // ("GMRS 10" is GMRS10, not GMRS 1), then its tail.
    bool ReadName(ChannelValues& values) {
        // Raw is used rather than Get, so leading and trailing spaces count as characters and can
        // be trimmed below.
        std::string text = Raw(kName);
        std::string name;
        for (char c : Upper(text))
            if (codec::CharToCode(c) != codec::kNoCharacter)
                name += c;
        const std::size_t size = static_cast<std::size_t>(memmap::kNameSize);
        // Example: "GMRS 10" is 7 long. Scanning from the right removes the space at position 4,
        // leaving "GMRS10", and the loop stops once the name fits.
        for (std::size_t at = name.size(); name.size() > size && at-- > 0;)
            if (name[at] == ' ')
                name.erase(at, 1);
        if (name.size() > size)
            name.resize(size);
        // Compared with the text as written, so a name changed only by capitals or dropped
        // characters is noted too.
        if (name != text)
            Adapt(Reason::Name, text, name);
        values.name = name;
        return true;
    }

    bool ReadPower(ChannelValues& values) {
        std::string text = Get(kPower);
        // Get keeps the text as written for the note; Number allows a decimal comma in a watt
        // value.
        std::string upper = Upper(Number(kPower));
        if (upper.empty() || upper == "HIGH" || upper == "H") {
            values.highPower = true;
        } else if (upper == "LOW" || upper == "L") {
            values.highPower = false;
        } else {
            // Watts ("5.0W", "0.5"): below 2.5 W is the low setting.
            std::string number = upper.back() == 'W' ? upper.substr(0, upper.size() - 1) : upper;
            std::uint64_t tenths = 0;
            // Example: "5.0W" gives 50 tenths, which is High; "0.5" gives 5, which is Low. Text
            // that does not parse, such as "MED", counts as High. Every watt value is noted, even
            // when it matches the setting.
            values.highPower = !(ParseFixed(number, 1, 4, tenths) && tenths < 25);
            Adapt(Reason::Power, text, values.highPower ? "HIGH" : "LOW");
        }
        return true;
    }

    bool ReadFlags(ChannelValues& values) {
        for (int k = 0; k < 4; ++k) {
            std::string text = Upper(Get(kExtraFlags[k].column));
            // Only ON clears the off bit. Empty, OFF and anything else set it, and only unknown
            // non-empty words are noted.
            values.flagsOff[k] = text != "ON";
            if (!text.empty() && text != "ON" && text != "OFF")
                Adapt(Reason::Flag, kColumns[kExtraFlags[k].column], Get(kExtraFlags[k].column));
        }
        return true;
    }

    const std::vector<int>& m_columnOf;
    const csv::Record& m_record;
    const ImportOptions& m_options;
    RowReport& m_report;
    bool m_bDecimalComma;
};

// Channel indices a row may go into: all of them, except index kHiddenInBoth when both bands are
// shown.
std::vector<int> ShownChannels(int freqRange) {
    std::vector<int> shown;
    for (int i = 0; i < memmap::kChannelCount; ++i)
        if (!(freqRange == kRangeBoth && i == kHiddenInBoth))
            shown.push_back(i);
    return shown;
}

bool IsEmpty(const CRadioData& data, int index) {
    // A channel is empty when its RX field holds kNoFrequency.
    return codec::Get32(data.GetStore().channels[index] + memmap::kRecRx) == kNoFrequency;
}

// --- Layout ---------------------------------------------------------------------------

// The separators a channel list may use, in the order they are tried: files
// are comma separated, European spreadsheets write semicolons, and cells
// copied from a spreadsheet are separated by tabs.
struct Separator {
    char ch;
    const char* name;
};
// The order also sets the separator list in the header error message.
const Separator kSeparators[] = {{',', "comma"}, {';', "semicolon"}, {'\t', "tab"}};

// Where each of our columns is in the header, by name in any order and case;
// -1 for a column it does not name. Unknown names are ignored.
std::vector<int> HeaderColumns(const csv::Record& header) {
    // -1 marks a column the header does not name. If a name appears twice, the first field with it
    // wins.
    std::vector<int> columnOf(static_cast<std::size_t>(kColumnCount), -1);
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        std::string name = Upper(Trim(header.fields[f]));
        for (int c = 0; c < kColumnCount; ++c)
            if (columnOf[static_cast<std::size_t>(c)] < 0 && name == Upper(kColumns[c]))
                columnOf[static_cast<std::size_t>(c)] = static_cast<int>(f);
    }
    return columnOf;
}

// The columns an import reads (the layout's D-STAR and memory columns are
// written but not read back).
bool IsReadColumn(int column) {
    // Also chooses which column names the header error message lists as readable.
    return column != kTStep && column != kSkip && column != kComment && column != kUrCall &&
           column != kRpt1Call && column != kRpt2Call && column != kDvCode;
}

// The separator whose header line names a Frequency column (the one that
// splits the header into most fields when several do). False, with the
// reason, when none does.
bool FindSeparator(const std::string& text, char& separator, std::string& error) {
    std::size_t best = 0;
    int line = 0;
    for (const Separator& candidate : kSeparators) {
        // Example: the header "Location;Name;Frequency" read with commas is one field that names
        // nothing. Read with semicolons it is three fields that include Frequency, so ';' is
        // chosen.
        csv::Record header;
        if (!csv::FirstRecord(text, candidate.ch, header))
            continue;
        // Keeps the line of the last first record parsed; it stays 0 when no separator could parse
        // a header.
        line = header.line;
        if (HeaderColumns(header)[kFrequency] >= 0 && header.fields.size() > best) {
            best = header.fields.size();
            separator = candidate.ch;
        }
    }
    if (best > 0)
        return true;
    if (line == 0) {
        // No header line at all, or one whose quoting is broken: say which.
        std::vector<csv::Record> records;
        // A failed parse leaves its own error; a successful parse means the text simply has no
        // header line.
        if (csv::Parse(text, records, error))
            error = "the file holds no header line";
        return false;
    }
    const std::string tried = std::string(kSeparators[0].name) + ", " + kSeparators[1].name +
                              " or " + kSeparators[2].name;
    std::string columns;
    for (int c = 0; c < kColumnCount; ++c)
        if (IsReadColumn(c) && c != kFrequency)
            columns += std::string(", ") + kColumns[c];
    // columns starts with ", ", and substr(1) drops the comma, leaving the space after "any of".
    error = "line " + std::to_string(line) + ": the header names no Frequency column, read as " +
            tried + " separated; a header names Frequency and any of" + columns.substr(1);
    return false;
}

// Rows whose names became the same when they were adapted (cut to six
// characters, say) each get a note naming it; equal names as written are the
// list's own and pass.
void NoteNameClashes(const std::vector<ChannelValues>& rows, const std::vector<int>& target,
                     const std::vector<std::size_t>& reportOf, ImportPlan& plan) {
    // Keyed by name in a std::map, so groups are visited in name order. Rows without a target or
    // with an empty name are left out.
    std::map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (target[k] >= 0 && !rows[k].name.empty())
            byName[rows[k].name].push_back(k);
    for (const auto& [name, group] : byName) {
        if (group.size() < 2)
            continue;
        // A group of equal names gets notes only when at least one of its rows had its name
        // changed on import. Then every row in the group gets the note.
        bool adapted = false;
        for (std::size_t k : group)
            for (const Note& note : plan.rows[reportOf[k]].notes)
                adapted = adapted || note.reason == Reason::Name;
        if (!adapted)
            continue;
        for (std::size_t k : group)
            plan.rows[reportOf[k]].notes.push_back(Note{Reason::NameClash, name, std::string()});
    }
}

// "2-5, 7, 9": line numbers in order, runs of consecutive ones joined.
std::string LineRanges(const std::vector<int>& lines) {
    // Example: 2, 3, 4, 5, 7, 9 gives "2-5, 7, 9". The lines must come in ascending order for runs
    // to be found.
    std::string text;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(lines[i]);
        if (j > i)
            text += "-" + std::to_string(lines[j]);
        i = j + 1;
    }
    return text;
}

} // namespace

std::string CountsText(const ImportPlan& plan, const CSettings* settings) {
    const int skipped = plan.Count(Outcome::Skipped);
    const int adapted = plan.Count(Outcome::Adapted);
    // Adapted rows count as taken: 10 imported, 2 adapted and 1 skipped gives "12 imported (2
    // adapted), 1 skipped".
    const std::string taken = std::to_string(plan.Count(Outcome::Imported) + adapted);
    if (adapted == 0)
        return Fill(Lookup(kCountsTexts[1], settings), taken, std::to_string(skipped));
    return Fill(Lookup(kCountsTexts[0], settings), taken, std::to_string(adapted),
                std::to_string(skipped));
}

std::vector<std::string> NoteLines(const ImportPlan& plan, const CSettings* settings) {
    std::vector<std::string> lines;
    if (plan.locationsFromZero)
        lines.push_back(Lookup(kLocationShiftText, settings));
    // One line per note text, in the order the file first gives it.
    std::vector<std::pair<std::string, std::vector<int>>> groups;
    std::map<std::string, std::size_t> groupOf;
    for (const RowReport& row : plan.rows) {
        for (const Note& note : row.notes) {
            // Grouping is by the finished text, so the same reason with different values makes
            // separate lines.
            std::string text = NoteText(note, settings);
            // Notes of a skipped row are wrapped in the skipped text.
            if (row.outcome == Outcome::Skipped)
                text = Fill(Lookup(kSkippedText, settings), text, std::string());
            auto [it, isNew] = groupOf.emplace(text, groups.size());
            if (isNew)
                groups.emplace_back(text, std::vector<int>{row.line});
            else if (groups[it->second].second.back() != row.line)
                groups[it->second].second.push_back(row.line);
        }
    }
    for (const auto& [text, rowLines] : groups)
        lines.push_back(Fill(Lookup(rowLines.size() == 1 ? kLineText : kLinesText, settings), text,
                             LineRanges(rowLines)));
    return lines;
}

std::string SummaryText(const ImportPlan& plan, const CSettings* settings) {
    // The counts line, then each note line after a newline.
    std::string text = CountsText(plan, settings);
    for (const std::string& line : NoteLines(plan, settings))
        text += "\n" + line;
    return text;
}

ImportOptions ImportOptions::FromSettings(const CSettings& settings) {
    ImportOptions options;
    options.freqRange = settings.m_nFreqRange;
    const FreqRangeEntry& range = settings.ActiveRange();
    // Import bands come from the two low/high pairs of the active frequency range.
    options.bands = freqrules::BandsFromMhz(range.lo1, range.hi1, range.lo2, range.hi2);
    return options;
}

int ImportPlan::Count(Outcome outcome) const {
    return static_cast<int>(std::count_if(
        rows.begin(), rows.end(), [outcome](const RowReport& r) { return r.outcome == outcome; }));
}

std::string NoteText(const Note& note, const CSettings* settings) {
    // The Reason value indexes kReasonTexts directly.
    return Fill(Lookup(kReasonTexts[static_cast<int>(note.reason)], settings), note.a, note.b);
}

std::string OutcomeText(Outcome outcome, const CSettings* settings) {
    return Lookup(kOutcomeTexts[static_cast<int>(outcome)], settings);
}

// --- Export ------------------------------------------------------------------------

std::string ExportChannels(const CRadioData& data) {
    // The header line always comes first, even when no channel holds a frequency.
    std::string text = csv::Line(std::vector<std::string>(kColumns, kColumns + kColumnCount));
    const RadioStore& store = data.GetStore();
    for (int i = 0; i < memmap::kChannelCount; ++i) {
        const unsigned char* rec = store.channels[i];
        std::uint32_t rxBcd = codec::Get32(rec + memmap::kRecRx);
        // Channels without an RX frequency are left out, so row Locations can have gaps.
        if (rxBcd == kNoFrequency)
            continue;
        std::uint32_t txBcd = codec::Get32(rec + memmap::kRecTx);
        // Stored BCD to units, then to Hz at 10 Hz each.
        std::uint64_t rx = std::uint64_t{codec::BcdToUnits(rxBcd)} * kHzPerUnit;
        std::uint64_t tx = std::uint64_t{codec::BcdToUnits(txBcd)} * kHzPerUnit;
        std::vector<std::string> row(static_cast<std::size_t>(kColumnCount));
        // Location counts from 1.
        row[kLocation] = std::to_string(i + 1);
        row[kName] = data.GetChannelName(i);
        row[kFrequency] = MhzText(rx);
        row[kOffset] = MhzText(0);
        if (txBcd == kNoFrequency) {
            row[kDuplex] = "off";
        } else if (tx == rx) {
            row[kDuplex] = "";
        } else if ((tx < 300000000) != (rx < 300000000)) {
            // A TX frequency in the other band is written as itself.
            row[kDuplex] = "split";
            row[kOffset] = MhzText(tx);
        } else {
            // Same band: the difference goes in Offset. RX 146.52 with TX 145.92 gives "-" and
            // 0.600000.
            row[kDuplex] = tx > rx ? "+" : "-";
            row[kOffset] = MhzText(tx > rx ? tx - rx : rx - tx);
        }
        ToneColumns tones = ExportTones(ToneOfCode(data, codec::Get16(rec + memmap::kRecTxTone)),
                                        ToneOfCode(data, codec::Get16(rec + memmap::kRecRxTone)));
        row[kTone] = tones.mode;
        row[kRToneFreq] = tones.rTone;
        row[kCToneFreq] = tones.cTone;
        row[kDtcsCode] = tones.dtcs;
        row[kDtcsPolarity] = tones.polarity;
        row[kRxDtcsCode] = tones.rxDtcs;
        row[kCrossMode] = tones.cross;
        std::uint8_t flags = rec[memmap::kRecFlags];
        row[kMode] = (flags >> kWideBit) & 1 ? "FM" : "NFM";
        // TStep says 5.00 only when RX, and TX if present, are whole multiples of 5 kHz.
        bool on5k = rx % 5000 == 0 && (txBcd == kNoFrequency || tx % 5000 == 0);
        row[kTStep] = on5k ? "5.00" : "6.25";
        row[kPower] = (flags >> kPowerBit) & 1 ? "High" : "Low";
        for (const ExtraFlag& f : kExtraFlags)
            row[f.column] = (flags >> f.bit) & 1 ? "OFF" : "ON";
        text += csv::Line(row);
    }
    return text;
}

// --- Import ------------------------------------------------------------------------

bool PlanImport(const std::string& text, const CRadioData& data, const ImportOptions& options,
                ImportPlan& plan, std::string& error) {
    // The plan is reset first, so a failed call leaves an empty plan.
    plan = ImportPlan();
    char separator = ',';
    if (!FindSeparator(text, separator, error))
        return false;
    plan.separator = separator;
    std::vector<csv::Record> records;
    if (!csv::Parse(text, records, error, separator))
        return false;
    if (records.empty()) {
        error = "the file holds no header line";
        return false;
    }
    const csv::Record& header = records[0];
    const std::vector<int> columnOf = HeaderColumns(header);
    // Any separator other than a comma allows a decimal comma in number fields.
    const bool decimalComma = separator != ',';

    // Rows the radio can hold, in file order; Location -1 where a row has none.
    std::vector<ChannelValues> rows;
    std::vector<std::size_t> reportOf;
    std::vector<int> locations;
    int firstLocation = -1;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const csv::Record& record = records[r];
        RowReport report;
        report.line = record.line;
        ChannelValues values;
        std::uint64_t location = 0;
        // Location is read with no decimals and at most two digits, so only 0 to 99 count as
        // numbered.
        const bool numbered =
            ParseFixed(RowReader(columnOf, record, options, report).Get(kLocation), 0, 2, location);
        // The first numbered, well-formed row decides whether Locations count from 0, even if that
        // row is skipped later.
        if (numbered && firstLocation < 0 && record.error.empty())
            firstLocation = static_cast<int>(location);
        if (!record.error.empty()) {
            report.outcome = Outcome::Skipped;
            report.notes.push_back(Note{Reason::Malformed, std::string(), std::string()});
        } else if (record.fields.size() > header.fields.size()) {
            report.outcome = Outcome::Skipped;
            report.notes.push_back(Note{Reason::FieldCount, std::to_string(record.fields.size()),
                                        std::to_string(header.fields.size())});
        } else {
            RowReader reader(columnOf, record, options, report, decimalComma);
            if (reader.Read(values)) {
                locations.push_back(numbered ? static_cast<int>(location) : -1);
                rows.push_back(values);
                reportOf.push_back(plan.rows.size());
            }
        }
        plan.rows.push_back(report);
    }

    // The channels rows may go into.
    std::vector<int> shown = ShownChannels(options.freqRange);
    // Ordered by channel index, so the fill below always takes the lowest free channel first.
    std::map<int, bool> free;
    for (int index : shown) {
        bool take = false;
        if (options.mode == ImportMode::Replace)
            take = true;
        else if (options.mode == ImportMode::FromChannel)
            take = index >= options.startChannel - 1 && IsEmpty(data, index);
        else
            take = IsEmpty(data, index);
        if (take)
            free[index] = true;
    }
    std::vector<int> target(rows.size(), -1);
    if (options.mode == ImportMode::Replace) {
        // A list that counts its rows from 0 is taken as such: Location 0 is
        // channel 1 and every row goes one on.
        if (firstLocation == 0) {
            plan.locationsFromZero = true;
            for (int& location : locations)
                if (location >= 0)
                    ++location;
        }
        // Each row goes to channel Location-1 when that channel is shown and still free. A later
        // row with the same Location, or a row with none (key -2), falls through to the fill
        // below.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            auto it = free.find(locations[k] - 1);
            if (it != free.end() && it->second) {
                target[k] = it->first;
                it->second = false;
            }
        }
    }
    // The remaining rows take the lowest free channels, in file order.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (target[k] >= 0)
            continue;
        for (auto& [index, isFree] : free) {
            if (isFree) {
                target[k] = index;
                isFree = false;
                break;
            }
        }
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        RowReport& report = plan.rows[reportOf[k]];
        if (target[k] < 0) {
            report.outcome = Outcome::Skipped;
            // A row that finds no channel loses its other notes and keeps only the no-room reason.
            report.notes.assign(1, Note{Reason::NoRoom, std::string(), std::string()});
            continue;
        }
        rows[k].index = target[k];
        // The report shows the channel number counted from 1.
        report.channel = target[k] + 1;
        plan.channels.push_back(rows[k]);
    }
    NoteNameClashes(rows, target, reportOf, plan);
    // A replace empties what no row took; channel 1 keeps its frequencies, as
    // the grid never empties it.
    if (options.mode == ImportMode::Replace)
        for (const auto& [index, isFree] : free)
            if (isFree && index != 0 && !IsEmpty(data, index))
                plan.emptied.push_back(index);
    return true;
}

// plan must come from PlanImport on this same data; its indices point into store.channels.
void ApplyImport(CRadioData& data, const ImportPlan& plan) {
    RadioStore& store = data.GetStore();
    const std::vector<std::string>& toneList = data.ToneList();
    auto toneText = [&toneList](const ToneValue& tone) {
        std::size_t entry = static_cast<std::size_t>(ToneListEntry(tone));
        return entry < toneList.size() ? toneList[entry] : std::string();
    };
    // Emptying runs before writing, though the two sets never share an index.
    for (int index : plan.emptied) {
        // As the grid empties a channel: its frequencies only.
        codec::Put32(store.channels[index] + memmap::kRecRx, kNoFrequency);
        codec::Put32(store.channels[index] + memmap::kRecTx, kNoFrequency);
    }
    for (const ChannelValues& v : plan.channels) {
        unsigned char* rec = store.channels[v.index];
        codec::Put32(rec + memmap::kRecRx, codec::UnitsToBcd(v.rxUnits));
        codec::Put32(rec + memmap::kRecTx,
                     v.receiveOnly ? kNoFrequency : codec::UnitsToBcd(v.txUnits));
        // The tone's display-list text is turned back into a code by ToneCode, together with the
        // code now stored. An entry past the end of the list gives empty text.
        codec::Put16(rec + memmap::kRecRxTone,
                     data.ToneCode(toneText(v.rxTone), codec::Get16(rec + memmap::kRecRxTone)));
        codec::Put16(rec + memmap::kRecTxTone,
                     data.ToneCode(toneText(v.txTone), codec::Get16(rec + memmap::kRecTxTone)));
        // Read, change and write back, so flag bits other than these are kept.
        unsigned flags = rec[memmap::kRecFlags];
        auto setBit = [&flags](int bit, bool on) {
            flags = on ? (flags | (1u << bit)) : (flags & ~(1u << bit));
        };
        setBit(kWideBit, v.wide);
        setBit(kPowerBit, v.highPower);
        for (int k = 0; k < 4; ++k)
            setBit(kExtraFlags[k].bit, v.flagsOff[k]);
        rec[memmap::kRecFlags] = static_cast<unsigned char>(flags);
        // SetChannelName returns whether the channel is now unnamed. Only bit 0 of the name flag
        // byte follows that result; its other bits are kept.
        bool unnamed = data.SetChannelName(v.index, v.name);
        rec[memmap::kRecNameFlag] = static_cast<unsigned char>(
            (rec[memmap::kRecNameFlag] & ~kNameUnnamedBit) | (unnamed ? kNameUnnamedBit : 0));
    }
}

} // namespace exchange
