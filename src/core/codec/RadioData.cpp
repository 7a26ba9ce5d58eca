/*
 * Keeps the radio's settings as a RadioStore of raw bytes and converts between it, the EEPROM
 * image and the view model. UnpackImage or SetDefaults fills the store, and PackImage copies it
 * back into an image. The decoders turn bytes into list texts, tone texts and packed frequencies.
 * The encoders write only the fields that differ from what the stored bytes show, so bits the view
 * cannot express survive. Header band limits are checked against the range table copied at
 * construction, and ApplyBandLimits copies them into the active range.
 */
#include "core/codec/RadioData.h"

#include "core/codec/DisplayLists.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/RangeRules.h"
#include "core/codec/ToneTables.h"
#include "core/settings/ItemList.h"
#include "core/settings/Settings.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {

// An all-ones tone word means no tone. New records store it, and ToneCode returns it for any text
// that names no tone.
constexpr std::uint16_t kNoTone = 0xFFFF;
constexpr std::uint8_t kNewFlags = 0x3F; // the six on/off bits set, step direction 0
// Bits 11 to 15 of a tone word; ToneCode copies them from the previous word instead of setting
// them.
constexpr std::uint16_t kToneKeptBits = 0xF800;

// The language lists one whole-model operation needs, each read from the
// language file once instead of once per channel.
class ListTexts {
public:
    // Holds a reference to the settings, so an instance must not outlive them. Each instance
    // starts with an empty cache, which is why one is made per operation.
    explicit ListTexts(const CSettings& settings) : m_settings(settings) {}

    std::string ValueToText(int list, int value) { return itemlist::ValueToText(Get(list), value); }
    int TextToValue(int list, const std::string& text) {
        return itemlist::TextToValue(Get(list), text);
    }

private:
    // Reads a list from the language file on its first request and serves the cached copy after
    // that. The returned reference stays valid because an insert into a std::map moves no existing
    // entry.
    const std::string& Get(int list) {
        auto it = m_texts.find(list);
        if (it == m_texts.end())
            it = m_texts.emplace(list, m_settings.GetText(list)).first;
        return it->second;
    }

    const CSettings& m_settings;
    std::map<int, std::string> m_texts;
};

bool ValidChannel(int index) {
    return index >= 0 && index < memmap::kChannelCount;
}
bool ValidVfo(int vfo) {
    return vfo >= 0 && vfo < memmap::kVfoCount;
}

// Where the store keeps the byte of an image address of a known region; -1
// for an unassigned address.
long StoreOffset(std::uint16_t address) {
    // Example: 0x08A3 lies in the option-bytes region that starts at 0x08A0, so the result is the
    // store offset of options plus 3.
    const memmap::Region* r = memmap::RegionAt(address);
    if (!r)
        return -1;
    return static_cast<long>(r->storeOffset + (address - r->address));
}

// Width 1 gives the mask 1, width 2 gives 3, and width 8 gives 0xFF.
unsigned FieldMask(const fields::OptionField& f) {
    return (1u << f.width) - 1u;
}

unsigned char* VfoOffset(RadioStore& store, int vfo) {
    return vfo == 0 ? store.vfoAOffset : store.vfoBOffset;
}

} // namespace

// The store starts as all 0xFF, the image's empty value. The range table is copied after
// EnsureRanges, so the copy is never empty. It is also copied before ApplyBandLimits can rewrite
// the active range, so UsableBand keeps judging limits against the ranges as configured.
CRadioData::CRadioData(CSettings& settings, const std::vector<std::string>& toneList)
    : m_settings(settings), m_toneList(toneList) {
    std::memset(&m_store, 0xFF, sizeof m_store);
    EnsureRanges(m_settings);
    m_configuredRanges = m_settings.m_pRanges;
}

// Fills in defaults only when the table is empty, and keeps the range count equal to the table's
// length.
void CRadioData::EnsureRanges(CSettings& settings) {
    if (!settings.m_pRanges.empty())
        return;
    settings.m_pRanges = rangerules::DefaultRanges();
    settings.m_nRangeCount = static_cast<int>(settings.m_pRanges.size());
}

// --- Image -------------------------------------------------------------------

void CRadioData::PackImage(MemoryImage& image) {
    // A new image is zeroed first, so bytes outside the known regions come out as 0. Otherwise
    // those bytes keep whatever the passed image held.
    if (m_bNewImage)
        image.fill(0x00);
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&m_store);
    for (int i = 0; i < memmap::kRegionCount; ++i) {
        const memmap::Region& r = memmap::kRegions[i];
        std::memcpy(image.data() + r.address, base + r.storeOffset, r.size);
    }
}

void CRadioData::UnpackImage(const MemoryImage& image) {
    unsigned char* base = reinterpret_cast<unsigned char*>(&m_store);
    for (int i = 0; i < memmap::kRegionCount; ++i) {
        const memmap::Region& r = memmap::kRegions[i];
        std::memcpy(base + r.storeOffset, image.data() + r.address, r.size);
    }
    std::string model;
    // The name stops at the first 0 byte; six non-zero bytes make a six-letter name.
    for (int i = 0; i < memmap::kModelNameSize && image[i] != 0; ++i)
        model += static_cast<char>(image[i]);
    m_settings.m_strModelName = model;
    unsigned char band = image[memmap::kBandByte];
    // Band values 0, 1 and 2 are the range kinds that ApplyBandLimits tells apart. Any other byte,
    // such as 0xFF from an erased radio, counts as 0.
    m_settings.m_nFreqRange = band > 2 ? 0 : band;
    m_bFilled = true;
    m_bNewImage = false;
}

// --- New image ---------------------------------------------------------------

std::uint32_t CRadioData::ActiveLowFrequency() const {
    // Whole MHz times 100000 gives 10 Hz units: 136 becomes 13600000, packed as 0x13600000. The
    // product is formed in 64 bits because a large limit times 100000 overflows an int. A zero or
    // negative limit gives BCD 0.
    int lo1 = m_settings.ActiveRange().lo1;
    if (lo1 <= 0)
        return codec::UnitsToBcd(0);
    long long units = static_cast<long long>(lo1) * 100000;
    if (units > codec::kMaxFrequencyUnits)
        units = codec::kMaxFrequencyUnits;
    return codec::UnitsToBcd(static_cast<std::uint32_t>(units));
}

// Only index 0 gets a frequency, the active range's lower limit, for both RX and TX; the other
// channels are stored empty. Bit 0 of the name-flag byte is cleared for index 0 and set for the
// others, and the byte's other bits are kept.
void CRadioData::DefaultChannel(int index) {
    if (!ValidChannel(index))
        return;
    unsigned char* rec = m_store.channels[index];
    std::uint32_t freq = index == 0 ? ActiveLowFrequency() : kNoFrequency;
    codec::Put32(rec + memmap::kRecRx, freq);
    codec::Put32(rec + memmap::kRecTx, freq);
    if (index == 0)
        rec[memmap::kRecNameFlag] &= 0xFE;
    else
        rec[memmap::kRecNameFlag] |= 0x01;
    codec::Put16(rec + memmap::kRecRxTone, kNoTone);
    codec::Put16(rec + memmap::kRecTxTone, kNoTone);
    rec[memmap::kRecFlags] = kNewFlags;
    // The VHF and UHF range splits the slots into two banks of 49, and the
    // second bank is numbered from 1 again (slot 50 is CH 00).
    char name[16];
    // Examples: index 0 gives CH 01, index 48 gives CH 49, and index 98 (99 % 50) gives CH 49
    // again.
    std::snprintf(name, sizeof name, "CH %02d", index < 49 ? index + 1 : (index + 1) % 50);
    SetChannelName(index, name);
}

void CRadioData::DefaultAllChannels() {
    for (int i = 0; i < memmap::kChannelCount; ++i)
        DefaultChannel(i);
}

// Each call zeroes the offsets of both VFOs, not only the offset of the one being reset.
void CRadioData::DefaultVfo(int vfo) {
    if (!ValidVfo(vfo))
        return;
    unsigned char* rec = m_store.vfos[vfo];
    std::uint32_t freq = ActiveLowFrequency();
    codec::Put32(rec + memmap::kRecRx, freq);
    codec::Put32(rec + memmap::kRecTx, freq);
    codec::Put16(rec + memmap::kRecRxTone, kNoTone);
    codec::Put16(rec + memmap::kRecTxTone, kNoTone);
    rec[memmap::kRecFlags] = kNewFlags;
    rec[memmap::kRecStep] = 0;
    codec::Put32(m_store.vfoAOffset, 0);
    codec::Put32(m_store.vfoBOffset, 0);
}

// The arguments come VHF first, but the header holds UHF at bytes 8 and 10 before VHF at bytes 12
// and 14. 400 MHz is written as 0x4000.
void CRadioData::SetBandLimits(int vhfLo, int vhfHi, int uhfLo, int uhfHi) {
    codec::Put16(m_store.header + memmap::kUhfLow, codec::MhzToBandLimit(uhfLo));
    codec::Put16(m_store.header + memmap::kUhfHigh, codec::MhzToBandLimit(uhfHi));
    codec::Put16(m_store.header + memmap::kVhfLow, codec::MhzToBandLimit(vhfLo));
    codec::Put16(m_store.header + memmap::kVhfHigh, codec::MhzToBandLimit(vhfHi));
}

void CRadioData::DefaultBandLimits() {
    SetBandLimits(136, 174, 400, 470);
}

namespace {

// Four BCD digits of 0.1 MHz: a nibble above 9 is no limit at all.
bool DecimalLimit(std::uint16_t limit) {
    // 0x4000 passes; an erased 0xFFFF, or any word with a nibble from A to F, fails.
    for (int shift = 0; shift < 16; shift += 4)
        if (((limit >> shift) & 0xF) > 9)
            return false;
    return true;
}

} // namespace

// Both limits must be decimal, the lower one above 0 and not above the upper one. The pair must
// also lie within one band of one configured range: 140-170 fits a band of 136-174, but 130-170
// does not.
bool CRadioData::UsableBand(std::uint16_t low, std::uint16_t high) const {
    if (!DecimalLimit(low) || !DecimalLimit(high))
        return false;
    const int lo = codec::BandLimitToMhz(low);
    const int hi = codec::BandLimitToMhz(high);
    if (lo <= 0 || lo > hi)
        return false;
    for (const FreqRangeEntry& r : m_configuredRanges)
        if ((lo >= r.lo1 && hi <= r.hi1) || (lo >= r.lo2 && hi <= r.hi2))
            return true;
    return false;
}

// The results are whole MHz, not BCD. Before anything is filled, the limits come from the active
// range, and band 1 stands for UHF too when the range kind is 1. defaulted then reports the last
// value that ApplyBandLimits stored.
BandLimits CRadioData::ShownBandLimits(bool* defaulted) const {
    BandLimits out;
    const unsigned char* h = m_store.header;
    out.modelName = m_settings.m_strModelName;
    out.band = h[memmap::kBandByte];
    if (defaulted)
        *defaulted = m_bLimitsDefaulted;
    if (!m_bFilled) {
        // Nothing has been read or made yet: the store's 0xFF bytes are no
        // limits, and the range table stays as the settings loaded it.
        const FreqRangeEntry& active = m_settings.ActiveRange();
        const bool uhfOnly = m_settings.m_nFreqRange == 1;
        out.vhfLow = static_cast<std::uint16_t>(active.lo1);
        out.vhfHigh = static_cast<std::uint16_t>(active.hi1);
        out.uhfLow = static_cast<std::uint16_t>(uhfOnly ? active.lo1 : active.lo2);
        out.uhfHigh = static_cast<std::uint16_t>(uhfOnly ? active.hi1 : active.hi2);
        return out;
    }
    const int range = out.band > 2 ? 0 : out.band;
    const std::uint16_t rawUhfLow = codec::Get16(h + memmap::kUhfLow);
    const std::uint16_t rawUhfHigh = codec::Get16(h + memmap::kUhfHigh);
    const std::uint16_t rawVhfLow = codec::Get16(h + memmap::kVhfLow);
    const std::uint16_t rawVhfHigh = codec::Get16(h + memmap::kVhfHigh);
    out.uhfLow = static_cast<std::uint16_t>(codec::BandLimitToMhz(rawUhfLow));
    out.uhfHigh = static_cast<std::uint16_t>(codec::BandLimitToMhz(rawUhfHigh));
    out.vhfLow = static_cast<std::uint16_t>(codec::BandLimitToMhz(rawVhfLow));
    out.vhfHigh = static_cast<std::uint16_t>(codec::BandLimitToMhz(rawVhfHigh));

    // An erased radio, a damaged file or limits of another model: the editors
    // are bounded by the default band instead, and the bytes stay as stored
    // until the user sets limits.
    const std::vector<FreqRangeEntry> defaults = rangerules::DefaultRanges();
    bool wasDefaulted = false;
    // A bad VHF pair falls back to band 1 of the first default range, and a bad UHF pair to band 1
    // of the second. A fallback counts as defaulted only when the range kind uses that pair, so a
    // UHF-only radio with erased VHF limits reports no default.
    if (!UsableBand(rawVhfLow, rawVhfHigh)) {
        out.vhfLow = static_cast<std::uint16_t>(defaults[0].lo1);
        out.vhfHigh = static_cast<std::uint16_t>(defaults[0].hi1);
        wasDefaulted = wasDefaulted || range != 1;
    }
    if (!UsableBand(rawUhfLow, rawUhfHigh)) {
        out.uhfLow = static_cast<std::uint16_t>(defaults[1].lo1);
        out.uhfHigh = static_cast<std::uint16_t>(defaults[1].hi1);
        wasDefaulted = wasDefaulted || range != 0;
    }
    if (defaulted)
        *defaulted = wasDefaulted;
    return out;
}

void CRadioData::ApplyBandLimits() {
    if (!m_bFilled)
        return;
    // Keeps the defaulted answer in m_bLimitsDefaulted for later calls of ShownBandLimits, then
    // takes the range kind from the header's band byte.
    const BandLimits shown = ShownBandLimits(&m_bLimitsDefaulted);
    m_settings.m_nFreqRange = shown.band > 2 ? 0 : shown.band;
    if (m_settings.m_pRanges.empty())
        return; // no range table: nothing to adjust
    FreqRangeEntry& range = m_settings.ActiveRange();
    // Kind 0 makes both bands the VHF pair and kind 1 makes both the UHF pair. Kind 2 puts VHF in
    // band 1 and UHF in band 2. The header bytes are not touched.
    if (m_settings.m_nFreqRange == 0) {
        range.lo1 = range.lo2 = shown.vhfLow;
        range.hi1 = range.hi2 = shown.vhfHigh;
    } else if (m_settings.m_nFreqRange == 1) {
        range.lo1 = range.lo2 = shown.uhfLow;
        range.hi1 = range.hi2 = shown.uhfHigh;
    } else {
        range.lo1 = shown.vhfLow;
        range.hi1 = shown.vhfHigh;
        range.lo2 = shown.uhfLow;
        range.hi2 = shown.uhfHigh;
    }
}

bool CRadioData::GetStoredBandLimits(StoredBandLimits& out) const {
    if (!m_bFilled)
        return false;
    const unsigned char* h = m_store.header;
    out.uhfLow = codec::Get16(h + memmap::kUhfLow);
    out.uhfHigh = codec::Get16(h + memmap::kUhfHigh);
    out.vhfLow = codec::Get16(h + memmap::kVhfLow);
    out.vhfHigh = codec::Get16(h + memmap::kVhfHigh);
    out.uhfUsable = UsableBand(out.uhfLow, out.uhfHigh);
    out.vhfUsable = UsableBand(out.vhfLow, out.vhfHigh);
    return true;
}

// Starts from an all-0xFF store and writes the known defaults over it. m_bNewImage makes the next
// PackImage zero the bytes that lie outside the regions.
void CRadioData::SetDefaults() {
    std::memset(&m_store, 0xFF, sizeof m_store);
    m_bFilled = true;
    m_bNewImage = true;
    DefaultAllChannels();
    DefaultVfo(0);
    DefaultVfo(1);
    std::memcpy(m_store.options, fields::kNewOptionBytes, sizeof m_store.options);
    const std::string& model = m_settings.m_strModelName;
    for (int i = 0; i < memmap::kModelNameSize; ++i)
        m_store.header[i] =
            static_cast<std::size_t>(i) < model.size() ? static_cast<unsigned char>(model[i]) : 0;
    m_store.header[memmap::kBandByte] = static_cast<unsigned char>(m_settings.m_nFreqRange);
    // The header limits written here are always 136-174 and 400-470 MHz, whatever range the
    // settings hold.
    DefaultBandLimits();
    m_store.fm[0] = 0;
    for (int i = 1; i < memmap::kFmBytes; ++i)
        m_store.fm[i] = static_cast<unsigned char>(i - 1);
    std::memcpy(m_store.aniIdentity, fields::kNewAniIdentity, sizeof m_store.aniIdentity);
    std::memset(m_store.tuning + memmap::kTuningRadioBytes, 0x0B,
                memmap::kTuningBytes - memmap::kTuningRadioBytes);
}

// --- FM presets and ANI codes ---------------------------------------------------

void CRadioData::GetFmPresets(std::array<int, memmap::kFmBytes>& out) const {
    for (int i = 0; i < memmap::kFmBytes; ++i)
        out[i] = m_store.fm[i];
}

void CRadioData::SetFmPresets(const std::array<int, memmap::kFmBytes>& in) {
    for (int i = 0; i < memmap::kFmBytes; ++i)
        m_store.fm[i] = static_cast<unsigned char>(in[i]);
}

// The output always has 80 entries. The group is taken modulo 256, so -1 becomes 255 and gives
// all-empty codes, while 258 reads group 2. Code k of group g starts at g*480 + k*6.
void CRadioData::GetAniCodes(int group, std::vector<std::string>& out) const {
    out.assign(memmap::kAniCodesPerGroup, std::string());
    int g = group & 0xFF;
    if (g >= memmap::kAniGroups)
        return;
    const unsigned char* codes =
        m_store.aniCodes + g * memmap::kAniCodesPerGroup * memmap::kNameSize;
    for (int k = 0; k < memmap::kAniCodesPerGroup; ++k)
        out[k] = codec::DecodeName(codes + k * memmap::kNameSize, memmap::kNameSize);
}

// Positions past the end of in count as empty text, and extra entries are ignored.
void CRadioData::SetAniCodes(int group, const std::vector<std::string>& in) {
    int g = group & 0xFF;
    if (g >= memmap::kAniGroups)
        return;
    unsigned char* codes = m_store.aniCodes + g * memmap::kAniCodesPerGroup * memmap::kNameSize;
    for (int k = 0; k < memmap::kAniCodesPerGroup; ++k) {
        const std::string empty;
        const std::string& text = static_cast<std::size_t>(k) < in.size() ? in[k] : empty;
        unsigned char* code = codes + k * memmap::kNameSize;
        // A code shown as it is stored (one with a gap shows its first part)
        // keeps its bytes.
        if (text != codec::DecodeName(code, memmap::kNameSize))
            codec::EncodeName(text, code, memmap::kNameSize);
    }
}

// --- Tones ----------------------------------------------------------------------

std::string CRadioData::ToneText(std::uint16_t code) const {
    // The low byte is a table index, bit 8 marks DCS and bit 9 marks an inverted DCS; bits 10 to
    // 15 are not read. Example: 0x0305 is inverted DCS index 5, which is list entry
    // kFirstDcsInverted + 5. Entry 0 is the no-tone text, and an entry past the list's end gives
    // empty text.
    int entry = 0;
    if (code != kNoTone) {
        int low = code & 0xFF;
        if (code & 0x0100) {
            if (low < tones::kDcsCount)
                entry = ((code & 0x0200) ? displaylists::kFirstDcsInverted
                                         : displaylists::kFirstDcsNormal) +
                        low;
        } else if (low < tones::kCtcssCount) {
            entry = displaylists::kFirstCtcss + low;
        }
        // An index beyond its table names no tone of the radio: it shows as no
        // tone, which is also what storing the shown text back gives.
    }
    if (static_cast<std::size_t>(entry) >= m_toneList.size())
        return std::string();
    return m_toneList[entry];
}

int CRadioData::ParseTone(const std::string& text, bool& isDcs, bool& inverted,
                          int& tableIndex) const {
    isDcs = false;
    inverted = false;
    tableIndex = 0;
    int entry = -1;
    // Takes the first list entry equal to the text and classes it by position. The DCS block runs
    // from kFirstDcsNormal to kToneCount, with the inverted codes from kFirstDcsInverted onward,
    // and the CTCSS block runs from kFirstCtcss up to the DCS block. A text that is not in the
    // list, or that lies outside these blocks, is no tone with index 0.
    for (std::size_t i = 0; i < m_toneList.size(); ++i) {
        if (m_toneList[i] == text) {
            entry = static_cast<int>(i);
            break;
        }
    }
    // The entry's place in the list tells its kind: the no-tone text comes from
    // the language file and may begin with any letter.
    if (entry >= displaylists::kFirstDcsNormal && entry < displaylists::kToneCount) {
        isDcs = true;
        inverted = entry >= displaylists::kFirstDcsInverted;
        tableIndex =
            entry - (inverted ? displaylists::kFirstDcsInverted : displaylists::kFirstDcsNormal);
        return kToneDcs;
    }
    if (entry >= displaylists::kFirstCtcss && entry < displaylists::kFirstDcsNormal) {
        tableIndex = entry - displaylists::kFirstCtcss;
        return kToneCtcss;
    }
    return kToneNone;
}

// Example: previous 0xFFFF and the inverted DCS entry with index 3 give 0xF800 | 0x0100 | 0x0200 |
// 3 = 0xFB03. Bit 10 always comes out 0.
std::uint16_t CRadioData::ToneCode(const std::string& text, std::uint16_t previous) const {
    bool isDcs = false;
    bool inverted = false;
    int index = 0;
    if (ParseTone(text, isDcs, inverted, index) == kToneNone)
        return kNoTone;
    // Bits 11 to 15 are never written: a tone set over "no tone" keeps them set.
    return static_cast<std::uint16_t>((previous & kToneKeptBits) | (isDcs ? 0x0100 : 0) |
                                      (inverted ? 0x0200 : 0) | (index & 0xFF));
}

// --- Channels and VFOs ------------------------------------------------------------

std::string CRadioData::GetChannelName(int index) const {
    if (!ValidChannel(index))
        return std::string();
    return codec::DecodeName(m_store.names[index], memmap::kNameSize);
}

// Returns true when the name is stored empty, with its first position 0xFF, as empty text gives.
// It also returns true for an invalid index. EncodeChannelWith writes that answer into the
// name-flag bit.
bool CRadioData::SetChannelName(int index, const std::string& text) {
    if (!ValidChannel(index))
        return true;
    codec::EncodeName(text, m_store.names[index], memmap::kNameSize);
    return m_store.names[index][0] == codec::kNoCharacter;
}

int CRadioData::ProgrammedChannelCount() const {
    int count = 0;
    for (const auto& rec : m_store.channels)
        if (codec::Get32(rec + memmap::kRecRx) != kNoFrequency)
            ++count;
    return count;
}

namespace {

// Frequencies are copied as packed values. Each flag bit becomes the text of its list, and the
// list differs between channel and VFO records. A VFO record also shows bits 6 and 7 of the flags
// byte as the step direction and its step byte as the step.
void DecodeRecordWith(const CRadioData& data, ListTexts& lists, const unsigned char* rec,
                      ViewRecord& view, bool vfo) {
    view.rxFreq = codec::Get32(rec + memmap::kRecRx);
    view.txFreq = codec::Get32(rec + memmap::kRecTx);
    view.decodeTone = data.ToneText(codec::Get16(rec + memmap::kRecRxTone));
    view.encodeTone = data.ToneText(codec::Get16(rec + memmap::kRecTxTone));
    std::uint8_t flags = rec[memmap::kRecFlags];
    for (const fields::FlagField& f : fields::kFlags)
        view.*f.text = lists.ValueToText(vfo ? f.vfoList : f.channelList, (flags >> f.bit) & 1);
    if (vfo) {
        view.stepDir = lists.ValueToText(fields::kListStepDir, (flags >> 6) & 3);
        view.step = lists.ValueToText(fields::kListStep, rec[memmap::kRecStep]);
    }
}

// The value a list text stands for, when it differs from the text the stored
// value shows and names an item: the user picked another item. -1 otherwise,
// and the stored bits stay.
int ChangedListValue(ListTexts& lists, int list, int stored, const std::string& text) {
    // Comparing with the text of the stored value first keeps the stored bits when the field was
    // left alone. That holds even where two values of the list share that text.
    if (text == lists.ValueToText(list, stored))
        return -1;
    return lists.TextToValue(list, text);
}

// Puts value into the bits mask << shift of byte.
void PutBits(unsigned char& byte, unsigned mask, int shift, unsigned value) {
    // The value is masked before it is shifted, so it cannot touch neighbouring bits. Byte 0xFF
    // with mask 3, shift 6 and value 1 gives 0x7F.
    byte = static_cast<unsigned char>((byte & ~(mask << shift)) | ((value & mask) << shift));
}

// A word whose text is unchanged keeps all its bits, including a table index the list cannot show.
void EncodeToneWith(const CRadioData& data, unsigned char* at, const std::string& text) {
    const std::uint16_t stored = codec::Get16(at);
    if (text != data.ToneText(stored))
        codec::Put16(at, data.ToneCode(text, stored));
}

void EncodeRecordWith(const CRadioData& data, ListTexts& lists, unsigned char* rec,
                      const ViewRecord& view, bool vfo) {
    EncodeToneWith(data, rec + memmap::kRecRxTone, view.decodeTone);
    EncodeToneWith(data, rec + memmap::kRecTxTone, view.encodeTone);
    unsigned char& flags = rec[memmap::kRecFlags];
    for (const fields::FlagField& f : fields::kFlags) {
        const int value = ChangedListValue(lists, vfo ? f.vfoList : f.channelList,
                                           (flags >> f.bit) & 1, view.*f.text);
        if (value >= 0)
            PutBits(flags, 1u, f.bit, static_cast<unsigned>(value));
    }
    if (vfo) {
        const int dir =
            ChangedListValue(lists, fields::kListStepDir, (flags >> 6) & 3, view.stepDir);
        if (dir >= 0)
            PutBits(flags, 3u, 6, static_cast<unsigned>(dir));
        const int step =
            ChangedListValue(lists, fields::kListStep, rec[memmap::kRecStep], view.step);
        if (step >= 0)
            rec[memmap::kRecStep] = static_cast<unsigned char>(step);
    }
}

// Stores the channel's frequencies and, unless its RX frequency marks it empty,
// its tones, flags and name (an empty channel keeps them).
void EncodeChannelWith(CRadioData& data, ListTexts& lists, int index, const ViewModel& model) {
    // The index must be valid: EncodeChannel checks it, and EncodeAll passes only 0 to 98.
    // comesIntoUse is read before RX is overwritten, which lets it see the slot as empty.
    const ViewRecord& view = model.Channel(index);
    unsigned char* rec = data.GetStore().channels[index];
    const bool comesIntoUse =
        codec::Get32(rec + memmap::kRecRx) == kNoFrequency && view.rxFreq != kNoFrequency;
    if (codec::Get32(rec + memmap::kRecRx) != view.rxFreq)
        codec::Put32(rec + memmap::kRecRx, view.rxFreq);
    if (codec::Get32(rec + memmap::kRecTx) != view.txFreq)
        codec::Put32(rec + memmap::kRecTx, view.txFreq);
    // A channel that is emptied, or left empty, stores its frequencies and stops here, so its
    // tones, flags and name stay for a later reuse of the slot.
    if (view.rxFreq == kNoFrequency)
        return;
    EncodeRecordWith(data, lists, rec, view, false);
    // A name with a gap shows its first part; only another name is stored.
    if (model.names[index] != data.GetChannelName(index)) {
        const bool unnamed = data.SetChannelName(index, model.names[index]);
        // Bit 0 of the name-flag byte is 1 when the name is empty and 0 otherwise.
        PutBits(rec[memmap::kRecNameFlag], 1u, 0, unnamed ? 1u : 0u);
    } else if (comesIntoUse) {
        // A slot taken into use counts the name it kept.
        const bool unnamed = data.GetStore().names[index][0] == codec::kNoCharacter;
        PutBits(rec[memmap::kRecNameFlag], 1u, 0, unnamed ? 1u : 0u);
    }
}

} // namespace

void CRadioData::DecodeChannel(int index, ViewModel& model) const {
    if (!ValidChannel(index))
        return;
    ListTexts lists(m_settings);
    DecodeRecordWith(*this, lists, m_store.channels[index], model.Channel(index), false);
    model.names[index] = GetChannelName(index);
}

void CRadioData::EncodeChannel(int index, const ViewModel& model) {
    if (!ValidChannel(index))
        return;
    ListTexts lists(m_settings);
    EncodeChannelWith(*this, lists, index, model);
}

void CRadioData::DecodeVfo(int vfo, ViewModel& model) const {
    if (!ValidVfo(vfo))
        return;
    ListTexts lists(m_settings);
    ViewRecord& view = model.Vfo(vfo);
    DecodeRecordWith(*this, lists, m_store.vfos[vfo], view, true);
    view.freqStep = codec::Get32(vfo == 0 ? m_store.vfoAOffset : m_store.vfoBOffset);
}

// Runs the VFO encoder on a copy of the stored record and returns the step-direction bits the copy
// would get, leaving the store unchanged. An invalid vfo gives 0.
int CRadioData::VfoStepDirection(int vfo, const ViewModel& model) const {
    if (!ValidVfo(vfo))
        return 0;
    ListTexts lists(m_settings);
    unsigned char rec[memmap::kRecordSize];
    std::memcpy(rec, m_store.vfos[vfo], sizeof rec);
    EncodeRecordWith(*this, lists, rec, model.Vfo(vfo), true);
    return (rec[memmap::kRecFlags] >> 6) & 3;
}

// Unlike a channel's, a VFO's tones and flags are encoded even when its RX frequency is empty.
void CRadioData::EncodeVfo(int vfo, const ViewModel& model) {
    if (!ValidVfo(vfo))
        return;
    ListTexts lists(m_settings);
    const ViewRecord& view = model.Vfo(vfo);
    unsigned char* rec = m_store.vfos[vfo];
    if (codec::Get32(rec + memmap::kRecRx) != view.rxFreq)
        codec::Put32(rec + memmap::kRecRx, view.rxFreq);
    if (codec::Get32(rec + memmap::kRecTx) != view.txFreq)
        codec::Put32(rec + memmap::kRecTx, view.txFreq);
    EncodeRecordWith(*this, lists, rec, view, true);
    unsigned char* offset = VfoOffset(m_store, vfo);
    if (codec::Get32(offset) != view.freqStep)
        codec::Put32(offset, view.freqStep);
}

// --- Whole model ------------------------------------------------------------------

std::string CRadioData::AniIdText() const {
    // Takes the low nibbles of identity bytes 1 and 2 as two hex digits. Bytes 0x03 and 0x07 give
    // 0x37, the text "37", and the new-image bytes 0x00 and 0x01 give "01".
    char id[8];
    std::snprintf(id, sizeof id, "%02x",
                  (m_store.aniIdentity[1] & 0x0F) * 16 + (m_store.aniIdentity[2] & 0x0F));
    return id;
}

void CRadioData::DecodeAll(ViewModel& model) const {
    ListTexts lists(m_settings);
    for (int i = 0; i < memmap::kChannelCount; ++i) {
        DecodeRecordWith(*this, lists, m_store.channels[i], model.Channel(i), false);
        model.names[i] = GetChannelName(i);
    }
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&m_store);
    for (int i = 0; i < fields::kOptionCount; ++i) {
        const fields::OptionField& f = fields::kOptions[i];
        // Option addresses go through the region table, so GROUP at 0x08B0 is found in the ANI
        // identity region. A field at an unassigned address is skipped.
        long offset = StoreOffset(f.address);
        if (offset < 0)
            continue;
        // Example: ChannelDisp, with shift 4 and width 2, reads 2 from the byte 0x2F.
        int value = static_cast<int>((base[offset] >> f.shift) & FieldMask(f));
        switch (f.kind) {
        case fields::OptionKind::Check:
            model.*f.check = value;
            break;
        case fields::OptionKind::InvertedCheck:
            model.*f.check = 1 - value;
            break;
        case fields::OptionKind::List:
            model.*f.text = lists.ValueToText(f.control, value);
            break;
        }
    }
    model.aniId = AniIdText();
}

void CRadioData::EncodeAll(const ViewModel& model) {
    ListTexts lists(m_settings);
    // Channels come first, then the option fields, then the ANI ID. Each field is written only
    // when its view value differs from what the stored bits show.
    for (int i = 0; i < memmap::kChannelCount; ++i)
        EncodeChannelWith(*this, lists, i, model);
    for (int i = 0; i < fields::kOptionCount; ++i) {
        const fields::OptionField& f = fields::kOptions[i];
        long offset = StoreOffset(f.address);
        if (offset < 0)
            continue;
        unsigned char& byte = reinterpret_cast<unsigned char*>(&m_store)[offset];
        const int stored = static_cast<int>((byte >> f.shift) & FieldMask(f));
        int value = -1;
        switch (f.kind) {
        case fields::OptionKind::Check:
            // Only bit 0 of the check value counts. An unchanged value gives -1 and leaves the
            // byte as it is.
            value = (model.*f.check & 1) != stored ? (model.*f.check & 1) : -1;
            break;
        case fields::OptionKind::InvertedCheck:
            // A check value of 0 stores bit 1, and any other value stores bit 0, so a checked APO
            // writes 0 into bit 4 of 0x08A1.
            value = (model.*f.check == 0 ? 1 : 0) != stored ? (model.*f.check == 0 ? 1 : 0) : -1;
            break;
        case fields::OptionKind::List:
            value = ChangedListValue(lists, f.control, stored, model.*f.text);
            break;
        }
        if (value >= 0)
            PutBits(byte, FieldMask(f), f.shift, static_cast<unsigned>(value));
    }
    // The ID list answers two decimal digits; anything else (no selection, a
    // stored ID the list cannot show) keeps the stored bytes.
    const std::string& id = model.aniId;
    if (id != AniIdText() && id.size() == 2 && id[0] >= '0' && id[0] <= '9' && id[1] >= '0' &&
        id[1] <= '9') {
        // Each digit goes into the low nibble of its byte, and the high nibble becomes 0. "37"
        // stores 0x03 and 0x07, which AniIdText reads back as "37".
        m_store.aniIdentity[1] = static_cast<unsigned char>(id[0] - '0');
        m_store.aniIdentity[2] = static_cast<unsigned char>(id[1] - '0');
    }
}
