/*
 * Implements import: reads a data file and a CSV channel list, plans where each row goes within
 * the file's band limits, prints the counts and notes, and saves only when at least one row fits.
 * The plan is computed in full before ApplyImport changes the channel data, so a CSV with no
 * usable row leaves the output file as it was.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/exchange/ChannelCsv.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <cstdio>
#include <cstdlib>

namespace {

int RunImport(CliContext& context);
void PrintImportDetails(const CSettings& settings);

const VerbInfo kVerb = {
    "import", "import FILE.dat IN.csv [-o OUT.dat] [--start N | --replace]",
    "put the rows of a CSV channel list into channels, then save (FILE.dat without -o)", &RunImport,
    &PrintImportDetails};
VerbRegistrar reg(kVerb);

void PrintImportDetails(const CSettings& /*settings*/) {
    std::printf("\nOptions:\n"
                "  -o OUT.dat   save into OUT.dat instead of FILE.dat\n"
                "  --start N    the empty channels from channel N on; N is 1 to 99\n"
                "  --replace    empty the channels first; a row goes to its Location when that\n"
                "               channel is free (Locations counted from 0 go one on)\n"
                "\nRows go, in file order, into the empty channels from the first one unless\n"
                "--start or --replace says otherwise. Only the channels the grid shows in the\n"
                "file's frequency range take rows. Fields are separated by commas, semicolons or\n"
                "tabs, as the header line shows; with semicolons or tabs a decimal comma is read\n"
                "too. A row the radio cannot hold is skipped, a value it holds only\n"
                "approximately is adapted. The output is \"I imported (A adapted), S skipped\",\n"
                "then one line per kind of change with its lines in the file:\n"
                "  power '2W' read as LOW: lines 2-23\n"
                "  skipped: mode AM: the radio does FM and NFM only: line 30\n"
                "Nothing is written when the CSV file cannot be read or has no usable row.\n");
}

// Base 10, and the whole text must be the number: "7x" stops early and "" has no digits, so both
// fail, as do 0 and 100.
bool ParseStart(const std::string& text, int& channel) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < 1 || n > 99)
        return false;
    channel = static_cast<int>(n);
    return true;
}

int RunImport(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string output;
    std::string start;
    bool bad = false;
    bool haveOutput = TakeOption(args, "-o", output, bad);
    bool haveStart = TakeOption(args, "--start", start, bad);
    bool replace = TakeFlag(args, "--replace");
    // Exactly FILE.dat and IN.csv must remain; --start and --replace together are a usage error.
    if (bad || args.size() != 2 || (haveOutput && output.empty()) || (haveStart && replace))
        return UsageError(kVerb);
    exchange::ImportOptions options;
    if (haveStart && !ParseStart(start, options.startChannel))
        return Fail("--start '" + Escaped(start) + "' is not allowed; allowed: 1 to 99",
                    kExitUsage);
    const std::string& path = args[0];
    const std::string& csvPath = args[1];
    // Without -o the input data file is overwritten in place.
    if (!haveOutput)
        output = path;
    // Both the CSV and the output path are refused before the data file is even opened.
    for (const std::string* p : std::vector<const std::string*>{&csvPath, &output})
        if (int status = RefuseSpecialFile(*p))
            return status;

    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, path, settings))
        return status;
    std::string text;
    // Reading stops at exchange::kMaxFileBytes, so an oversized file fails rather than filling
    // memory.
    if (!files::ReadWholeFile(csvPath, text, exchange::kMaxFileBytes))
        return Fail(Escaped(csvPath) + ": cannot be read, or is larger than 4 MiB", kExitFile);

    // The band limits the file brings bound the frequencies, as in the grid.
    CRadioData& data = radio.RadioData();
    data.ApplyBandLimits();
    const BandLimits limits = data.ShownBandLimits();
    int startChannel = options.startChannel;
    // FromSettings replaces every option, so the --start channel is saved first and put back;
    // without that step, --start would be silently lost.
    options = exchange::ImportOptions::FromSettings(settings);
    options.startChannel = startChannel;
    // --replace wins, then --start; with neither, rows fill the first empty channels.
    options.mode = replace     ? exchange::ImportMode::Replace
                   : haveStart ? exchange::ImportMode::FromChannel
                               : exchange::ImportMode::FirstEmpty;

    exchange::ImportPlan plan;
    std::string error;
    // A failed plan writes nothing.
    if (!exchange::PlanImport(text, data, options, plan, error))
        return Fail(Escaped(csvPath) + ": " + error, kExitFile);
    // English unless --lang asked for another language.
    const CSettings* texts = settings.m_nLanguage == 0 ? nullptr : &settings;
    std::printf("%s\n", Escaped(exchange::CountsText(plan, texts)).c_str());
    for (const std::string& line : exchange::NoteLines(plan, texts))
        std::printf("%s\n", Escaped(line).c_str());
    // The counts and notes are printed first, so the user sees why every row was skipped.
    if (plan.channels.empty())
        return Fail(Escaped(csvPath) + ": no row the radio can hold; " + Escaped(output) +
                    " left unchanged");

    // Applied to the document's data only after a usable plan exists; Save then writes to output.
    exchange::ApplyImport(data, plan);
    DataFileResult result = radio.Save(output);
    if (result != DataFileResult::Ok)
        return FailDataFile(output, result, settings);
    return kExitOk;
}

} // namespace
