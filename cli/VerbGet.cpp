/*
 * Implements get: opens a data file and prints one key, or a group of keys as KEY: VALUE lines,
 * through config::ConfigText. The help lists the keys from the same ConfigText.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/exchange/ConfigText.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunGet(CliContext& context);
void PrintGetDetails(const CSettings& settings);

const VerbInfo kVerb = {"get", "get FILE.dat KEY", "one setting of a data file", &RunGet,
                        &PrintGetDetails};
VerbRegistrar reg(kVerb);

int RunGet(CliContext& context) {
    if (context.args.size() != 2)
        return UsageError(kVerb);
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, context.args[0], settings))
        return status;
    std::string value;
    std::string error;
    // Get fills either value or error; the error is escaped, since it may quote the user's key.
    if (!config::ConfigText(settings).Get(radio.Image(), context.args[1], value, error))
        return Fail(Escaped(error));
    std::printf("%s\n", Escaped(value).c_str());
    return kExitOk;
}

void PrintGetDetails(const CSettings& settings) {
    std::printf("\nKEY is a key of the text of tevcli dump (options.vox_level,\n"
                "channels.5.rxtone, fm.3, ani.2.5) or a group of them (options, vfo.a,\n"
                "channels.5), which prints KEY: VALUE lines. Keys and their values:\n");
    for (const std::string& line :
         config::ConfigText(const_cast<CSettings&>(settings)).KeySummary())
        std::printf("%s\n", line.c_str());
}

} // namespace
