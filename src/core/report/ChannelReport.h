#pragma once

#include "core/report/PrintLine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CRadioData;
class CSettings;

// The channel report as a list of lines: a radio section (model, frequency
// range, band limits as stored, with a note beside limits that make no usable
// band), an option section (every option with its value) and a
// channel table (one row per channel with an RX frequency). The printed page,
// the preview and tevcli all show this list.
class CChannelReport {
public:
    static constexpr int kColumnCount = 12;
    using ColumnWeights = std::array<unsigned, kColumnCount>;

    // Replaces the lines by the report of the record store, in the language
    // and with the ranges of the settings. Reading the band limits also
    // refreshes the settings' range index and active range from the record
    // store, as the form does; the record store itself is not changed.
    void Build(const CRadioData& radioData, const CSettings& settings);
    void Clear() { m_lines.clear(); }

    const std::vector<CPrintLine>& Lines() const { return m_lines; }

    // Widths of the channel table's columns: the English file (language 0)
    // has the shorter channel label and the longer tone texts.
    static ColumnWeights ChannelColumnWeights(int language);
    // "136 - 174 MHz".
    static std::string LimitsText(int lowMhz, int highMhz);
    // Two stored limit words (4 BCD digits of 0.1 MHz) in whole megahertz as
    // LimitsText puts them; a word that is no decimal figure prints as itself
    // ("0xFFFF - 0xFFFF").
    static std::string LimitWordsText(std::uint16_t low, std::uint16_t high);

    // The lines as plain text, one text line per report line: cells separated
    // by a tab, each cell but the last padded with blanks to the widest cell
    // of its column among the neighbouring lines of the same shape, so that
    // the columns line up on a terminal and `cut -f` takes them apart.
    std::string PlainText() const;
    // Terminal columns a UTF-8 text takes: two for East Asian wide characters.
    static std::size_t DisplayWidth(const std::string& text);

private:
    void AddTitle(const std::string& title);
    void AddLabelValue(const std::string& label, const std::string& value,
                       const std::string& note = std::string());
    void AddBlank();
    void AddRadioSection(const CRadioData& radioData, const CSettings& settings);
    void AddOptionSection(const CRadioData& radioData, const CSettings& settings);
    void AddChannelSection(const CRadioData& radioData, const CSettings& settings);

    std::vector<CPrintLine> m_lines;
};
