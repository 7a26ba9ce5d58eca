/*
 * Registers the dump verb. It opens a data file as the desktop program does and turns the image
 * into YAML text with DumpConfig. The text goes to standard output, or with -o to a file that is
 * replaced atomically.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/exchange/ConfigText.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunDump(CliContext& context);
void PrintDumpDetails(const CSettings& settings);

const VerbInfo kVerb = {"dump", "dump FILE.dat [-o RADIO.yaml]",
                        "all settings of a data file as YAML text", &RunDump, &PrintDumpDetails};
VerbRegistrar reg(kVerb);

int RunDump(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string output;
    bool bad = false;
    const bool haveOutput = TakeOption(args, "-o", output, bad);
    // An empty -o value counts as wrong usage, like a missing one.
    if (bad || args.size() != 1 || (haveOutput && output.empty()))
        return UsageError(kVerb);
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, args[0], settings))
        return status;
    const std::string text = config::DumpConfig(radio.Image(), settings);
    if (!haveOutput) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kExitOk;
    }
    // The output path is checked only after the data file opened, and before anything is written
    // to it.
    if (int status = RefuseSpecialFile(output))
        return status;
    // A failed atomic write ends with kExitFile after naming the escaped path.
    if (!files::WriteFileAtomically(output, text.data(), text.size()))
        return Fail(Escaped(output) + ": cannot be written", kExitFile);
    return kExitOk;
}

void PrintDumpDetails(const CSettings&) {
    std::printf("\nWrites the text to standard output, or to RADIO.yaml with -o. The text\n"
                "lists the model and range, the band limits, the option functions, VFO A\n"
                "and B, the programmed channels, the FM presets, the ANI codes and the\n"
                "service values, then every byte no key owns under raw:. tevcli load\n"
                "turns it back into the same data file; see tevcli set --help for the keys.\n");
}

} // namespace
