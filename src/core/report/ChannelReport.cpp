/*
 * Turns the record store and the settings into the channel report's list of print lines, and
 * renders that list as aligned plain text. Build clears the list and then appends three sections
 * in a fixed order: the radio section (model, range name and band limits), the option section (one
 * label and value per kOptionRows entry) and the channel table (a header, then one row per channel
 * that has an RX frequency). Each line carries a kind and one weight per cell. PlainText groups
 * neighbouring lines of the same kind and weights into blocks and pads every column of a block to
 * its widest cell, using DisplayWidth.
 */
#include "core/report/ChannelReport.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/FrequencyRules.h"
#include "core/codec/RadioData.h"
#include "core/codec/ViewModel.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <algorithm>
#include <cstdio>

namespace {

// The option section: label text and the view-model field it shows, a list
// text or a check state.
struct OptionRow {
    // A text id that settings.GetText turns into the label in the current language.
    int label;
    // Each row sets exactly one of text and check; AddOptionSection looks at text first.
    std::string ViewModel::*text;
    int ViewModel::*check;
};

// The rows print in this order.
const OptionRow kOptionRows[] = {
    {1473, &ViewModel::sqlA, nullptr},          {1322, &ViewModel::totA, nullptr},
    {1475, &ViewModel::sqlB, nullptr},          {1324, &ViewModel::totB, nullptr},
    {1464, &ViewModel::sysWorkMode, nullptr},   {1492, &ViewModel::selFreq, nullptr},
    {1494, &ViewModel::radioWorkMode, nullptr}, {1510, &ViewModel::emergencyChannel, nullptr},
    {1490, &ViewModel::channelDisp, nullptr},   {1466, nullptr, &ViewModel::battSave},
    {1470, nullptr, &ViewModel::keyTone},       {1471, nullptr, &ViewModel::blt},
    {1481, nullptr, &ViewModel::pairsMode},     {1480, nullptr, &ViewModel::apo},
    {1479, nullptr, &ViewModel::repCode},       {1472, nullptr, &ViewModel::radio},
    {1339, &ViewModel::scanMode, nullptr},      {1337, &ViewModel::scanTxMode, nullptr},
    {1341, nullptr, &ViewModel::prioScan},      {1335, &ViewModel::prio, nullptr},
    {1331, &ViewModel::rcvDelayTime, nullptr},  {1333, &ViewModel::scanTxDelay, nullptr},
    {1478, nullptr, &ViewModel::ani},           {1252, &ViewModel::aniGroup, nullptr},
    {1254, &ViewModel::aniId, nullptr},         {1314, &ViewModel::voxLevel, nullptr},
    {1312, &ViewModel::voxDelay, nullptr},
};
// A row added without a matching report label, or a label without a row, stops the build here.
static_assert(sizeof(kOptionRows) / sizeof(kOptionRows[0]) ==
                  sizeof(textid::kReportOptionLabels) / sizeof(textid::kReportOptionLabels[0]),
              "one option row per report label");

// Channel table columns 3 to 10: the channel's texts in the view model.
std::string ViewRecord::*const kFlagColumns[] = {&ViewRecord::decodeTone, &ViewRecord::encodeTone,
                                                 &ViewRecord::power,      &ViewRecord::wide,
                                                 &ViewRecord::bcl,        &ViewRecord::txEnd,
                                                 &ViewRecord::scrambler,  &ViewRecord::beatShift};

// Twelve weights, one per channel-table column. Only their proportions matter, because the cells
// divide by the sum (1770 here, 1800 below).
constexpr CChannelReport::ColumnWeights kWeightsEnglish = {100, 210, 210, 200, 200, 110,
                                                           90,  170, 110, 160, 90,  120};
constexpr CChannelReport::ColumnWeights kWeightsOther = {140, 210, 210, 170, 170, 110,
                                                         90,  170, 160, 160, 90,  120};

} // namespace

CChannelReport::ColumnWeights CChannelReport::ChannelColumnWeights(int language) {
    // Any language other than 0, negative values included, takes the other weights.
    return language == 0 ? kWeightsEnglish : kWeightsOther;
}

std::string CChannelReport::LimitsText(int lowMhz, int highMhz) {
    char text[48];
    std::snprintf(text, sizeof text, "%d - %d MHz", lowMhz, highMhz);
    return text;
}

namespace {

// True only when all four 4-bit digits are 0 to 9. For example, 0x1360 passes, while 0xFFFF fails
// on its lowest digit.
bool DecimalWord(std::uint16_t word) {
    for (int shift = 0; shift < 16; shift += 4)
        if (((word >> shift) & 0xF) > 9)
            return false;
    return true;
}

// Formats one word on its own, so a decimal word still prints in megahertz beside a word that
// prints in hex.
std::string LimitWordText(std::uint16_t word) {
    char text[16];
    if (DecimalWord(word))
        std::snprintf(text, sizeof text, "%d", codec::BandLimitToMhz(word));
    else
        std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word));
    return text;
}

} // namespace

// The " MHz" suffix appears only when both words are decimal; a mixed pair prints each word by
// LimitWordText with no unit.
std::string CChannelReport::LimitWordsText(std::uint16_t low, std::uint16_t high) {
    // A word that holds no decimal digits (an erased radio's 0xFFFF) is no
    // megahertz figure: it prints as the word itself.
    if (DecimalWord(low) && DecimalWord(high))
        return LimitsText(codec::BandLimitToMhz(low), codec::BandLimitToMhz(high));
    return LimitWordText(low) + " - " + LimitWordText(high);
}

void CChannelReport::Build(const CRadioData& radioData, const CSettings& settings) {
    // Clearing first means a second Build replaces the report rather than appending to it.
    m_lines.clear();
    AddRadioSection(radioData, settings);
    AddOptionSection(radioData, settings);
    AddChannelSection(radioData, settings);
}

void CChannelReport::AddTitle(const std::string& title) {
    // Three cells of equal weight with the title in the middle one, so the title takes the middle
    // third of the width.
    m_lines.push_back({CPrintLine::kKindTitle, {"", title, ""}, {1, 1, 1}});
}

void CChannelReport::AddLabelValue(const std::string& label, const std::string& value,
                                   const std::string& note) {
    // The label takes half the width (2 of 4); the value and the note take a quarter each.
    m_lines.push_back({CPrintLine::kKindNormal, {label, value, note}, {2, 1, 1}});
}

void CChannelReport::AddBlank() {
    // Four cells weighted 3 give a blank line a shape of its own, so PlainText puts it in its own
    // block, apart from the lines around it.
    m_lines.push_back({CPrintLine::kKindNormal, {"", "", "", ""}, {3, 3, 3, 3}});
}

namespace {

// The name of the range the editors take for a range index: an index beyond
// the table names its last.
std::string RangeName(const CSettings& settings, int range) {
    // With no range table, the active range's name stands in.
    if (settings.m_pRanges.empty())
        return settings.ActiveRange().name;
    // The index is clamped to the last entry. For example, range 2 with two ranges in the table
    // names entry 1.
    const std::size_t index = static_cast<std::size_t>(range);
    return settings.m_pRanges[std::min(index, settings.m_pRanges.size() - 1)].name;
}

} // namespace

void CChannelReport::AddRadioSection(const CRadioData& radioData, const CSettings& settings) {
    // The range is the one the band byte names; the sheet prints the limit
    // words as the radio holds them, not the default band the editors fall
    // back on, with a note where they make no band.
    const BandLimits limits = radioData.ShownBandLimits();
    // Band values 0 to 2 are kept; any larger value counts as 0.
    const int range = limits.band > 2 ? 0 : limits.band;
    std::string uhf = LimitsText(limits.uhfLow, limits.uhfHigh);
    std::string vhf = LimitsText(limits.vhfLow, limits.vhfHigh);
    std::string uhfNote;
    std::string vhfNote;
    StoredBandLimits stored;
    // The stored limit words and the notes replace the shown limits only when the store reports
    // them; otherwise the notes stay empty.
    if (radioData.GetStoredBandLimits(stored)) {
        const std::string unusable = settings.GetText(textid::kReportUnusableBand);
        uhf = LimitWordsText(stored.uhfLow, stored.uhfHigh);
        vhf = LimitWordsText(stored.vhfLow, stored.vhfHigh);
        uhfNote = stored.uhfUsable ? std::string() : unusable;
        vhfNote = stored.vhfUsable ? std::string() : unusable;
    }
    AddTitle(settings.GetText(textid::kReportRadio));
    AddTitle(std::string());
    AddLabelValue(settings.GetText(textid::kLabelModel), settings.m_strModelName);
    AddLabelValue(settings.GetText(textid::kLabelFreqRange), RangeName(settings, range));
    // Range 0 prints only the VHF line, range 1 only the UHF line, and range 2 prints both.
    if (range != 0)
        AddLabelValue(settings.GetText(textid::kLabelUhfFreq), uhf, uhfNote);
    if (range != 1)
        AddLabelValue(settings.GetText(textid::kLabelVhfFreq), vhf, vhfNote);
    AddBlank();
}

void CChannelReport::AddOptionSection(const CRadioData& radioData, const CSettings& settings) {
    ViewModel model;
    // Each section decodes its own view model from the store, so the option section shares no
    // state with the others.
    radioData.DecodeAll(model);
    AddTitle(settings.GetText(textid::kReportOptions));
    AddTitle(std::string());
    const std::string on = settings.GetText(textid::kCheckOn);
    const std::string off = settings.GetText(textid::kCheckOff);
    for (const OptionRow& row : kOptionRows) {
        // A check field prints the on text for any nonzero value and the off text for zero.
        const std::string value = row.text ? model.*row.text : (model.*row.check ? on : off);
        AddLabelValue(settings.GetText(row.label), value);
    }
    AddBlank();
}

void CChannelReport::AddChannelSection(const CRadioData& radioData, const CSettings& settings) {
    ViewModel model;
    radioData.DecodeAll(model);
    AddTitle(settings.GetText(textid::kReportChannels));
    AddTitle(std::string());

    // The header and every row share one weight list, so PlainText aligns them as a single block.
    // Each row holds 12 cells (label, RX, TX, eight flag texts and the name), matching
    // kColumnCount.
    const ColumnWeights weights = ChannelColumnWeights(settings.m_nLanguage);
    const std::vector<unsigned> weightList(weights.begin(), weights.end());
    CPrintLine header{CPrintLine::kKindNormal, {}, weightList};
    for (int id : textid::kGridColumns)
        header.m_texts.push_back(settings.GetText(id));
    m_lines.push_back(header);

    const std::string channelLabel = settings.GetText(textid::kColChannel);
    const RadioStore& store = radioData.GetStore();
    for (int c = 0; c < ViewModel::kChannelCount; ++c) {
        // The record store decides whether a channel is programmed: a channel
        // without an RX frequency is left out whatever its other fields hold.
        if (codec::Get32(store.channels[c] + memmap::kRecRx) == kNoFrequency)
            continue;
        const ViewRecord& rec = model.Channel(c);
        CPrintLine line{CPrintLine::kKindNormal, {}, weightList};
        // Channels print 1-based: index 0 prints as the channel label followed by "1".
        line.m_texts.push_back(channelLabel + std::to_string(c + 1));
        line.m_texts.push_back(freqrules::FromBcd(rec.rxFreq).text);
        line.m_texts.push_back(freqrules::FromBcd(rec.txFreq).text);
        for (std::string ViewRecord::*field : kFlagColumns)
            line.m_texts.push_back(rec.*field);
        line.m_texts.push_back(radioData.GetChannelName(c));
        m_lines.push_back(line);
    }
}

std::size_t CChannelReport::DisplayWidth(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The byte length comes from the lead byte: below 0x80 gives 1, 0xE0 to 0xEF gives 3, 0xF0
        // and up gives 4, and everything else gives 2. Only the lead byte is checked; continuation
        // bytes are not.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (i + length > text.size() || (lead >= 0x80 && lead < 0xC0))
            length = 1; // a stray or cut byte counts as one column
        // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        // For example, ED 95 9C gives 0xD, then 0x355, then 0xD55C, which falls in the Hangul
        // range and counts as two columns.
        unsigned code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        // Hangul Jamo, the CJK and Yi blocks, Hangul syllables, compatibility ideographs, vertical
        // forms, fullwidth forms, and the supplementary ideograph planes count as wide.
        const bool wide =
            (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
            (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
            (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

std::string CChannelReport::PlainText() const {
    std::string out;
    for (std::size_t first = 0; first < m_lines.size();) {
        // A block: neighbouring lines of the same kind and cell weights.
        std::size_t end = first + 1;
        while (end < m_lines.size() && m_lines[end].m_nKind == m_lines[first].m_nKind &&
               m_lines[end].m_weights == m_lines[first].m_weights)
            ++end;
        std::vector<std::size_t> widths;
        for (std::size_t i = first; i < end; ++i) {
            const std::vector<std::string>& texts = m_lines[i].m_texts;
            // Widths grows to the longest line of the block, so a line with more cells than the
            // first one still gets widths for its extra columns.
            if (widths.size() < texts.size())
                widths.resize(texts.size(), 0);
            for (std::size_t c = 0; c < texts.size(); ++c)
                widths[c] = std::max(widths[c], DisplayWidth(texts[c]));
        }
        for (std::size_t i = first; i < end; ++i) {
            const std::vector<std::string>& texts = m_lines[i].m_texts;
            for (std::size_t c = 0; c < texts.size(); ++c) {
                out += texts[c];
                if (c + 1 < texts.size())
                    out += std::string(widths[c] - DisplayWidth(texts[c]), ' ') + '\t';
            }
            out += '\n';
        }
        first = end;
    }
    return out;
}
