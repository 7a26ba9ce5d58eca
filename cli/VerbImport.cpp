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
    std::printf(
        "\nRows go, in file order, into the empty channels from the first one, or from\n"
        "channel N with --start N; --replace empties the channels first and puts each row\n"
        "at its Location when that channel is free. Only the channels the grid shows in\n"
        "the file's frequency range take rows. A row the radio cannot hold is skipped, a\n"
        "value it holds only approximately is adapted; each such row is listed as\n"
        "  line N: adapted|skipped[: channel C]: reason\n"
        "followed by \"I imported, A adapted, S skipped\". Nothing is written when the CSV\n"
        "file cannot be read or has no usable row.\n");
}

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
    if (bad || args.size() != 2 || (haveOutput && output.empty()) || (haveStart && replace))
        return UsageError(kVerb);
    exchange::ImportOptions options;
    if (haveStart && !ParseStart(start, options.startChannel))
        return Fail("--start '" + Escaped(start) + "' is not allowed; allowed: 1 to 99",
                    kExitUsage);
    const std::string& path = args[0];
    const std::string& csvPath = args[1];
    if (!haveOutput)
        output = path;
    for (const std::string* p : std::vector<const std::string*>{&csvPath, &output})
        if (int status = RefuseSpecialFile(*p))
            return status;

    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, path, settings))
        return status;
    std::string text;
    if (!files::ReadWholeFile(csvPath, text, exchange::kMaxFileBytes))
        return Fail(Escaped(csvPath) + ": cannot be read, or is larger than 4 MiB", kExitFile);

    // The band limits the file brings bound the frequencies, as in the grid.
    CRadioData& data = radio.RadioData();
    data.ApplyBandLimits();
    const BandLimits limits = data.ShownBandLimits();
    int startChannel = options.startChannel;
    options = exchange::ImportOptions::FromSettings(settings);
    options.startChannel = startChannel;
    options.mode = replace     ? exchange::ImportMode::Replace
                   : haveStart ? exchange::ImportMode::FromChannel
                               : exchange::ImportMode::FirstEmpty;

    exchange::ImportPlan plan;
    std::string error;
    if (!exchange::PlanImport(text, data, options, plan, error))
        return Fail(Escaped(csvPath) + ": " + error, kExitFile);
    for (const exchange::RowReport& row : plan.rows) {
        if (row.outcome == exchange::Outcome::Imported)
            continue;
        std::string line =
            "line " + std::to_string(row.line) + ": " + exchange::OutcomeText(row.outcome, nullptr);
        if (row.channel > 0)
            line += ": channel " + std::to_string(row.channel);
        for (const exchange::Note& note : row.notes)
            line += ": " + exchange::NoteText(note, nullptr);
        std::printf("%s\n", Escaped(line).c_str());
    }
    std::printf("%d imported, %d adapted, %d skipped\n", plan.Count(exchange::Outcome::Imported),
                plan.Count(exchange::Outcome::Adapted), plan.Count(exchange::Outcome::Skipped));
    if (plan.channels.empty())
        return Fail(Escaped(csvPath) + ": no row the radio can hold; " + Escaped(output) +
                    " left unchanged");

    exchange::ApplyImport(data, plan);
    DataFileResult result = radio.Save(output);
    if (result != DataFileResult::Ok)
        return FailDataFile(output, result, settings);
    return kExitOk;
}

} // namespace
