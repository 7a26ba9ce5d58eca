/*
 * Registers the export verb. It opens a data file and writes the programmed channels as the CSV
 * text ExportChannels builds, to standard output or to a file given by -o. The output path is
 * checked before the data file is opened, so a folder or FIFO named by -o fails before any
 * reading.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/exchange/ChannelCsv.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunExport(CliContext& context);
void PrintExportDetails(const CSettings& settings);

const VerbInfo kVerb = {
    "export", "export FILE.dat [-o OUT.csv]",
    "the programmed channels as a CSV channel list (standard output without -o)", &RunExport,
    &PrintExportDetails};
VerbRegistrar reg(kVerb);

void PrintExportDetails(const CSettings& /*settings*/) {
    std::printf("\nOptions:\n"
                "  -o OUT.csv   write into OUT.csv (replaced whole) instead of standard output\n"
                "\nThe list is comma separated, one row per programmed channel, with the\n"
                "columns Location, Name, Frequency, Duplex (\"\", +, -, split, off), Offset,\n"
                "Tone (\"\", Tone, TSQL, DTCS, Cross), rToneFreq, cToneFreq, DtcsCode,\n"
                "DtcsPolarity, RxDtcsCode, CrossMode, Mode (FM, NFM), TStep, Skip, Power\n"
                "(High, Low), Comment, URCALL, RPT1CALL, RPT2CALL, DVCODE and BCL, BeatShift,\n"
                "TxEnd, Scrambler (ON, OFF); the same in every language. tevcli import\n"
                "reads it back.\n");
}

int RunExport(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string output;
    bool bad = false;
    bool haveOutput = TakeOption(args, "-o", output, bad);
    if (bad || args.size() != 1 || (haveOutput && output.empty()))
        return UsageError(kVerb);
    if (haveOutput)
        if (int status = RefuseSpecialFile(output))
            return status;
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, args[0], settings))
        return status;

    const std::string text = exchange::ExportChannels(radio.RadioData());
    if (!haveOutput) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        // The flush surfaces a buffered write that failed, for example to a closed pipe, as
        // kExitFile.
        return std::fflush(stdout) == 0 ? kExitOk
                                        : Fail("standard output: write failed", kExitFile);
    }
    if (!files::WriteFileAtomically(output, text.data(), text.size()))
        return FailDataFile(output, DataFileResult::CannotWrite, settings);
    return kExitOk;
}

} // namespace
