/*
 * Registers the channels verb. It opens a data file, decodes it into a ViewModel and prints one
 * row per programmed channel, either as an aligned table or as CSV. RunChannels builds every row
 * as strings first, with CellText for each column of fields::kChannelColumns. That lets the column
 * widths be measured over all rows before anything is printed. CsvField quotes only the cells that
 * need quoting.
 */
#include "Verb.h"

#include "core/codec/FieldTables.h"
#include "core/codec/FrequencyRules.h"
#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int RunChannels(CliContext& context);
void PrintChannelsDetails(const CSettings& settings);

const VerbInfo kVerb = {"channels", "channels FILE.dat [--csv]",
                        "the programmed channels as the channel grid shows them", &RunChannels,
                        &PrintChannelsDetails};
// Constructing reg adds kVerb to the verb table during static initialisation.
VerbRegistrar reg(kVerb);

void PrintChannelsDetails(const CSettings& /*settings*/) {
    std::printf("\nOptions:\n"
                "  --csv   comma-separated values instead of the aligned table\n"
                "\nOne row per programmed channel, with the columns\n"
                "  channel rx tx rxtone txtone power wide bcl txend scrambler beatshift name\n"
                "and the values set takes: power LOW | HIGH, wide NARROW | WIDE, the flags\n"
                "ON | OFF, tones OFF, a CTCSS frequency or a DCS code (tevcli tones). The\n"
                "values are English whatever Language= says; with --lang zh the table shows\n"
                "the Chinese values, the CSV output stays English.\n");
}

// A cell as the grid shows it: frequencies through the frequency editor's
// SetFromBcd, the other columns from the view record and the name.
std::string CellText(const ViewModel& model, int index, const fields::ChannelColumn& column) {
    const ViewRecord& rec = model.Channel(index);
    switch (column.kind) {
    case fields::ColumnKind::RxFreq:
        return freqrules::FromBcd(rec.rxFreq).text;
    case fields::ColumnKind::TxFreq:
        return freqrules::FromBcd(rec.txFreq).text;
    case fields::ColumnKind::DecodeTone:
        return rec.decodeTone;
    case fields::ColumnKind::EncodeTone:
        return rec.encodeTone;
    case fields::ColumnKind::Flag:
        // The flag's text is read through the member pointer kFlags holds for that column.
        return rec.*fields::kFlags[column.flag].text;
    case fields::ColumnKind::Name:
        return model.names[index];
    }
    // A column kind not handled above gives an empty cell.
    return std::string();
}

std::string CsvField(const std::string& text) {
    // Only cells holding a comma, a quote or a newline are quoted. Example: a"b,c becomes
    // "a""b,c", with the quote doubled.
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

int RunChannels(CliContext& context) {
    // A copy, so the option removal leaves context.args untouched.
    std::vector<std::string> args = context.args;
    bool csv = TakeFlag(args, "--csv");
    if (args.size() != 1)
        return UsageError(kVerb);
    CSettings& settings = context.settings;
    // CSV is read by programs: its values are the English ones in any case.
    if (csv)
        settings.SetLanguage(0);
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, args[0], settings))
        return status;

    ViewModel model;
    radio.RadioData().DecodeAll(model);

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header{"channel"};
    for (const fields::ChannelColumn& column : fields::kChannelColumns)
        header.push_back(column.key);
    rows.push_back(header);
    for (int i = 0; i < ViewModel::kChannelCount; ++i) {
        // Channels without an rx frequency count as unprogrammed and are skipped. Numbers print
        // 1-based, so index 0 shows as 1.
        if (model.Channel(i).rxFreq == kNoFrequency)
            continue;
        std::vector<std::string> row{std::to_string(i + 1)};
        for (const fields::ChannelColumn& column : fields::kChannelColumns)
            row.push_back(Escaped(CellText(model, i, column)));
        rows.push_back(row);
    }

    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (csv) {
                line += (c ? "," : "") + CsvField(row[c]);
            } else if (c + 1 < row.size()) {
                // Each column but the last is padded to its widest cell plus two blanks. Example:
                // with "channel" (7) widest, "12" gets 7-2+2 = 7 blanks. The last column gets no
                // padding, so lines carry no trailing blanks.
                line += row[c] + std::string(widths[c] - DisplayWidth(row[c]) + 2, ' ');
            } else {
                line += row[c];
            }
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace
