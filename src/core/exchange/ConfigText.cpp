/*
 * Converts a radio memory image to and from a YAML text of named keys, and reads and writes single
 * keys for a command-line tool. ConfigFields holds one Leaf per key, built in a fixed table order;
 * Show turns a leaf's bytes into text and Apply parses text back into the same bytes, falling back
 * to hex or code lists when the editors could not show a value. Dump writes every leaf in table
 * order, then writes as raw rows the bits that no key owns. Load parses the YAML, and WalkMap
 * collects assignments and raw rows from it. ApplyAll then writes them into a copy of a base image
 * and commits only when none was refused. ContextOf unpacks the image into a record store to get
 * the band limits that frequency keys are checked against.
 */
#include "core/exchange/ConfigText.h"

#include "core/codec/CharacterFilter.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/FrequencyRules.h"
#include "core/codec/RadioData.h"
#include "core/codec/RangeRules.h"
#include "core/exchange/ToneNames.h"
#include "core/platform/Profile.h"
#include "core/settings/ItemList.h"
#include "core/settings/Settings.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

namespace config {

namespace {

// --- What a key stands for ---------------------------------------------------------

enum class Kind {
    Model,    // header bytes 0-5: ASCII, zero-padded
    Band,     // header byte 6: 0 VHF, 1 UHF, 2 both
    Limit,    // a band limit word, whole MHz
    Check,    // an option bit, 1 = checked
    InvCheck, // an option bit, 0 = checked
    List,     // a bit group or byte holding a value of an English item list
    AniId,    // the two digit bytes of the ANI ID
    Freq,     // RX or TX frequency of a channel or VFO record
    Offset,   // a VFO's frequency step (FREQSTEP)
    Tone,     // a tone code
    Name,     // a channel name or an ANI code: 6 character codes
    Fm,       // an index into the FM list
    Tuning,   // the tuning block, bytes as hex
};

// One key of the text: the key path, how its bytes are read and where they are. The constructor
// sets only key, kind and address; ConfigFields fills in the rest as it builds the table.
struct Leaf {
    Leaf(std::string k, Kind kd = Kind::List, int at = 0)
        : key(std::move(k)), kind(kd), address(at) {}

    std::string key;
    Kind kind = Kind::List;
    int address = 0;
    // Lowest bit of a Check or List field in the byte at address; with width 8 and shift 0 the
    // field is the whole byte.
    int shift = 0;
    int width = 8;     // bits of a Check or List field
    int list = 0;      // English item list of a List field
    // Set on the keys of a channel so that OwnedMask can leave them out when the channel is not
    // listed, and so that ApplyAll can find the channel's record.
    int channel = -1;  // 0 to 98 for the keys of a channel
    int vfo = -1;      // 0 or 1 for the keys of a VFO
    std::string field; // rx, tx, ... for the keys of a record
    bool vhf = false;  // Limit: a VHF limit
    // When true, Show gives MHz only for a frequency on the raster and Apply refuses one off it;
    // AddRecord clears it for a VFO's tx.
    bool raster = true;
    bool channelName = false; // Name: sets the name flag of its channel
    std::string comment;      // allowed values, written beside the key
};

// A value as the text or the command line gave it.
struct Value {
    // Set for a YAML sequence or a bracketed command-line value; items then holds the item texts
    // and text is empty.
    bool isList = false;
    std::string text;
    std::vector<std::string> items;
    // 1-based position from the YAML mark, used in errors; values from Set keep 0, and FormatError
    // then writes no position.
    int line = 0;
    int column = 0;
};

// A value as the text form writes it.
struct Shown {
    Shown(std::string t = std::string(), bool list = false, bool flag = false)
        : text(std::move(t)), isList(list), isBool(flag) {}

    std::string text;
    bool isList = false; // text is "[a, b, ...]"
    bool isBool = false;

    bool operator==(const Shown& other) const { return text == other.text; }
    bool operator!=(const Shown& other) const { return text != other.text; }
};

constexpr std::uint32_t kMaxOffsetUnits = 6999500; // 69.995 MHz, the FREQSTEP field's limit
// 87.0 MHz in tenths: FM index 0 is 87.0 MHz, and the last index, 210, gives 870 + 210 = 1080,
// that is 108.0 MHz.
constexpr int kFmFirstTenths = 870;
constexpr int kFmLastIndex = 210;
// An FM byte with this value is an unused preset and shows as empty text.
constexpr int kFmEmpty = 255;
// Bytes in each raw row of the dump; raw row addresses must be multiples of it.
constexpr int kRawRowBytes = 16;
// Cap on the errors one load or set collects, so that a badly broken text gives a readable list.
constexpr int kMaxErrors = 50;

// Upper-case hex with a 0x prefix, padded to digits: Hex(5, 2) gives "0x05" and Hex(0x1A2B, 4)
// gives "0x1A2B". ParseRaw reads the same form back.
std::string Hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, value);
    return buf;
}

std::string ToLower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ToUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return ToLower(a) == ToLower(b);
}

// "VOX Level" -> vox_level, "ChannelDisp" -> channel_disp.
std::string SnakeCase(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == ' ') {
            out += '_';
            continue;
        }
        if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])))
            out += '_';
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// False on empty text, so SmallNumber and ChildrenText never take an empty string as a number.
bool AllDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A small decimal number ("5", "12"); -1 for anything else.
int SmallNumber(const std::string& text) {
    if (!AllDigits(text) || text.size() > 4)
        return -1;
    return std::stoi(text);
}

// "0x1F": the number; false for any other text or one wider than bits.
bool ParseRaw(const std::string& text, int bits, std::uint32_t& value) {
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    std::uint64_t v = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(digit);
        if (v > 0xFFFFFFFFull)
            return false;
    }
    if (bits < 32 && v >> bits)
        return false;
    if (v > 0xFFFFFFFFull)
        return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// Only the prefix is looked at. "0x" alone or "0xZZ" therefore counts as raw, and Apply reports it
// as a bad raw value rather than reading it any other way.
bool IsRawText(const std::string& text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Megahertz with a dot in 10 Hz units, rounded half up after the fifth
// decimal, whatever the locale.
bool ParseMhz(const std::string& text, std::uint32_t& units) {
    std::size_t i = 0;
    std::uint64_t whole = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        whole = whole * 10 + static_cast<unsigned>(text[i++] - '0');
        if (whole > 100000)
            return false;
    }
    const bool haveWhole = i > 0;
    std::uint64_t fraction = 0;
    int decimals = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            if (decimals < 5)
                fraction = fraction * 10 + static_cast<unsigned>(text[i] - '0');
            else if (decimals == 5)
                roundUp = text[i] >= '5';
            ++decimals;
        }
        // A lone "." has neither digits nor a whole part; "5." and ".5" both pass.
        if (decimals == 0 && !haveWhole)
            return false;
    } else if (!haveWhole) {
        return false;
    }
    if (i != text.size())
        return false;
    for (int d = decimals; d < 5; ++d)
        fraction *= 10;
    std::uint64_t total = whole * 100000 + fraction + (roundUp ? 1 : 0);
    if (total > 0xFFFFFFFFull)
        return false;
    units = static_cast<std::uint32_t>(total);
    return true;
}

// The reverse of ParseMhz, always with five decimals: 14550000 gives "145.50000". Show's output
// and Apply's input therefore agree.
std::string UnitsText(std::uint32_t units) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%05u", units / 100000, units % 100000);
    return buf;
}

// Single quotes around a value in error messages, as in key '145.9' is ...
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The YAML form of a value: plain where every YAML reader takes it as the
// same text, double-quoted otherwise.
std::string YamlScalar(const std::string& text) {
    static const std::set<std::string> kWords = {"y",  "n",     "yes",  "no", "true",
                                                 "on", "false", "null", "off"};
    bool plain =
        !text.empty() && std::isalnum(static_cast<unsigned char>(text[0])) &&
        kWords.count(ToLower(text)) == 0 &&
        !(text.size() > 1 && text[0] == '0' && std::isdigit(static_cast<unsigned char>(text[1])));
    for (char c : text)
        plain = plain &&
                (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '+');
    if (plain)
        return text;
    std::string out = "\"";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Lists ("[65, 0, ...]") and true/false are written unquoted so that YAML reads them back as a
// sequence or a boolean.
std::string YamlValue(const Shown& shown) {
    if (shown.isList || shown.isBool)
        return shown.text;
    return YamlScalar(shown.text);
}

// What the text form shows of a value for a reader of messages and diffs.
std::string PlainValue(const Shown& shown) {
    return shown.text.empty() ? std::string("\"\"") : shown.text;
}

// Bytes as a decimal list: 0x41 then five zeros gives "[65, 0, 0, 0, 0, 0]". Apply reads this form
// back for a model or a name.
std::string CodesText(const unsigned char* bytes, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + std::to_string(bytes[i]);
    return text + "]";
}

// Allowed values of a list: all of them, or the first ones and the last.
std::string AllowedText(const std::vector<ListEntry>& entries) {
    if (entries.empty())
        return "a raw value 0x..";
    std::string text;
    if (entries.size() <= 12) {
        for (const ListEntry& e : entries)
            text += (text.empty() ? "" : ", ") + e.text;
        return text;
    }
    return entries[0].text + ", " + entries[1].text + ", " + entries[2].text + " ... " +
           entries.back().text + " (" + std::to_string(entries.size()) + " values)";
}

// Case-insensitive. On unknown text it returns false and leaves value untouched, and Apply then
// reports the allowed values.
bool ParseBool(const std::string& text, bool& value) {
    const std::string t = ToLower(text);
    if (t == "true" || t == "yes" || t == "on" || t == "1") {
        value = true;
        return true;
    }
    if (t == "false" || t == "no" || t == "off" || t == "0") {
        value = false;
        return true;
    }
    return false;
}

// Up to the name size, each character from the channel-name character set. Empty text passes,
// which is how an ANI code left out of its group is cleared.
bool IsNameText(const std::string& text) {
    if (text.size() > static_cast<std::size_t>(memmap::kNameSize))
        return false;
    for (char c : text)
        if (c == '\0' || std::string(charfilter::kChannelNameTyped).find(c) == std::string::npos)
            return false;
    return true;
}

// A band byte above 2 counts as VHF here, so that a context can still be built; Show writes such a
// byte as hex.
int BandIndex(const MemoryImage& image) {
    const int band = image[memmap::kBandByte];
    return band > 2 ? 0 : band;
}

// The grid's channels by range: in VHF + UHF channel 50 is not shown, and the
// first channel of each bank keeps its frequencies.
bool IsShownChannel(int index, int band) {
    return band != 2 || index != 49;
}
// Index 0 is channel 1, and in VHF + UHF index 50 is channel 51, the first channel of bank 2.
// ApplyAll refuses to empty their RX.
bool IsFirstOfBank(int index, int band) {
    return index == 0 || (band == 2 && index == 50);
}

} // namespace

// --- The table of keys and the codecs behind them -------------------------------------

class ConfigFields {
public:
    // Builds the whole key table from the memory map and field tables. The order of AddLeaf calls
    // is the order of the dump and the order in which ApplyAll applies keys, so model, range and
    // limits come before any record and change the context before the frequencies are checked.
    explicit ConfigFields(CSettings& settings);

    // The bands frequencies are checked against (from the range and the shown band limits), the 0
    // to 69.995 MHz bands of a VFO offset, and the range index 0, 1 or 2.
    struct Context {
        freqrules::Bands bands;
        freqrules::Bands offsetBands;
        int band = 0;
    };

    // A leaf index into the table and the value to give it. ApplyAll sorts by the index to get
    // table order.
    struct Assignment {
        int leaf;
        Value value;
    };

    Context ContextOf(const MemoryImage& image) const;
    Shown Show(const Leaf& leaf, const MemoryImage& image, const Context& ctx) const;
    bool Apply(const Leaf& leaf, const Value& value, MemoryImage& image, const Context& ctx,
               std::string& error) const;
    // Applies assignments in table order; raw rows first when given. False
    // (image unchanged) when one was refused.
    bool ApplyAll(MemoryImage& image, std::vector<Assignment> assignments,
                  const std::map<int, std::vector<int>>* raw, const std::set<int>* listedChannels,
                  std::vector<ConfigError>& errors) const;

    // The bits the keys of the text own, channel c's keys left out when
    // listed is given and does not hold c.
    std::vector<unsigned char> OwnedMask(const std::set<int>* listed) const;
    bool IsWrittenChannel(const MemoryImage& image, int index) const;

    std::string Dump(const MemoryImage& image) const;
    bool Load(const std::string& text, const MemoryImage& base, MemoryImage& out,
              std::vector<ConfigError>& errors) const;

    // Every key in table order; the position in this vector is the leaf index used by Find and
    // Assignment.
    const std::vector<Leaf>& Leaves() const { return m_leaves; }
    int Find(const std::string& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? -1 : it->second;
    }
    bool IsGroup(const std::string& key) const { return m_groups.count(key) != 0; }
    std::string ChildrenText(const std::string& group) const;
    const std::vector<ListEntry>& Entries(int list) const;
    std::string AllowedValues(const Leaf& leaf) const;

private:
    void AddLeaf(Leaf leaf);
    void AddRecord(const std::string& prefix, int address, int channel, int vfo);
    void Own(std::vector<unsigned char>& mask, const Leaf& leaf) const;
    bool ApplyFrequency(const Leaf& leaf, const std::string& text, MemoryImage& image,
                        const Context& ctx, std::string& error) const;
    void RecomputeVfoTx(MemoryImage& image, int vfo, const Context& ctx) const;
    void WalkMap(const YAML::Node& map, const std::string& prefix,
                 std::vector<Assignment>& assignments, std::map<int, std::vector<int>>& raw,
                 std::set<int>& channels, std::vector<ConfigError>& errors) const;
    void TakeLeaf(const std::string& key, const YAML::Node& keyNode, const YAML::Node& node,
                  std::vector<Assignment>& assignments, std::vector<ConfigError>& errors) const;
    void TakeRaw(const YAML::Node& map, std::map<int, std::vector<int>>& raw,
                 std::vector<ConfigError>& errors) const;

    // Shared with the owner; ContextOf writes the model name and range through the record store
    // and then puts them back.
    CSettings& m_settings;
    std::string m_englishPath;
    std::vector<std::string> m_toneList;
    // A record store that ContextOf unpacks each image into. Show and Apply ask it for tone texts
    // and codes. It is mutable because these const methods use it.
    mutable std::unique_ptr<CRadioData> m_data;
    // Parsed item lists by list number, filled on first use by Entries from const methods.
    mutable std::map<int, std::vector<ListEntry>> m_entries;
    std::vector<Leaf> m_leaves;
    // Key to leaf index; Find gives -1 for a key that is not a leaf.
    std::unordered_map<std::string, int> m_index;
    // Every dotted prefix of every key, such as "channels" and "channels.12". It tells WalkMap and
    // Get when a key names a group.
    std::set<std::string> m_groups;
};

ConfigFields::ConfigFields(CSettings& settings)
    : m_settings(settings), m_englishPath(settings.DataFile("QLB_EN.lng")),
      m_toneList(tonenames::EnglishToneList()),
      m_data(std::make_unique<CRadioData>(settings, m_toneList)) {
    AddLeaf({"model", Kind::Model, 0});
    // The range byte: 0 VHF, 1 UHF, 2 both. Show and Apply use the three names in that order.
    Leaf band{"range", Kind::Band, memmap::kBandByte};
    band.comment = "vhf, uhf, vhf+uhf";
    AddLeaf(band);
    const struct {
        const char* key;
        int address;
        bool vhf;
    } limits[] = {{"limits.vhf_min", memmap::kVhfLow, true},
                  {"limits.vhf_max", memmap::kVhfHigh, true},
                  {"limits.uhf_min", memmap::kUhfLow, false},
                  {"limits.uhf_max", memmap::kUhfHigh, false}};
    for (const auto& l : limits) {
        Leaf leaf{l.key, Kind::Limit, l.address};
        leaf.vhf = l.vhf;
        leaf.comment = l.vhf ? "MHz, 136 to 174" : "MHz, 400 to 470";
        AddLeaf(leaf);
    }
    // One key per option of the option panel, named by SnakeCase of its name. Check and inverted
    // check options read as true/false; the others are lists, and the English item list gives
    // their comment.
    for (int i = 0; i < fields::kOptionCount; ++i) {
        const fields::OptionField& o = fields::kOptions[i];
        Leaf leaf{"options." + SnakeCase(o.name)};
        leaf.address = o.address;
        leaf.shift = o.shift;
        leaf.width = o.width;
        leaf.list = o.control;
        leaf.kind = o.kind == fields::OptionKind::Check           ? Kind::Check
                    : o.kind == fields::OptionKind::InvertedCheck ? Kind::InvCheck
                                                                  : Kind::List;
        leaf.comment = leaf.kind == Kind::List ? AllowedText(Entries(leaf.list)) : "true, false";
        AddLeaf(leaf);
    }
    Leaf id{"options.id", Kind::AniId, memmap::kAniIdentity + 1};
    id.comment = "01 to 80";
    AddLeaf(id);
    // VFO A and B records, keyed vfo.a and vfo.b, one record size apart from kVfos.
    for (int vfo = 0; vfo < memmap::kVfoCount; ++vfo)
        AddRecord(std::string("vfo.") + (vfo ? "b" : "a"),
                  memmap::kVfos + vfo * memmap::kRecordSize, -1, vfo);
    // Channel keys count from 1 (channels.1 to channels.99) while the channel index, and so the
    // record address, counts from 0.
    for (int c = 0; c < memmap::kChannelCount; ++c)
        AddRecord("channels." + std::to_string(c + 1), memmap::kChannels + c * memmap::kRecordSize,
                  c, -1);
    // The first FM byte is the current frequency, keyed fm.current; the others are presets fm.1
    // upward.
    for (int i = 0; i < memmap::kFmBytes; ++i) {
        Leaf leaf{"fm." + (i == 0 ? std::string("current") : std::to_string(i)), Kind::Fm,
                  memmap::kFmRadio + i};
        AddLeaf(leaf);
    }
    // Codes are laid out group by group: group 2, code 1 is at kAniCodes + (1 * codes per group +
    // 0) * name size. Dump relies on this order to find the start of each group.
    for (int g = 0; g < memmap::kAniGroups; ++g)
        for (int k = 0; k < memmap::kAniCodesPerGroup; ++k) {
            Leaf leaf{"ani." + std::to_string(g + 1) + "." + std::to_string(k + 1), Kind::Name,
                      memmap::kAniCodes + (g * memmap::kAniCodesPerGroup + k) * memmap::kNameSize};
            AddLeaf(leaf);
        }
    // Width 1 and the default shift 0 make this bit 0 of the second options byte, read as checked
    // when the bit is 0.
    Leaf manual{"service.manual_tune", Kind::InvCheck, memmap::kOptions + 1};
    manual.width = 1;
    manual.comment = "true, false";
    AddLeaf(manual);
    Leaf tuning{"service.tuning", Kind::Tuning, memmap::kTuning};
    tuning.comment = "22 bytes in hex";
    AddLeaf(tuning);
}

// Registers each prefix as a group: "channels.12.rx" adds "channels" and "channels.12". The index
// stored is the leaf's position before the push, so it matches m_leaves.
void ConfigFields::AddLeaf(Leaf leaf) {
    for (std::size_t dot = leaf.key.find('.'); dot != std::string::npos;
         dot = leaf.key.find('.', dot + 1))
        m_groups.insert(leaf.key.substr(0, dot));
    m_index[leaf.key] = static_cast<int>(m_leaves.size());
    m_leaves.push_back(std::move(leaf));
}

// The keys of a channel or VFO record, in the order of the grid's columns.
void ConfigFields::AddRecord(const std::string& prefix, int address, int channel, int vfo) {
    auto make = [&](const std::string& field, Kind kind, int at) {
        Leaf leaf{prefix + "." + field, kind, at};
        leaf.channel = channel;
        leaf.vfo = vfo;
        leaf.field = field;
        return leaf;
    };
    for (const fields::ChannelColumn& column : fields::kChannelColumns) {
        switch (column.kind) {
        case fields::ColumnKind::RxFreq:
            AddLeaf(make("rx", Kind::Freq, address + memmap::kRecRx));
            break;
        case fields::ColumnKind::TxFreq: {
            Leaf tx = make("tx", Kind::Freq, address + memmap::kRecTx);
            tx.raster = vfo < 0; // a VFO's TX is worked out from RX and the step
            AddLeaf(tx);
            break;
        }
        case fields::ColumnKind::DecodeTone:
            AddLeaf(make("rxtone", Kind::Tone, address + memmap::kRecRxTone));
            break;
        case fields::ColumnKind::EncodeTone:
            AddLeaf(make("txtone", Kind::Tone, address + memmap::kRecTxTone));
            break;
        case fields::ColumnKind::Flag: {
            const fields::FlagField& flag = fields::kFlags[column.flag];
            Leaf leaf = make(column.key, Kind::List, address + memmap::kRecFlags);
            leaf.shift = flag.bit;
            leaf.width = 1;
            // Channel and VFO flags can use different item lists for the same bit.
            leaf.list = vfo < 0 ? flag.channelList : flag.vfoList;
            AddLeaf(leaf);
            break;
        }
        case fields::ColumnKind::Name:
            if (channel >= 0) {
                Leaf name = make("name", Kind::Name, memmap::kNames + channel * memmap::kNameSize);
                name.channelName = true;
                AddLeaf(name);
            }
            break;
        }
    }
    if (vfo < 0)
        return;
    Leaf step = make("step", Kind::List, address + memmap::kRecStep);
    step.list = fields::kListStep;
    AddLeaf(step);
    // Bits 6 and 7 of the flags byte, the same bits RecomputeVfoTx reads as the step direction.
    Leaf dir = make("step_dir", Kind::List, address + memmap::kRecFlags);
    dir.shift = 6;
    dir.width = 2;
    dir.list = fields::kListStepDir;
    AddLeaf(dir);
    AddLeaf(make("offset", Kind::Offset, vfo ? memmap::kVfoBOffset : memmap::kVfoAOffset));
}

// Looks the list up under key "S02" plus the list number in five digits (list 7 gives "S0200007")
// in the English language file, so the text uses English item names whatever the user's language.
// std::map keeps references to its elements valid as lists are added, so Show can hold one while
// it calls Entries again.
const std::vector<ListEntry>& ConfigFields::Entries(int list) const {
    auto it = m_entries.find(list);
    if (it != m_entries.end())
        return it->second;
    char key[32];
    std::snprintf(key, sizeof key, "S02%05d", list);
    const std::string text =
        Profile::GetString(m_englishPath, "Setting", key, "", CSettings::kLangTextBuffer);
    return m_entries[list] = itemlist::BoxEntries(text, false);
}

// VHF alone uses the VHF limits for both band pairs and UHF alone uses the UHF limits; VHF + UHF
// gives VHF as the first pair and UHF as the second. Every call unpacks the whole image into
// m_data.
ConfigFields::Context ConfigFields::ContextOf(const MemoryImage& image) const {
    // The record store takes the band limits as the editors use them; its
    // unpack also sets the model and range of the settings, which stay as
    // they were for whoever owns them.
    const std::string model = m_settings.m_strModelName;
    const int range = m_settings.m_nFreqRange;
    m_data->UnpackImage(image);
    m_settings.m_strModelName = model;
    m_settings.m_nFreqRange = range;
    const BandLimits shown = m_data->ShownBandLimits();
    Context ctx;
    ctx.band = BandIndex(image);
    if (ctx.band == 0)
        ctx.bands =
            freqrules::BandsFromMhz(shown.vhfLow, shown.vhfHigh, shown.vhfLow, shown.vhfHigh);
    else if (ctx.band == 1)
        ctx.bands =
            freqrules::BandsFromMhz(shown.uhfLow, shown.uhfHigh, shown.uhfLow, shown.uhfHigh);
    else
        ctx.bands =
            freqrules::BandsFromMhz(shown.vhfLow, shown.vhfHigh, shown.uhfLow, shown.uhfHigh);
    ctx.offsetBands.lo1 = ctx.offsetBands.lo2 = 0;
    ctx.offsetBands.hi1 = ctx.offsetBands.hi2 = kMaxOffsetUnits;
    return ctx;
}

namespace {

// Example: width 2, shift 6 and byte 0xC5 give (0xC5 >> 6) & 3 = 3.
unsigned GetBits(const MemoryImage& image, const Leaf& leaf) {
    return (image[leaf.address] >> leaf.shift) & ((1u << leaf.width) - 1);
}

// Only the field's bits change; value bits beyond the width are cut by the mask, and the other
// bits of the byte stay as they were.
void PutBits(MemoryImage& image, const Leaf& leaf, unsigned value) {
    const unsigned mask = ((1u << leaf.width) - 1) << leaf.shift;
    image[leaf.address] =
        static_cast<unsigned char>((image[leaf.address] & ~mask) | ((value << leaf.shift) & mask));
}

} // namespace

// Gives the text the editors would show, or a raw form (hex or a list of byte codes) when the
// bytes do not survive being read and written back. Applying the result with Apply restores the
// same bytes either way.
Shown ConfigFields::Show(const Leaf& leaf, const MemoryImage& image, const Context& ctx) const {
    const unsigned char* at = image.data() + leaf.address;
    switch (leaf.kind) {
    // Text only when the bytes up to the first zero are printable ASCII and every byte after it is
    // zero; "AB", 0, "C" is written as a list of codes.
    case Kind::Model: {
        int end = 0;
        while (end < memmap::kModelNameSize && at[end] != 0)
            ++end;
        bool text = true;
        for (int i = 0; i < memmap::kModelNameSize; ++i)
            text = text && (i < end ? at[i] >= 0x20 && at[i] < 0x7F : at[i] == 0);
        if (text)
            return {std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end))};
        return {CodesText(at, memmap::kModelNameSize), true};
    }
    case Kind::Band: {
        static const char* const kBands[] = {"vhf", "uhf", "vhf+uhf"};
        return {at[0] <= 2 ? kBands[at[0]] : Hex(at[0], 2)};
    }
    // Whole MHz only when the word converts back to itself and rangerules keeps that MHz value for
    // this band; anything else is hex.
    case Kind::Limit: {
        const std::uint16_t word = codec::Get16(at);
        const int mhz = codec::BandLimitToMhz(word);
        if (codec::MhzToBandLimit(mhz) == word &&
            rangerules::LimitBandLimit(std::to_string(mhz), leaf.vhf ? 0 : 1) == mhz)
            return {std::to_string(mhz)};
        return {Hex(word, 4)};
    }
    case Kind::Check:
        return {GetBits(image, leaf) ? "true" : "false", false, true};
    case Kind::InvCheck:
        return {GetBits(image, leaf) ? "false" : "true", false, true};
    // Apply takes the first entry with a given text. A value whose entry shares its text with an
    // earlier entry of another value is therefore written as hex, so that it loads back unchanged.
    case Kind::List: {
        const unsigned value = GetBits(image, leaf);
        for (const ListEntry& e : Entries(leaf.list)) {
            if (static_cast<unsigned>(e.value) != value)
                continue;
            // The first entry of that text must give the value back.
            for (const ListEntry& first : Entries(leaf.list))
                if (first.text == e.text)
                    return {static_cast<unsigned>(first.value) == value ? e.text : Hex(value, 1)};
        }
        // One hex digit for fields up to 4 bits wide, two for wider ones.
        return {Hex(value, leaf.width > 4 ? 2 : 1)};
    }
    // Two bytes, one decimal digit each: 0 and 5 give "05", 8 and 0 give "80". An ID of 0 or a
    // byte above 9 is written as hex, first byte high.
    case Kind::AniId: {
        const int id = at[0] * 10 + at[1];
        if (at[0] <= 9 && at[1] <= 9 && id >= 1 && id <= memmap::kAniCodesPerGroup) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%02d", id);
            return {buf};
        }
        return {Hex(static_cast<unsigned>(at[0] << 8 | at[1]), 4)};
    }
    case Kind::Freq:
    case Kind::Offset: {
        const std::uint32_t bcd = codec::Get32(at);
        // An empty channel frequency or offset shows as empty text. A VFO always has a frequency,
        // so an empty one there falls through to hex.
        if (bcd == kNoFrequency && (leaf.kind == Kind::Offset || leaf.vfo < 0))
            return {""};
        const std::uint32_t units = codec::BcdToUnits(bcd);
        const freqrules::Bands& bands = leaf.kind == Kind::Offset ? ctx.offsetBands : ctx.bands;
        // MHz only when the BCD converts back to itself, lies in the bands and, where needed, is
        // on the raster. Anything else is hex, so that it loads back exactly.
        if (bcd != kNoFrequency && codec::UnitsToBcd(units) == bcd &&
            freqrules::InBands(units, bands) && (!leaf.raster || freqrules::OnRaster(units)))
            return {UnitsText(units)};
        return {Hex(bcd, 8)};
    }
    case Kind::Tone: {
        const std::uint16_t code = codec::Get16(at);
        if (code == 0xFFFF)
            return {tonenames::kNoTone};
        const std::string text = m_data->ToneText(code);
        // The tone text must convert back to the same code before it is shown; any other code is
        // written as hex.
        if (!text.empty() && text != tonenames::kNoTone && m_data->ToneCode(text, code) == code)
            return {text};
        return {Hex(code, 4)};
    }
    case Kind::Name: {
        const std::string text = codec::DecodeName(at, memmap::kNameSize);
        unsigned char encoded[memmap::kNameSize];
        codec::EncodeName(text, encoded, memmap::kNameSize);
        // A channel's name flag must say what the name says, as the grid
        // keeps it; a name that disagrees is written as its codes.
        bool flagAgrees = true;
        if (leaf.channelName) {
            const unsigned char flag = image[static_cast<std::size_t>(
                memmap::kChannels + leaf.channel * memmap::kRecordSize + memmap::kRecNameFlag)];
            // Bit 0 of the name flag must be set exactly when the first name byte is 0xFF.
            flagAgrees = (flag & 1) == (at[0] == 0xFF ? 1 : 0);
        }
        if (flagAgrees && IsNameText(text) && std::equal(encoded, encoded + memmap::kNameSize, at))
            return {text};
        return {CodesText(at, memmap::kNameSize), true};
    }
    // Index 15 gives 870 + 15 = 885 tenths, written "88.5".
    case Kind::Fm: {
        if (at[0] <= kFmLastIndex) {
            const int tenths = kFmFirstTenths + at[0];
            return {std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)};
        }
        return {at[0] == kFmEmpty ? std::string() : Hex(at[0], 2)};
    }
    // Bytes as two-digit hex separated by single blanks, the form the Tuning case of Apply reads.
    case Kind::Tuning: {
        std::string text;
        for (int i = 0; i < memmap::kTuningBytes; ++i) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X", at[i]);
            text += (i ? " " : "") + std::string(buf);
        }
        return {text};
    }
    }
    return {};
}

// The allowed-values texts used in error messages, dump comments and KeySummary; they must agree
// with what Apply takes.
std::string ConfigFields::AllowedValues(const Leaf& leaf) const {
    switch (leaf.kind) {
    case Kind::Model:
        return "up to 6 characters (letters, digits, blanks, punctuation)";
    case Kind::Band:
        return "vhf, uhf, vhf+uhf";
    case Kind::Limit:
        return leaf.vhf ? "136 to 174 (whole MHz)" : "400 to 470 (whole MHz)";
    case Kind::Check:
    case Kind::InvCheck:
        return "true, false";
    case Kind::List:
        return AllowedText(Entries(leaf.list));
    case Kind::AniId:
        return "01 to 80";
    case Kind::Freq:
        return leaf.vfo >= 0 ? "a frequency in MHz within the band limits"
                             : "a frequency in MHz within the band limits, or empty";
    case Kind::Offset:
        return "0 to 69.995 MHz, or empty";
    case Kind::Tone:
        return tonenames::ToneRangesText(m_toneList);
    case Kind::Name:
        return "up to 6 of 0-9 A-Z _ + * and space";
    case Kind::Fm:
        return "87.0 to 108.0 (MHz, steps of 0.1), or empty";
    case Kind::Tuning:
        return "22 bytes in hex";
    }
    return std::string();
}

// Empty text is allowed only for an offset and a channel's tx and is stored as kNoFrequency.
// Otherwise the text must parse, fall inside the bands (LimitToBands returns the value unchanged)
// and, for a raster leaf, be on the raster; the error then gives the nearest raster value.
bool ConfigFields::ApplyFrequency(const Leaf& leaf, const std::string& text, MemoryImage& image,
                                  const Context& ctx, std::string& error) const {
    unsigned char* at = image.data() + leaf.address;
    if (text.empty()) {
        if (leaf.kind == Kind::Offset || (leaf.vfo < 0 && leaf.field == "tx")) {
            codec::Put32(at, kNoFrequency);
            return true;
        }
        error = "cannot be empty";
        return false;
    }
    std::uint32_t units = 0;
    if (!ParseMhz(text, units)) {
        error = "is not a frequency; allowed: " + AllowedValues(leaf);
        return false;
    }
    const freqrules::Bands& bands = leaf.kind == Kind::Offset ? ctx.offsetBands : ctx.bands;
    if (freqrules::LimitToBands(units, bands) != units) {
        error = "is outside the bands; allowed: " + (leaf.kind == Kind::Offset
                                                         ? std::string("0 to 69.995 MHz")
                                                         : freqrules::BandsText(bands));
        return false;
    }
    std::uint8_t raster = 0;
    const std::uint32_t onRaster = freqrules::ApplyRaster(units, raster);
    if (leaf.raster && onRaster != units) {
        error = "is off the 5 and 6.25 kHz rasters; nearest allowed: " + UnitsText(onRaster);
        return false;
    }
    // The value written is the parsed one, not the raster one: a VFO tx off the raster is kept as
    // given.
    codec::Put32(at, codec::UnitsToBcd(units));
    return true;
}

// Checks in order: a list (only a model or a name takes one), then a 0x raw value for the kinds
// with a raw width, then the text form of the kind. A failed text form breaks out to one shared
// error that lists the allowed values.
bool ConfigFields::Apply(const Leaf& leaf, const Value& value, MemoryImage& image,
                         const Context& ctx, std::string& error) const {
    unsigned char* at = image.data() + leaf.address;
    const std::string& text = value.text;
    const bool takesCodes = leaf.kind == Kind::Model || leaf.kind == Kind::Name;
    if (value.isList) {
        if (!takesCodes) {
            error = "is a list; allowed: " + AllowedValues(leaf);
            return false;
        }
        const int size = leaf.kind == Kind::Model ? memmap::kModelNameSize : memmap::kNameSize;
        std::vector<unsigned char> bytes;
        for (const std::string& item : value.items) {
            const int n = SmallNumber(item);
            std::uint32_t raw = 0;
            if (n >= 0 && n <= 255)
                bytes.push_back(static_cast<unsigned char>(n));
            else if (ParseRaw(item, 8, raw))
                bytes.push_back(static_cast<unsigned char>(raw));
            else
                break;
        }
        // Every item must parse and the count must equal the field size exactly; a name given as
        // five codes is refused.
        if (bytes.size() != value.items.size() || static_cast<int>(bytes.size()) != size) {
            error = "is not a list of " + std::to_string(size) + " byte values (0 to 255)";
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), at);
        return true;
    }
    std::uint32_t raw = 0;
    // Raw width by kind. Model, name, check and tuning take no raw value, so "0x1" there goes on
    // to the text form; a list takes only values that fit its width, so a 1-bit flag takes 0x0 or
    // 0x1.
    const int rawBits =
        leaf.kind == Kind::Band || leaf.kind == Kind::Fm                                  ? 8
        : leaf.kind == Kind::Limit || leaf.kind == Kind::AniId || leaf.kind == Kind::Tone ? 16
        : leaf.kind == Kind::Freq || leaf.kind == Kind::Offset                            ? 32
        : leaf.kind == Kind::List ? leaf.width
                                  : 0;
    // Raw values are written without band or list checks, so values the editors cannot show come
    // back byte for byte.
    if (rawBits > 0 && IsRawText(text)) {
        if (!ParseRaw(text, rawBits, raw)) {
            error = "is not a raw value of " + std::to_string(rawBits) + " bits";
            return false;
        }
        switch (leaf.kind) {
        case Kind::Band:
        case Kind::Fm:
            at[0] = static_cast<unsigned char>(raw);
            break;
        case Kind::Limit:
        case Kind::Tone:
            codec::Put16(at, static_cast<std::uint16_t>(raw));
            break;
        case Kind::AniId:
            // High byte first, the same order Show uses for the hex of an ANI ID.
            at[0] = static_cast<unsigned char>(raw >> 8);
            at[1] = static_cast<unsigned char>(raw);
            break;
        case Kind::Freq:
        case Kind::Offset:
            codec::Put32(at, raw);
            break;
        default:
            PutBits(image, leaf, raw);
        }
        return true;
    }
    switch (leaf.kind) {
    case Kind::Model: {
        bool ok = text.size() <= static_cast<std::size_t>(memmap::kModelNameSize);
        for (char c : text)
            ok = ok && c >= 0x20 && c < 0x7F;
        if (!ok) {
            error = "is not allowed; allowed: " + AllowedValues(leaf);
            return false;
        }
        // Unused model bytes are zeroed, so that Show reads the value back as text.
        for (int i = 0; i < memmap::kModelNameSize; ++i)
            at[i] = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : 0;
        return true;
    }
    case Kind::Band: {
        static const char* const kBands[] = {"vhf", "uhf", "vhf+uhf"};
        // A range is taken by name in any case or by its number: "UHF" and "1" both give 1.
        for (int i = 0; i < 3; ++i)
            if (SameIgnoringCase(text, kBands[i]) || text == std::to_string(i)) {
                at[0] = static_cast<unsigned char>(i);
                return true;
            }
        break;
    }
    case Kind::Limit: {
        // SmallNumber gives -1 for text that is not digits; rangerules must then keep the number,
        // so a limit outside its band's range is refused rather than moved.
        const int mhz = SmallNumber(text);
        if (mhz < 0 || rangerules::LimitBandLimit(text, leaf.vhf ? 0 : 1) != mhz)
            break;
        codec::Put16(at, codec::MhzToBandLimit(mhz));
        return true;
    }
    case Kind::Check:
    case Kind::InvCheck: {
        bool checked = false;
        if (!ParseBool(text, checked))
            break;
        // Writes 1 for a checked Check or an unchecked InvCheck, 0 otherwise.
        PutBits(image, leaf, (leaf.kind == Kind::Check) == checked ? 1u : 0u);
        return true;
    }
    case Kind::List: {
        const std::vector<ListEntry>& entries = Entries(leaf.list);
        const ListEntry* found = nullptr;
        // An exact match is looked for before a case-insensitive one, so that two entries that
        // differ only in case each keep their own value.
        for (const ListEntry& e : entries)
            if (e.text == text) {
                found = &e;
                break;
            }
        for (std::size_t i = 0; !found && i < entries.size(); ++i)
            if (SameIgnoringCase(entries[i].text, text))
                found = &entries[i];
        // A list value that is negative or wider than the field is refused rather than cut by
        // PutBits.
        if (!found || found->value < 0 || (found->value >> leaf.width) != 0)
            break;
        PutBits(image, leaf, static_cast<unsigned>(found->value));
        return true;
    }
    case Kind::AniId: {
        const int id = SmallNumber(text);
        // "5" and "05" both give bytes 0 and 5; more than two characters, as in "005", is refused.
        if (id < 1 || id > memmap::kAniCodesPerGroup || text.size() > 2)
            break;
        at[0] = static_cast<unsigned char>(id / 10);
        at[1] = static_cast<unsigned char>(id % 10);
        return true;
    }
    case Kind::Freq:
    case Kind::Offset:
        return ApplyFrequency(leaf, text, image, ctx, error);
    case Kind::Tone: {
        const int entry = tonenames::FindTone(m_toneList, text);
        if (entry < 0) {
            std::string nearest;
            for (const std::string& tone : tonenames::NearestTones(m_toneList, text))
                nearest += (nearest.empty() ? "" : ", ") + tone;
            error = "is not a tone; nearest: " + nearest + "; allowed: " + AllowedValues(leaf);
            return false;
        }
        // The record's current code is passed to ToneCode along with the tone text, and the code
        // it returns is stored.
        codec::Put16(
            at, m_data->ToneCode(m_toneList[static_cast<std::size_t>(entry)], codec::Get16(at)));
        return true;
    }
    case Kind::Name: {
        if (!IsNameText(text))
            break;
        // The name is encoded in upper case, the form Show compares against when it reads it back.
        codec::EncodeName(ToUpper(text), at, memmap::kNameSize);
        if (leaf.channelName) {
            // The name flag says whether the channel has a name, as the grid
            // keeps it.
            unsigned char& flag = image[static_cast<std::size_t>(
                memmap::kChannels + leaf.channel * memmap::kRecordSize + memmap::kRecNameFlag)];
            flag = static_cast<unsigned char>((flag & ~1u) | (at[0] == 0xFF ? 1u : 0u));
        }
        return true;
    }
    case Kind::Fm: {
        if (text.empty()) {
            at[0] = kFmEmpty;
            return true;
        }
        std::uint32_t units = 0;
        // "88.5" gives 8850000 units, a whole 100 kHz, and so index 885 - 870 = 15. "88.55" leaves
        // 5000 over and is refused.
        if (!ParseMhz(text, units) || units % 10000 != 0)
            break;
        const int index = static_cast<int>(units / 10000) - kFmFirstTenths;
        if (index < 0 || index > kFmLastIndex)
            break;
        at[0] = static_cast<unsigned char>(index);
        return true;
    }
    case Kind::Tuning: {
        // The appended blank flushes the last token. Each token must be exactly two hex digits and
        // there must be exactly the tuning size of them; extra blanks between tokens are skipped.
        std::vector<unsigned char> bytes;
        std::string digits;
        bool ok = true;
        for (char c : text + " ") {
            if (c == ' ') {
                if (digits.empty())
                    continue;
                std::uint32_t b = 0;
                ok = ok && digits.size() == 2 && ParseRaw("0x" + digits, 8, b);
                bytes.push_back(static_cast<unsigned char>(b));
                digits.clear();
            } else {
                digits += c;
            }
        }
        if (!ok || bytes.size() != static_cast<std::size_t>(memmap::kTuningBytes))
            break;
        std::copy(bytes.begin(), bytes.end(), at);
        return true;
    }
    }
    error = "is not allowed; allowed: " + AllowedValues(leaf);
    return false;
}

// Direction 1 adds the step, 2 subtracts it, 0 and 3 keep TX on RX; an empty step counts as 0.
// Example: RX 145.000, step 0.600 and direction 2 give TX 144.400. The result is clamped to the
// frequency range and then to the bands, and an empty RX leaves TX alone.
void ConfigFields::RecomputeVfoTx(MemoryImage& image, int vfo, const Context& ctx) const {
    // As the VFO group does after an RX, step or direction change: TX is RX
    // plus or minus the step, kept inside the bands.
    unsigned char* rec = image.data() + memmap::kVfos + vfo * memmap::kRecordSize;
    const std::uint32_t rxBcd = codec::Get32(rec + memmap::kRecRx);
    if (rxBcd == kNoFrequency)
        return;
    const std::uint32_t stepBcd =
        codec::Get32(image.data() + (vfo ? memmap::kVfoBOffset : memmap::kVfoAOffset));
    const long long rx = codec::BcdToUnits(rxBcd);
    const long long step = stepBcd == kNoFrequency ? 0 : codec::BcdToUnits(stepBcd);
    const int direction = (rec[memmap::kRecFlags] >> 6) & 3;
    long long tx = direction == 1 ? rx + step : direction == 2 ? rx - step : rx;
    tx = std::max(0LL, std::min<long long>(tx, codec::kMaxFrequencyUnits));
    tx = freqrules::LimitToBands(static_cast<std::uint32_t>(tx), ctx.bands);
    codec::Put32(rec + memmap::kRecTx, codec::UnitsToBcd(static_cast<std::uint32_t>(tx)));
}

// Marks in the mask the bits this leaf writes: whole bytes as 0xFF, bit fields ORed in, so that
// several flags in one byte add up.
void ConfigFields::Own(std::vector<unsigned char>& mask, const Leaf& leaf) const {
    auto own = [&](int count) {
        for (int i = 0; i < count; ++i)
            mask[static_cast<std::size_t>(leaf.address + i)] = 0xFF;
    };
    switch (leaf.kind) {
    case Kind::Model:
        own(memmap::kModelNameSize);
        break;
    case Kind::Band:
    case Kind::Fm:
        own(1);
        break;
    case Kind::Limit:
    case Kind::AniId:
        own(2);
        break;
    case Kind::Check:
    case Kind::InvCheck:
    case Kind::List:
        mask[static_cast<std::size_t>(leaf.address)] |=
            static_cast<unsigned char>(((1u << leaf.width) - 1) << leaf.shift);
        break;
    case Kind::Freq:
    case Kind::Offset:
        own(4);
        break;
    case Kind::Tone:
        // Bits 11 to 15 are never written by a tone (they go under raw).
        own(1);
        mask[static_cast<std::size_t>(leaf.address + 1)] |= 0x07;
        break;
    case Kind::Name:
        own(memmap::kNameSize);
        break;
    case Kind::Tuning:
        own(memmap::kTuningBytes);
        break;
    }
}

// Keys outside channels are always owned. Channel keys are owned when listed is null or holds the
// channel, so an unlisted channel's record and name stay with raw.
std::vector<unsigned char> ConfigFields::OwnedMask(const std::set<int>* listed) const {
    std::vector<unsigned char> mask(memmap::kImageSize, 0);
    for (const Leaf& leaf : m_leaves)
        if (leaf.channel < 0 || !listed || listed->count(leaf.channel))
            Own(mask, leaf);
    return mask;
}

// The channels the text lists: those with an RX frequency that the grid shows
// in the file's range. The others are kept under raw, byte for byte.
bool ConfigFields::IsWrittenChannel(const MemoryImage& image, int index) const {
    const unsigned char* rec = image.data() + memmap::kChannels + index * memmap::kRecordSize;
    return codec::Get32(rec + memmap::kRecRx) != kNoFrequency &&
           IsShownChannel(index, BandIndex(image));
}

// Works on a copy. First the raw rows are merged, then the assignments are applied in table order,
// each one to a trial copy. An assignment that fails is recorded while the rest are still tried,
// and the image is replaced only when none failed.
bool ConfigFields::ApplyAll(MemoryImage& image, std::vector<Assignment> assignments,
                            const std::map<int, std::vector<int>>* raw,
                            const std::set<int>* listedChannels,
                            std::vector<ConfigError>& errors) const {
    MemoryImage work = image;
    const std::size_t errorsBefore = errors.size();
    auto fail = [&](const Leaf& leaf, const Value& value, const std::string& text) {
        if (errors.size() < static_cast<std::size_t>(kMaxErrors))
            errors.push_back(
                {value.line, value.column, leaf.key, value.isList ? "[...]" : value.text, text});
    };
    if (raw) {
        const std::vector<unsigned char> mask = OwnedMask(listedChannels);
        for (const auto& row : *raw)
            for (std::size_t i = 0; i < row.second.size(); ++i) {
                const std::size_t a = static_cast<std::size_t>(row.first) + i;
                if (row.second[i] < 0 || a >= work.size())
                    continue;
                // Owned bits keep the base value and the other bits come from the row. Mask 0x0F,
                // base 0x35 and row 0xA0 give 0x05 | 0xA0 = 0xA5; a "--" byte (-1) leaves the base
                // byte whole.
                work[a] = static_cast<unsigned char>((work[a] & mask[a]) |
                                                     (row.second[i] & ~mask[a] & 0xFF));
            }
    }
    // Stable, so a key given twice (possible through Set) is applied in the given order and the
    // last value stays.
    std::stable_sort(assignments.begin(), assignments.end(),
                     [](const Assignment& a, const Assignment& b) { return a.leaf < b.leaf; });
    // The set tells whether tx was given for a record, in which case TX is not worked out from RX.
    // 100 + vfo keeps the VFO keys apart from the channel indexes 0 to 98.
    std::set<int> txGiven; // record keys: channel index, or 100 + vfo
    for (const Assignment& a : assignments) {
        const Leaf& leaf = m_leaves[static_cast<std::size_t>(a.leaf)];
        if (leaf.field == "tx")
            txGiven.insert(leaf.vfo >= 0 ? 100 + leaf.vfo : leaf.channel);
    }
    // Built after the raw merge, so that a range or limits restored from raw rows count.
    Context ctx = ContextOf(work);
    bool contextStale = false;
    std::set<int> vfoMoved;
    for (const Assignment& a : assignments) {
        const Leaf& leaf = m_leaves[static_cast<std::size_t>(a.leaf)];
        // Model, range and limits change the context. The next key that is not one of them
        // rebuilds it, so frequencies further on are checked against the new range and limits.
        const bool header =
            leaf.kind == Kind::Model || leaf.kind == Kind::Band || leaf.kind == Kind::Limit;
        if (!header && contextStale) {
            ctx = ContextOf(work);
            contextStale = false;
        }
        const unsigned char* rec =
            leaf.channel >= 0 ? work.data() + memmap::kChannels + leaf.channel * memmap::kRecordSize
                              : nullptr;
        // Checked against the range as this pass has set it, so giving vhf+uhf and channel 50 in
        // one text fails.
        if (leaf.channel >= 0 && !IsShownChannel(leaf.channel, ctx.band)) {
            fail(leaf, a.value,
                 "channel 50 is not used in the VHF + UHF range; allowed: 1 to 49, 51 to 99");
            continue;
        }
        // Every other key of a channel needs an RX in the working image; an RX applied earlier in
        // this pass counts.
        if (rec && leaf.field != "rx" && codec::Get32(rec + memmap::kRecRx) == kNoFrequency) {
            fail(leaf, a.value,
                 "channel " + std::to_string(leaf.channel + 1) + " is empty; give its rx first");
            continue;
        }
        // Channel 1, and channel 51 in VHF + UHF, cannot be emptied.
        if (rec && leaf.field == "rx" && !a.value.isList && a.value.text.empty() &&
            IsFirstOfBank(leaf.channel, ctx.band)) {
            fail(leaf, a.value,
                 "channel " + std::to_string(leaf.channel + 1) + " keeps its frequencies");
            continue;
        }
        // Apply writes into a copy, so a refused value leaves nothing half-written in work.
        MemoryImage trial = work;
        std::string error;
        if (!Apply(leaf, a.value, trial, ctx, error)) {
            fail(leaf, a.value, error);
            continue;
        }
        // A key given with the value the image already shows changes nothing.
        if (Show(leaf, trial, ctx) == Show(leaf, work, ctx))
            continue;
        if (rec && leaf.field == "rx" && !txGiven.count(leaf.channel)) {
            // TX follows RX as in the grid: simplex stays simplex, a split keeps
            // its offset where it can, a new channel takes RX.
            unsigned char* trialRec =
                trial.data() + memmap::kChannels + leaf.channel * memmap::kRecordSize;
            // FollowRx gets the old RX and TX from work and the new RX from trial, and its TX
            // replaces the record's TX.
            const freqrules::TxAfterRx after = freqrules::FollowRx(
                codec::Get32(rec + memmap::kRecRx), codec::Get32(rec + memmap::kRecTx),
                codec::Get32(trialRec + memmap::kRecRx), ctx.bands);
            codec::Put32(trialRec + memmap::kRecTx, after.tx);
        }
        if (leaf.vfo >= 0 &&
            (leaf.field == "rx" || leaf.field == "offset" || leaf.field == "step_dir"))
            vfoMoved.insert(leaf.vfo);
        work = trial;
        if (header)
            contextStale = true;
    }
    // Rebuilt when the last keys were header keys, so the VFO recompute uses the final bands.
    if (contextStale)
        ctx = ContextOf(work);
    for (int vfo : vfoMoved)
        if (!txGiven.count(100 + vfo))
            RecomputeVfoTx(work, vfo, ctx);
    // Counted from the size on entry, so errors the caller had already collected do not make this
    // call fail.
    if (errors.size() != errorsBefore)
        return false;
    image = work;
    return true;
}

// --- Writing --------------------------------------------------------------------------

std::string ConfigFields::ChildrenText(const std::string& group) const {
    std::vector<std::string> names;
    std::set<std::string> seen;
    int low = -1;
    int high = -1;
    const std::string prefix = group.empty() ? std::string() : group + ".";
    for (const Leaf& leaf : m_leaves) {
        if (leaf.key.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = leaf.key.substr(prefix.size());
        const std::string child = rest.substr(0, rest.find('.'));
        if (!seen.insert(child).second)
            continue;
        if (AllDigits(child)) {
            const int n = std::stoi(child);
            low = low < 0 ? n : std::min(low, n);
            high = std::max(high, n);
        } else {
            names.push_back(child);
        }
    }
    if (group.empty()) {
        names.insert(names.begin(), "format");
        names.push_back("raw");
    }
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    if (low >= 0)
        text += (text.empty() ? "" : ", ") + std::to_string(low) + " to " + std::to_string(high);
    return text;
}

namespace {

// The comment above each top-level group of the text.
const char* SectionComment(const std::string& group) {
    static const std::map<std::string, const char*> kComments = {
        {"limits", "# Band limits in whole MHz.\n"},
        {"options", "# The option functions by the names the option panel shows.\n"},
        {"vfo", "# VFO A and B. TX is worked out from rx, step_dir and offset when one of\n"
                "# them changes and tx is not given.\n"},
        {"channels", "# The programmed channels (empty slots are kept under raw), with the\n"
                     "# values of VFO A; a name is up to 6 of 0-9 A-Z _ + * and space.\n"},
        {"fm", "# FM radio: the current frequency and presets 1 to 16 in MHz (87.0 to\n"
               "# 108.0); empty for an unused preset.\n"},
        {"ani", "# ANI codes by group (1 to 10, as the ANI CODE dialog numbers them) and\n"
                "# code (1 to 80). A group given in a file is given whole: the codes it\n"
                "# does not list are empty.\n"},
        {"service", "# Service values: the Manual Tune flag and the tuning block\n"
                    "# (0x08E0 to 0x08F5), as the service dialogs keep them.\n"},
    };
    auto it = kComments.find(group);
    return it == kComments.end() ? "" : it->second;
}

// "channels.12.rx" gives {"channels", "12", "rx"}.
std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = key.find('.', start);
        parts.push_back(key.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

} // namespace

// Writes the header comments and format, then each leaf in table order under nested groups,
// leaving out empty channels and empty ANI codes. Last come the raw rows of every bit the written
// keys do not own.
std::string ConfigFields::Dump(const MemoryImage& image) const {
    const Context ctx = ContextOf(image);
    std::string out;
    out += "# TEV radio configuration (tevcli dump; tevcli load makes a data file of it).\n"
           "# Values are in English whatever the language; frequencies in MHz with a dot.\n"
           "# A key left out keeps the value of the base file when the text is loaded.\n"
           "# A value written as 0x... or as a list of numbers is one the editors cannot\n"
           "# show; it loads back exactly as the image holds it.\n";
    out += "format: " + std::to_string(kFormatVersion) + "\n";

    std::vector<std::string> open; // the groups the last key stood in
    bool bankOne = false;
    bool bankTwo = false;
    // Keeps the groups shared with the previous key and writes the missing ones, two blanks per
    // level, with a section comment above a new top-level group. Table order keeps each group's
    // keys together, so no group is opened twice.
    auto openGroups = [&](const std::vector<std::string>& groups) {
        std::size_t same = 0;
        while (same < open.size() && same < groups.size() && open[same] == groups[same])
            ++same;
        open.resize(same);
        for (std::size_t i = same; i < groups.size(); ++i) {
            if (i == 0)
                out += std::string("\n") + SectionComment(groups[0]);
            // Channels come in rising order, so each bank comment is written once, before the
            // first channel of its bank.
            if (groups[0] == "channels" && i == 1 && ctx.band == 2) {
                const int n = std::stoi(groups[1]);
                if (n <= 49 && !bankOne)
                    out += "  # bank 1 (shown with VFO A): channels 1 to 49\n";
                if (n >= 51 && !bankTwo)
                    out += "  # bank 2 (shown with VFO B): channels 51 to 99; 50 is not used\n";
                bankOne = bankOne || n <= 49;
                bankTwo = bankTwo || n >= 51;
            }
            out += std::string(2 * i, ' ') + groups[i] + ":\n";
            open.push_back(groups[i]);
        }
    };
    auto line = [&](const Leaf& leaf, const std::string& comment) {
        std::vector<std::string> parts = SplitKey(leaf.key);
        const std::string last = parts.back();
        parts.pop_back();
        openGroups(parts);
        out += std::string(2 * parts.size(), ' ') + last + ": " + YamlValue(Show(leaf, image, ctx));
        if (!comment.empty())
            out += "  # " + comment;
        out += "\n";
    };
    // A code of all 0xFF bytes is taken as empty and left out of the text.
    auto emptyCode = [&](int address) {
        for (int b = 0; b < memmap::kNameSize; ++b)
            if (image[static_cast<std::size_t>(address + b)] != 0xFF)
                return false;
        return true;
    };

    // Channel names are also Kind::Name but are handled under the channel check first, so only ANI
    // codes reach the name branch; their position from the first code gives group and code.
    const int firstCode = Find("ani.1.1");
    for (std::size_t i = 0; i < m_leaves.size(); ++i) {
        const Leaf& leaf = m_leaves[i];
        if (leaf.channel >= 0) {
            if (IsWrittenChannel(image, leaf.channel))
                line(leaf, "");
            continue;
        }
        if (leaf.kind == Kind::Name) {
            // Empty codes are left out; a group without codes is written {}.
            const int code = static_cast<int>(i) - firstCode;
            // At the start of a group that has no codes, the group is written as "N: {}" and its
            // remaining leaves are skipped. WalkMap reads {} back as a group with every code
            // empty.
            if (code % memmap::kAniCodesPerGroup == 0) {
                bool any = false;
                for (int k = 0; k < memmap::kAniCodesPerGroup; ++k)
                    any = any || !emptyCode(leaf.address + k * memmap::kNameSize);
                if (!any) {
                    openGroups({"ani"});
                    out += "  " + std::to_string(code / memmap::kAniCodesPerGroup + 1) + ": {}\n";
                    i += memmap::kAniCodesPerGroup - 1;
                    continue;
                }
            }
            if (!emptyCode(leaf.address))
                line(leaf, "");
            continue;
        }
        // VFO A and the tuning block get their allowed values; VFO B and FM get no comment, so
        // each record kind is commented once.
        std::string comment = leaf.comment;
        if (leaf.vfo == 0 || leaf.kind == Kind::Tuning)
            comment = AllowedValues(leaf);
        line(leaf, leaf.vfo == 1 || leaf.kind == Kind::Fm ? std::string() : comment);
    }

    // Every bit no key above owns, so that nothing is lost.
    std::set<int> written;
    for (int c = 0; c < memmap::kChannelCount; ++c)
        if (IsWrittenChannel(image, c))
            written.insert(c);
    const std::vector<unsigned char> mask = OwnedMask(&written);
    out += "\n# Bytes and bits no key above owns (unassigned regions, unused bits, empty\n"
           "# channel slots), 16 bytes a row from the address given. -- marks a byte the\n"
           "# keys above own; bits of a byte they own show as 0 and are taken from them.\n"
           "raw:\n";
    for (std::size_t row = 0; row < image.size(); row += kRawRowBytes) {
        std::string bytes;
        bool any = false;
        // A fully owned byte shows as "--"; the others show only their unowned bits, with owned
        // bits zeroed. Mask 0x0F over 0x35 gives "30". Rows that have only owned bytes are left
        // out.
        for (std::size_t i = row; i < row + kRawRowBytes; ++i) {
            if (mask[i] == 0xFF) {
                bytes += i == row ? "--" : " --";
                continue;
            }
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X", image[i] & ~mask[i] & 0xFF);
            bytes += (i == row ? "" : " ") + std::string(buf);
            any = true;
        }
        if (any)
            out += "  \"" + Hex(static_cast<unsigned>(row), 4) + "\": \"" + bytes + "\"\n";
    }
    return out;
}

// --- Reading ----------------------------------------------------------------------------

namespace {

// yaml-cpp marks count from 0 and are negative when unknown; these become 1-based, or 0 for no
// position.
ConfigError ErrorAt(const YAML::Mark& mark, const std::string& key, const std::string& value,
                    const std::string& text) {
    ConfigError e;
    e.line = mark.line >= 0 ? mark.line + 1 : 0;
    e.column = mark.column >= 0 ? mark.column + 1 : 0;
    e.key = key;
    e.value = value;
    e.text = text;
    return e;
}

// YAML forbids tabs in indentation; yaml-cpp lets some pass, so they are
// looked for first.
bool FindTabIndent(const std::string& text, int& line, int& column) {
    line = 1;
    column = 1;
    bool atIndent = true;
    for (char c : text) {
        if (c == '\n') {
            ++line;
            column = 1;
            atIndent = true;
            continue;
        }
        if (atIndent && c == '\t')
            return true;
        if (c != ' ' && c != '-')
            atIndent = false;
        ++column;
    }
    return false;
}

} // namespace

// A null value becomes empty text (so "tx:" clears a TX), a scalar its text, and a sequence of
// scalars a list. A group of keys is refused. Callers pass only keys that Find knows.
void ConfigFields::TakeLeaf(const std::string& key, const YAML::Node& keyNode,
                            const YAML::Node& node, std::vector<Assignment>& assignments,
                            std::vector<ConfigError>& errors) const {
    Value value;
    value.line = node.Mark().line + 1;
    value.column = node.Mark().column + 1;
    if (node.IsNull()) {
        value.text.clear();
    } else if (node.IsScalar()) {
        value.text = node.Scalar();
    } else if (node.IsSequence()) {
        value.isList = true;
        for (const YAML::Node& item : node) {
            if (!item.IsScalar()) {
                errors.push_back(ErrorAt(item.Mark(), key, "", "a list item is not a number"));
                return;
            }
            value.items.push_back(item.Scalar());
        }
    } else {
        errors.push_back(ErrorAt(keyNode.Mark(), key, "",
                                 "takes a value, not a group of keys; allowed: " +
                                     AllowedValues(m_leaves[static_cast<std::size_t>(Find(key))])));
        return;
    }
    assignments.push_back({Find(key), value});
}

// Each row key must be 0x and up to 16 bits of hex, a multiple of 16, inside the image. Each value
// holds up to 16 tokens of two hex digits or "--". A short row leaves the bytes after it as the
// base has them.
void ConfigFields::TakeRaw(const YAML::Node& map, std::map<int, std::vector<int>>& raw,
                           std::vector<ConfigError>& errors) const {
    for (const auto& pair : map) {
        const std::string address = pair.first.Scalar();
        std::uint32_t at = 0;
        if (!pair.first.IsScalar() || !ParseRaw(address, 16, at) || at % kRawRowBytes != 0 ||
            at >= memmap::kImageSize) {
            errors.push_back(ErrorAt(pair.first.Mark(), "raw." + address, "",
                                     "is not a row address; allowed: 0x0000 to 0x1FF0 in steps "
                                     "of 0x10"));
            continue;
        }
        std::vector<int> bytes;
        std::string token;
        bool ok = pair.second.IsScalar();
        const std::string text = ok ? pair.second.Scalar() : std::string();
        for (char c : text + " ") {
            if (c != ' ') {
                token += c;
                continue;
            }
            if (token.empty())
                continue;
            std::uint32_t b = 0;
            if (token == "--")
                bytes.push_back(-1);
            else if (token.size() == 2 && ParseRaw("0x" + token, 8, b))
                bytes.push_back(static_cast<int>(b));
            else
                ok = false;
            token.clear();
        }
        if (!ok || bytes.size() > static_cast<std::size_t>(kRawRowBytes)) {
            errors.push_back(ErrorAt(pair.second.Mark(), "raw." + address, text,
                                     "is not a row of bytes; allowed: up to 16 of 00 to FF or "
                                     "--, separated by blanks"));
            continue;
        }
        raw[static_cast<int>(at)] = bytes;
    }
}

// Walks one mapping level: it refuses keys given twice and keys that are not scalars, skips
// format, hands raw rows to TakeRaw and leaves to TakeLeaf, and recurses into groups. It stops
// adding once kMaxErrors is reached.
void ConfigFields::WalkMap(const YAML::Node& map, const std::string& prefix,
                           std::vector<Assignment>& assignments,
                           std::map<int, std::vector<int>>& raw, std::set<int>& channels,
                           std::vector<ConfigError>& errors) const {
    std::set<std::string> seen;
    for (const auto& pair : map) {
        if (errors.size() >= static_cast<std::size_t>(kMaxErrors))
            return;
        const YAML::Node& keyNode = pair.first;
        const YAML::Node& node = pair.second;
        const std::string name = keyNode.IsScalar() ? keyNode.Scalar() : std::string("?");
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        // Checked before the scalar test, so a second non-scalar key, also named "?", is reported
        // as given twice.
        if (!seen.insert(name).second) {
            errors.push_back(ErrorAt(keyNode.Mark(), key, "", "is given twice"));
            continue;
        }
        if (!keyNode.IsScalar()) {
            errors.push_back(ErrorAt(keyNode.Mark(), prefix, "", "a key must be a name"));
            continue;
        }
        if (key == "format")
            continue; // checked by the caller
        if (key == "raw") {
            if (node.IsMap())
                TakeRaw(node, raw, errors);
            else if (!node.IsNull())
                errors.push_back(ErrorAt(node.Mark(), key, "", "takes rows: \"0xADDR\": \"..\""));
            continue;
        }
        if (Find(key) >= 0) {
            TakeLeaf(key, keyNode, node, assignments, errors);
            continue;
        }
        if (!IsGroup(key)) {
            errors.push_back(
                ErrorAt(keyNode.Mark(), key, "",
                        "is not a key of the configuration; allowed: " + ChildrenText(prefix)));
            continue;
        }
        const bool aniGroup = prefix == "ani";
        // Only an ANI group may be null; "3:" alone empties group 3.
        if (!node.IsMap() && !(aniGroup && node.IsNull())) {
            errors.push_back(ErrorAt(node.Mark(), key, node.IsScalar() ? node.Scalar() : "",
                                     "takes a group of keys; allowed: " + ChildrenText(key)));
            continue;
        }
        // IsGroup has already matched the name to a channel group, so it is one of the digits 1 to
        // 99.
        if (prefix == "channels")
            channels.insert(std::stoi(name) - 1);
        if (aniGroup) {
            // A group is given whole: the codes it does not list are empty.
            std::set<std::string> listed;
            if (node.IsMap())
                for (const auto& code : node)
                    listed.insert(code.first.Scalar());
            // Empty values go in for the codes not listed, with the group's position for errors;
            // listed codes are added by the recursion.
            for (int k = 1; k <= memmap::kAniCodesPerGroup; ++k)
                if (!listed.count(std::to_string(k))) {
                    Value empty;
                    empty.line = node.Mark().line + 1;
                    empty.column = node.Mark().column + 1;
                    assignments.push_back({Find(key + "." + std::to_string(k)), empty});
                }
            if (node.IsNull())
                continue;
        }
        WalkMap(node, key, assignments, raw, channels, errors);
    }
}

// Order: the tab check, the YAML parse, a mapping at the root, the format, the walk. Only when
// nothing failed are the assignments applied to a copy of base; out is written only on success.
bool ConfigFields::Load(const std::string& text, const MemoryImage& base, MemoryImage& out,
                        std::vector<ConfigError>& errors) const {
    int line = 0;
    int column = 0;
    if (FindTabIndent(text, line, column)) {
        errors.push_back({line, column, "", "", "a tab indents this line; indent with blanks"});
        return false;
    }
    std::vector<Assignment> assignments;
    std::map<int, std::vector<int>> raw;
    std::set<int> channels;
    try {
        const YAML::Node root = YAML::Load(text);
        if (!root.IsMap()) {
            errors.push_back(ErrorAt(root.Mark(), "", "",
                                     "is not a TEV configuration (a mapping of keys with format: "
                                     "1 first)"));
            return false;
        }
        YAML::Node format;
        bool haveFormat = false;
        // Format is looked for anywhere in the root mapping, not only as its first key.
        for (const auto& pair : root)
            if (pair.first.IsScalar() && pair.first.Scalar() == "format") {
                format = pair.second;
                haveFormat = true;
            }
        if (!haveFormat) {
            errors.push_back({1, 1, "format", "", "is missing; allowed: 1"});
            return false;
        }
        if (!format.IsScalar() || format.Scalar() != std::to_string(kFormatVersion)) {
            errors.push_back(ErrorAt(format.Mark(), "format",
                                     format.IsScalar() ? format.Scalar() : "",
                                     "is not a format this program reads; allowed: 1"));
            return false;
        }
        WalkMap(root, "", assignments, raw, channels, errors);
    } catch (const YAML::Exception& e) {
        errors.push_back(ErrorAt(e.mark, "", "", "is not YAML: " + e.msg));
        return false;
    }
    if (!errors.empty())
        return false;
    MemoryImage work = base;
    if (!ApplyAll(work, std::move(assignments), &raw, &channels, errors))
        return false;
    out = work;
    return true;
}

// --- The public face --------------------------------------------------------------------

std::string FormatError(const ConfigError& error, const std::string& fileName) {
    std::string text = fileName;
    if (error.line > 0)
        text += ":" + std::to_string(error.line) + ":" + std::to_string(error.column);
    text += ": ";
    if (!error.key.empty())
        text += error.key + " ";
    if (!error.value.empty())
        text += Quoted(error.value) + " ";
    return text + error.text;
}

// Each ConfigText builds its own key table and record store, so DumpConfig and LoadConfig build
// one per call.
ConfigText::ConfigText(CSettings& settings) : m_fields(std::make_unique<ConfigFields>(settings)) {}

ConfigText::~ConfigText() = default;

std::string ConfigText::Dump(const MemoryImage& image) const {
    return m_fields->Dump(image);
}

bool ConfigText::Load(const std::string& text, const MemoryImage& base, MemoryImage& out,
                      std::vector<ConfigError>& errors) const {
    return m_fields->Load(text, base, out, errors);
}

// A key gives Show's text as is, so an empty value is empty text. A group gives "key: value" for
// every key under it, one per line. An unknown key lists the children of its parent group when
// that is a group, else the top-level keys.
bool ConfigText::Get(const MemoryImage& image, const std::string& key, std::string& value,
                     std::string& error) const {
    const ConfigFields::Context ctx = m_fields->ContextOf(image);
    const int index = m_fields->Find(key);
    if (index >= 0) {
        value =
            m_fields->Show(m_fields->Leaves()[static_cast<std::size_t>(index)], image, ctx).text;
        return true;
    }
    if (!m_fields->IsGroup(key)) {
        const std::size_t dot = key.rfind('.');
        const std::string group = dot == std::string::npos ? "" : key.substr(0, dot);
        error = "key " + Quoted(key) + " is not allowed; allowed: " +
                (m_fields->IsGroup(group) || group.empty() ? m_fields->ChildrenText(group)
                                                           : m_fields->ChildrenText(""));
        return false;
    }
    value.clear();
    for (const Leaf& leaf : m_fields->Leaves())
        if (leaf.key.compare(0, key.size() + 1, key + ".") == 0)
            value += leaf.key + ": " + PlainValue(m_fields->Show(leaf, image, ctx)) + "\n";
    if (!value.empty())
        value.pop_back();
    return true;
}

// Unknown keys are all collected and nothing is applied when there are any. A value in brackets is
// split at commas with blanks dropped ("[65, 66]" gives "65" and "66"). No raw rows are given, so
// only the named keys change.
bool ConfigText::Set(MemoryImage& image,
                     const std::vector<std::pair<std::string, std::string>>& values,
                     std::vector<ConfigError>& errors) const {
    std::vector<ConfigFields::Assignment> assignments;
    const std::size_t before = errors.size();
    for (const auto& kv : values) {
        const int index = m_fields->Find(kv.first);
        if (index < 0) {
            const std::size_t dot = kv.first.rfind('.');
            const std::string group = dot == std::string::npos ? "" : kv.first.substr(0, dot);
            errors.push_back(
                {0, 0, "", "",
                 "key " + Quoted(kv.first) + " is not allowed; allowed: " +
                     (m_fields->IsGroup(group) || group.empty() ? m_fields->ChildrenText(group)
                                                                : m_fields->ChildrenText(""))});
            continue;
        }
        Value value;
        const std::string& text = kv.second;
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            value.isList = true;
            std::string item;
            for (char c : text.substr(1, text.size() - 2) + ",") {
                if (c == ',') {
                    if (!item.empty())
                        value.items.push_back(item);
                    item.clear();
                } else if (c != ' ') {
                    item += c;
                }
            }
        } else {
            value.text = text;
        }
        assignments.push_back({index, value});
    }
    if (errors.size() != before)
        return false;
    return m_fields->ApplyAll(image, std::move(assignments), nullptr, nullptr, errors);
}

// Compares every key's shown text, each image under its own context, then byte by byte the bits no
// key owns, counting every channel as owned. A raw line reads like "raw.0x0123: 00 -> 04".
std::vector<std::string> ConfigText::DiffFields(const MemoryImage& a, const MemoryImage& b) const {
    std::vector<std::string> lines;
    const ConfigFields::Context ctxA = m_fields->ContextOf(a);
    const ConfigFields::Context ctxB = m_fields->ContextOf(b);
    for (const Leaf& leaf : m_fields->Leaves()) {
        const Shown sa = m_fields->Show(leaf, a, ctxA);
        const Shown sb = m_fields->Show(leaf, b, ctxB);
        if (sa != sb)
            lines.push_back(leaf.key + ": " + PlainValue(sa) + " -> " + PlainValue(sb));
    }
    const std::vector<unsigned char> mask = m_fields->OwnedMask(nullptr);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned ra = a[i] & ~mask[i] & 0xFFu;
        const unsigned rb = b[i] & ~mask[i] & 0xFFu;
        if (ra == rb)
            continue;
        char buf[48];
        std::snprintf(buf, sizeof buf, "raw.0x%04X: %02X -> %02X", static_cast<unsigned>(i), ra,
                      rb);
        lines.push_back(buf);
    }
    return lines;
}

// One entry per kind of key: channels, VFO fields, FM and ANI codes are folded into patterns, and
// the first leaf of each pattern gives its allowed values. A channel name goes under
// channels.N.name because the channel check comes first.
std::vector<std::string> ConfigText::KeySummary() const {
    std::vector<std::string> lines;
    auto add = [&lines](const std::string& key, const std::string& values) {
        // Two columns within 80: the key, then its values wrapped at blanks.
        const std::size_t indent = 24;
        std::string line = "  " + key;
        if (line.size() + 1 > indent) {
            lines.push_back(line);
            line.clear();
        }
        line.resize(indent, ' ');
        std::size_t start = 0;
        while (start < values.size()) {
            std::size_t room = 80 - indent;
            std::size_t end = values.size();
            if (end - start > room) {
                end = values.rfind(' ', start + room);
                if (end == std::string::npos || end <= start)
                    end = start + room;
            }
            line += values.substr(start, end - start);
            lines.push_back(line);
            line = std::string(indent, ' ');
            start = end;
            while (start < values.size() && values[start] == ' ')
                ++start;
        }
    };
    std::set<std::string> done;
    for (const Leaf& leaf : m_fields->Leaves()) {
        std::string key = leaf.key;
        if (leaf.channel >= 0)
            key = "channels.N." + leaf.field;
        else if (leaf.vfo >= 0)
            key = "vfo.a|b." + leaf.field;
        else if (leaf.kind == Kind::Fm)
            key = "fm.current, fm.1-16";
        else if (leaf.kind == Kind::Name)
            key = "ani.G.C";
        if (!done.insert(key).second)
            continue;
        std::string values = m_fields->AllowedValues(leaf);
        if (leaf.channel >= 0 && leaf.field == "rx")
            values = "N 1 to 99. " + values + " (empty: the channel is deleted)";
        if (leaf.kind == Kind::Name && leaf.channel < 0)
            values = "group G 1 to 10, code C 1 to 80: " + values;
        add(key, values);
    }
    // An empty key gives lines that start with the values at the indent, a closing note under the
    // table.
    add("", "A value the editors cannot show is given as 0x.. (a name or model as a list "
            "of 6 byte values); it is stored as it is.");
    return lines;
}

std::string DumpConfig(const MemoryImage& image, CSettings& settings) {
    return ConfigText(settings).Dump(image);
}

bool LoadConfig(const std::string& text, const MemoryImage& base, MemoryImage& out,
                std::vector<ConfigError>& errors, CSettings& settings) {
    return ConfigText(settings).Load(text, base, out, errors);
}

} // namespace config
