/*
 * Registers the set verb, which changes a data file in one of two ways. When KEY=VALUE follows the
 * file name, RunSetKeys hands all keys to ConfigText on a copy of the memory image and saves only
 * if every key was accepted. When a channel number follows instead, RunSet decodes all channels
 * into a ViewModel and applies each FIELD=VALUE in order through a ChannelEdit. ChannelEdit keeps
 * the grid's rules for frequencies, tones, flags and names. Only that one channel is then encoded
 * back and saved. The first rejected assignment returns before anything is saved, and the notes of
 * the edit go to standard error after the save.
 */
#include "Verb.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/FrequencyRules.h"
#include "core/document/RadioImage.h"
#include "core/exchange/ConfigText.h"
#include "core/exchange/ToneNames.h"
#include "core/settings/Settings.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int RunSet(CliContext& context);
void PrintSetDetails(const CSettings& settings);

const VerbInfo kVerb = {"set", "set FILE.dat [CHANNEL] FIELD=VALUE ...",
                        "change one channel as the grid does, or any key of dump", &RunSet,
                        &PrintSetDetails};
VerbRegistrar reg(kVerb);

// Value names of the flag fields that do not depend on the language file, by
// the bit's value 0 and 1; the language file's item texts are taken as well.
struct FlagNames {
    // Compared with the key of a fields::kFlags entry by StableNames.
    const char* key;
    const char* names[2];
};
// The order follows the bit value, not off before on: for bcl, for example, bit 0 is ON.
const FlagNames kFlagNames[] = {
    {"power", {"LOW", "HIGH"}}, {"wide", {"NARROW", "WIDE"}}, {"bcl", {"ON", "OFF"}},
    {"txend", {"ON", "OFF"}},   {"scrambler", {"ON", "OFF"}}, {"beatshift", {"ON", "OFF"}},
};
// Taken in any case for the first entry of the tone list, and printed in the help text.
const char* const kNoToneName = "OFF";

// Linear search by key text. It returns nullptr for a flag that has no fixed names, and such a
// flag then takes only the texts of the language file.
const FlagNames* StableNames(const char* key) {
    for (const FlagNames& f : kFlagNames)
        if (std::string(f.key) == key)
            return &f;
    return nullptr;
}

// What the name editor takes: digits, '_', space, letters, '+' and '*'.
bool IsNameCharacter(char c) {
    // Letters are limited to ASCII (below 128), so a letter of the current locale that lies above
    // 127 is refused.
    unsigned char u = static_cast<unsigned char>(c);
    return std::isdigit(u) || (u < 128 && std::isalpha(u)) || c == '_' || c == ' ' || c == '+' ||
           c == '*';
}
// The error message of ApplyName writes this limit of 6 out in its own text.
constexpr std::size_t kNameLength = 6;

// Strings of different lengths never match, and otherwise each byte is compared after tolower. For
// example, "high" matches "HIGH".
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The grid's channels by range: the VHF and UHF range shows two banks of 49
// (1 to 49 with VFO A, 51 to 99 with VFO B), so channel 50 is never shown;
// the first channel of a bank never loses its frequencies.
constexpr int kRangeBoth = 2;
constexpr int kSecondBankFirst = 50; // index of channel 51

// Only range 2 hides a channel, at index 49 (channel 50): IsShownChannel(49, 2) is false, while
// IsShownChannel(49, 0) is true.
bool IsShownChannel(int index, int range) {
    return range != kRangeBoth || index != kSecondBankFirst - 1;
}

// Index 0 is always the first of a bank. Index 50 (channel 51) is a first only in range 2.
bool IsFirstOfBank(int index, int range) {
    return index == 0 || (range == kRangeBoth && index == kSecondBankFirst);
}

// One channel being changed the way the grid changes it.
class ChannelEdit {
public:
    // txGiven: the command sets the TX frequency itself, so a new RX does not
    // move it.
    ChannelEdit(CSettings& settings, CRadioImage& radio, ViewModel& model, int index, bool txGiven)
        : m_settings(settings), m_radio(radio), m_model(model), m_index(index),
          m_bands(freqrules::BandsFromMhz(settings.ActiveRange().lo1, settings.ActiveRange().hi1,
                                          settings.ActiveRange().lo2, settings.ActiveRange().hi2)),
          m_bTxGiven(txGiven) {}

    // What the edit adapted, for standard error once the file is saved.
    const std::vector<std::string>& Notes() const { return m_notes; }

    // Applies one FIELD=VALUE; false with the reason in error.
    bool Apply(const std::string& assignment, std::string& error) {
        // The key ends at the first '=' and the value is everything after it, so "name=A=B" gives
        // the name value "A=B", which ApplyName then refuses.
        std::size_t eq = assignment.find('=');
        if (eq == std::string::npos) {
            error = Quoted(assignment) + " is not FIELD=VALUE";
            return false;
        }
        std::string key = assignment.substr(0, eq);
        std::string value = assignment.substr(eq + 1);
        // Keys are compared exactly and case-sensitively with each column's key.
        for (const fields::ChannelColumn& column : fields::kChannelColumns) {
            if (key != column.key)
                continue;
            // The check reads the record as the earlier assignments of this command left it. On an
            // empty channel "rx=145.5 tx=145.5" therefore works, while "tx=145.5 rx=145.5" is
            // refused at tx.
            if (column.kind != fields::ColumnKind::RxFreq && Record().rxFreq == kNoFrequency) {
                // A click on any cell of an empty channel opens its RX frequency.
                error = "channel " + std::to_string(m_index + 1) + " is empty; set rx first";
                return false;
            }
            return ApplyColumn(column, value, error);
        }
        // The error lists every column key, separated by commas.
        std::string allowed;
        for (const fields::ChannelColumn& column : fields::kChannelColumns)
            allowed += std::string(allowed.empty() ? "" : ", ") + column.key;
        error = "field " + Quoted(key) + " is not allowed; allowed: " + allowed;
        return false;
    }

private:
    // A reference into the model, so each change is made in m_model directly and is later encoded
    // from there.
    ViewRecord& Record() { return m_model.Channel(m_index); }

    bool ApplyColumn(const fields::ChannelColumn& column, const std::string& value,
                     std::string& error) {
        switch (column.kind) {
        case fields::ColumnKind::RxFreq:
        case fields::ColumnKind::TxFreq:
            return ApplyFrequency(column, value, error);
        case fields::ColumnKind::DecodeTone:
            return ApplyTone(Record().decodeTone, column, value, error);
        case fields::ColumnKind::EncodeTone:
            return ApplyTone(Record().encodeTone, column, value, error);
        case fields::ColumnKind::Flag:
            return ApplyFlag(column, value, error);
        case fields::ColumnKind::Name:
            return ApplyName(value, error);
        }
        // Reached only for a column kind the switch does not handle.
        return false;
    }

    bool ApplyFrequency(const fields::ChannelColumn& column, const std::string& value,
                        std::string& error) {
        bool rx = column.kind == fields::ColumnKind::RxFreq;
        if (value.empty()) {
            // An empty value would clear this field, but the first channel of a bank keeps both of
            // its frequencies.
            if (IsFirstOfBank(m_index, m_settings.m_nFreqRange)) {
                error = "channel " + std::to_string(m_index + 1) + " keeps its frequencies; " +
                        std::string(column.key) + " cannot be emptied";
                return false;
            }
            // An emptied RX deletes the channel; its other fields stay in the
            // record until the slot is used again.
            (rx ? Record().rxFreq : Record().txFreq) = kNoFrequency;
            return true;
        }
        char point = m_settings.m_chDecimalPoint;
        // The text must use the decimal point of the settings and hold at least one digit, so a
        // value of only the point is refused.
        if (!freqrules::IsFrequencyText(value, point) ||
            value.find_first_of("0123456789") == std::string::npos) {
            error = std::string(column.key) + " " + Quoted(value) +
                    " is not allowed; allowed: a frequency in MHz of digits and '" +
                    std::string(1, point) + "', or an empty value";
            return false;
        }
        // Normalised against the bands built in the constructor from the active range.
        const freqrules::Frequency f = freqrules::Normalise(value, m_bands);
        // A value outside the bands is refused, not moved. A value off the raster is accepted and
        // stored as the corrected text, with a note.
        if (f.correction == freqrules::Correction::IntoBands) {
            error = std::string(column.key) + " " + Quoted(value) +
                    " is outside the bands; allowed: " + freqrules::BandsText(m_bands);
            return false;
        }
        if (f.correction == freqrules::Correction::OntoRaster)
            m_notes.push_back(std::string(column.key) + " " + value +
                              " is off the 5 and 6.25 kHz rasters; stored as " + f.text);
        // A TX value is stored as it is and never makes the RX follow it.
        if (!rx) {
            Record().txFreq = f.bcd;
            return true;
        }
        // TX follows as in the grid: a new or simplex channel takes the new RX,
        // a split keeps its offset where it can, a receive-only channel stays so.
        const freqrules::TxAfterRx after =
            freqrules::FollowRx(Record().rxFreq, Record().txFreq, f.bcd, m_bands);
        // When the command sets tx itself, the followed TX is written only for a new channel, and
        // the tx= assignment decides TX otherwise.
        if (!m_bTxGiven || after.follow == freqrules::TxFollow::NewChannel)
            Record().txFreq = after.tx;
        // The note is made only when the command did not set tx, so the user learns why TX did not
        // move.
        if (!m_bTxGiven && after.TxKept())
            m_notes.push_back(TxKeptNote(after));
        Record().rxFreq = f.bcd;
        return true;
    }

    // There are three cases. An empty movedTx means a moved TX would leave the bands. An OffRaster
    // result names the raster, and any other kept TX would fall outside the bands.
    std::string TxKeptNote(const freqrules::TxAfterRx& after) const {
        std::string note = "tx stays " + codec::BcdToFrequencyText(after.tx);
        if (after.movedTx == kNoFrequency)
            return note + ": moved with rx it would leave the bands " +
                   freqrules::BandsText(m_bands);
        note += ": moved with rx it would be " + codec::BcdToFrequencyText(after.movedTx);
        if (after.follow == freqrules::TxFollow::OffRaster)
            return note + ", off the 5 and 6.25 kHz rasters";
        return note + ", outside the bands " + freqrules::BandsText(m_bands);
    }

    bool ApplyTone(std::string& target, const fields::ChannelColumn& column,
                   const std::string& value, std::string& error) {
        // The first entry of the radio's tone list stands for no tone.
        const std::vector<std::string>& tones = m_radio.ToneList();
        // An empty value or OFF in any case selects that first entry, but only when the list is
        // not empty.
        if ((value.empty() || SameIgnoringCase(value, kNoToneName)) && !tones.empty()) {
            target = tones[0];
            return true;
        }
        for (const std::string& tone : tones) {
            // Any tone matches its exact text, and only entries starting with 'D' also match
            // ignoring case. So "d023n" finds "D023N", while a CTCSS tone must be typed as listed,
            // such as "67.0".
            if (tone == value ||
                (!tone.empty() && tone[0] == 'D' && SameIgnoringCase(tone, value))) {
                target = tone;
                return true;
            }
        }
        // The nearest tones, then the ranges: the whole list is 259 entries.
        std::string nearest;
        // The error names the nearest tones and then the ranges of the list rather than every
        // entry.
        for (const std::string& tone : tonenames::NearestTones(tones, value))
            nearest += (nearest.empty() ? "" : ", ") + tone;
        error = std::string(column.key) + " " + Quoted(value) +
                " is not allowed; nearest: " + nearest + "; allowed: '' or " +
                tonenames::ToneRangesText(tones);
        return false;
    }

    bool ApplyFlag(const fields::ChannelColumn& column, const std::string& value,
                   std::string& error) {
        // column.flag indexes kFlags, which gives the flag's key, its language list and the record
        // member it sets.
        const fields::FlagField& flag = fields::kFlags[column.flag];
        const FlagNames* names = StableNames(flag.key);
        std::string allowed;
        // Bit 0 is tried before bit 1. A bit is taken only if the language file has a text for it,
        // even when a fixed name matches. The record then stores that language text, so "high" for
        // power stores the language file's text of bit 1.
        for (int bit = 0; bit <= 1; ++bit) {
            std::string text = m_settings.ValueToText(flag.channelList, bit);
            bool stable = names && SameIgnoringCase(names->names[bit], value);
            if (!text.empty() && (stable || SameIgnoringCase(text, value))) {
                // A pointer to member selects which string of the record this flag sets.
                Record().*flag.text = text;
                return true;
            }
            if (names)
                allowed += std::string(allowed.empty() ? "" : ", ") + names->names[bit];
            // A language text that equals the fixed name, ignoring case, is not listed twice.
            if (!text.empty() && !(names && SameIgnoringCase(names->names[bit], text)))
                allowed += (allowed.empty() ? "" : ", ") + text;
        }
        error = std::string(column.key) + " " + Quoted(value) + " is not allowed; allowed: " +
                (allowed.empty() ? std::string("(the language file has no items)") : allowed);
        return false;
    }

    bool ApplyName(const std::string& value, std::string& error) {
        // At most 6 characters, each of which must pass IsNameCharacter. An empty name is
        // accepted.
        bool ok = value.size() <= kNameLength;
        for (char c : value)
            ok = ok && IsNameCharacter(c);
        if (!ok) {
            error = "name " + Quoted(value) +
                    " is not allowed; allowed: up to 6 of the characters 0-9 A-Z a-z _ + * and "
                    "space";
            return false;
        }
        // The name goes into the model's own list of names in capitals, so "abc" is stored as
        // "ABC".
        std::string upper = value;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        m_model.names[m_index] = upper;
        return true;
    }

    CSettings& m_settings;
    CRadioImage& m_radio;
    ViewModel& m_model;
    int m_index;
    // Fixed when the edit is made, from the range that is active at that time.
    freqrules::Bands m_bands;
    bool m_bTxGiven;
    // Filled while assignments are applied, and printed by RunSet only after a successful save.
    std::vector<std::string> m_notes;
};

// set FILE.dat KEY=VALUE ...: keys of the text form, all or none.
int RunSetKeys(CliContext& context) {
    const std::vector<std::string>& args = context.args;
    // RunSet calls this only with at least two arguments, so args[0] is the file name.
    const std::string& path = args[0];
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::size_t eq = args[i].find('=');
        // An argument without '=' or with an empty key ends the command with the usage status
        // before the file is opened.
        if (eq == std::string::npos || eq == 0)
            return Fail(Quoted(Escaped(args[i])) + " is not KEY=VALUE", kExitUsage);
        values.emplace_back(args[i].substr(0, eq), args[i].substr(eq + 1));
    }
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, path, settings))
        return status;
    // The keys are applied to a copy, so a refused set leaves the opened image untouched and
    // nothing is saved.
    MemoryImage image = radio.Image();
    std::vector<config::ConfigError> errors;
    if (!config::ConfigText(settings).Set(image, values, errors)) {
        // Every error is reported, one message each, before the final "left unchanged" message.
        for (const config::ConfigError& error : errors)
            Fail(Escaped(error.key.empty()
                             ? error.text
                             : error.key + " " + Quoted(error.value) + " " + error.text));
        return Fail(Escaped(path) + " left unchanged");
    }
    // The accepted image replaces the opened one and is unpacked before saving.
    radio.Image() = image;
    radio.UnpackImage();
    const DataFileResult result = radio.Save(path);
    if (result != DataFileResult::Ok)
        return FailDataFile(path, result, settings);
    return 0;
}

int RunSet(CliContext& context) {
    const std::vector<std::string>& args = context.args;
    // An '=' in the second argument selects the key form, so a channel argument never contains
    // '='.
    if (args.size() >= 2 && args[1].find('=') != std::string::npos)
        return RunSetKeys(context);
    if (args.size() < 3)
        return UsageError(kVerb);
    const std::string& path = args[0];
    const std::string& channelText = args[1];
    int channel = 0;
    // Only one or two digits make a channel number, so "007", "+5" or " 5" stay 0 and are refused.
    // This also keeps std::stoi from throwing.
    bool digits = !channelText.empty() && channelText.size() <= 2;
    for (char c : channelText)
        digits = digits && c >= '0' && c <= '9';
    if (digits)
        channel = std::stoi(channelText);
    if (channel < 1 || channel > ViewModel::kChannelCount)
        return Fail("channel " + Quoted(channelText) + " is not allowed; allowed: 1 to 99");

    if (int status = RefuseSpecialFile(path))
        return status;
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    DataFileResult result = radio.Open(path);
    if (result != DataFileResult::Ok)
        return FailDataFile(path, result, settings);

    // As the form shows the file: band limits of the image bound the
    // frequency editor, VFO A is the shown VFO.
    CRadioData& data = radio.RadioData();
    // The image's band limits are applied before anything is decoded or edited.
    data.ApplyBandLimits();
    const BandLimits limits = data.ShownBandLimits();
    // Unusable limits give only a note, and the edit goes on within the default bands.
    if (data.LimitsDefaulted())
        std::fprintf(stderr,
                     "tevcli: note: the band limits of %s make no usable band; frequencies are "
                     "limited to the default bands (136-174, 400-470 MHz)\n",
                     path.c_str());
    ViewModel model;
    data.DecodeAll(model);

    // The check uses the frequency range of the settings, after the file has been decoded.
    if (!IsShownChannel(channel - 1, settings.m_nFreqRange))
        return Fail("channel " + Quoted(channelText) +
                    " is not allowed in the VHF + UHF range; allowed: 1 to 49, 51 to 99");

    bool txGiven = false;
    // Every argument is scanned for tx= before any is applied, so the RX edit knows about a tx=
    // that comes after it.
    for (std::size_t i = 2; i < args.size(); ++i)
        txGiven = txGiven || args[i].rfind("tx=", 0) == 0;
    ChannelEdit edit(settings, radio, model, channel - 1, txGiven);
    // Assignments are applied in the order given, and the first failure returns before
    // EncodeChannel and Save, which leaves the file as it was.
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::string error;
        if (!edit.Apply(args[i], error))
            return Fail(error + "; " + Escaped(path) + " left unchanged");
    }

    // The edited channel alone: every other byte stays as the file has it.
    data.EncodeChannel(channel - 1, model);
    result = radio.Save(path);
    if (result != DataFileResult::Ok)
        return FailDataFile(path, result, settings);
    // Notes are printed only once the save has succeeded.
    for (const std::string& note : edit.Notes())
        std::fprintf(stderr, "tevcli: note: channel %d: %s\n", channel, note.c_str());
    return 0;
}

void PrintSetDetails(const CSettings& settings) {
    std::printf("\nCHANNEL is 1 to 99. Fields and their values (names are not case-sensitive;\n"
                "the texts of the language file are taken as well):\n");
    std::printf("  rx=MHZ, tx=MHZ   a frequency with a dot (446.00625) within the band limits,\n"
                "                   put onto the 5 or 6.25 kHz raster; empty deletes (rx) or\n"
                "                   leaves the channel receive-only (tx). A new rx takes tx\n"
                "                   along: a simplex channel stays simplex, a split keeps its\n"
                "                   offset while tx stays inside the bands\n");
    std::printf("  rxtone=, txtone= %s or empty for no tone, a CTCSS tone in Hz as listed\n"
                "                   (67.0 to 254.1), or a DCS code D023N (normal) / D023I\n"
                "                   (inverted)\n",
                kNoToneName);
    // Each flag line shows the fixed name of each bit, followed in parentheses by the language
    // file's text when that text differs, for example "power=  LOW | HIGH".
    for (const fields::ChannelColumn& column : fields::kChannelColumns) {
        if (column.kind != fields::ColumnKind::Flag)
            continue;
        const fields::FlagField& flag = fields::kFlags[column.flag];
        const FlagNames* names = StableNames(flag.key);
        std::string values;
        for (int bit = 0; bit <= 1; ++bit) {
            // A flag without fixed names shows only the parenthesised language texts.
            values += std::string(bit ? " | " : "") + (names ? names->names[bit] : "");
            std::string text = settings.ValueToText(flag.channelList, bit);
            if (!text.empty() && !(names && SameIgnoringCase(text, names->names[bit])))
                values += " (" + text + ")";
        }
        // The key with its '=' is padded to 16 columns so the value lists line up.
        std::printf("  %-16s %s\n", (std::string(column.key) + "=").c_str(), values.c_str());
    }
    std::printf("  name=TEXT        up to 6 of 0-9 A-Z _ + * and space (made capitals)\n");
    std::printf("\nWithout CHANNEL, each FIELD is a key of the text of tevcli dump\n"
                "(options.vox_level=3 vfo.a.rx=145.5 fm.3=95.5 ani.2.5=1234), set all or\n"
                "none with the rules of tevcli load. Keys and their values:\n");
    // ConfigText takes settings that are not const, and KeySummary only lists the keys here.
    for (const std::string& line :
         config::ConfigText(const_cast<CSettings&>(settings)).KeySummary())
        std::printf("%s\n", line.c_str());
}

} // namespace
