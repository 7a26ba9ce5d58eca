/*
 * Registers the diff verb. It reads two data files' images exactly as stored and compares them
 * either byte by byte or, with --fields, setting by setting through ConfigText. It answers 0 when
 * nothing differs and 1 otherwise, so a script can test the status, while read and usage failures
 * answer their own higher statuses.
 */
#include "Verb.h"

#include "core/document/DataFile.h"
#include "core/exchange/ConfigText.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunDiff(CliContext& context);
void PrintDiffDetails(const CSettings& settings);

const VerbInfo kVerb = {"diff", "diff A.dat B.dat [--fields]",
                        "list the bytes or settings that differ (status 0 equal, 1 different)",
                        &RunDiff, &PrintDiffDetails};
VerbRegistrar reg(kVerb);

// 0 and 1 answer the comparison; failures answer kExitUsage or kExitFile.
int RunDiff(CliContext& context) {
    std::vector<std::string> args = context.args;
    const bool byField = TakeFlag(args, "--fields");
    if (args.size() != 2)
        return UsageError(kVerb);
    MemoryImage images[2];
    // The first file that cannot be read stops the verb with its status; the second is then not
    // read.
    for (int i = 0; i < 2; ++i) {
        if (int status = ReadImageFile(args[i], images[i], context.settings))
            return status;
    }
    if (byField) {
        // Settings in the English words of the text form, whatever the
        // language; bytes no setting owns last.
        const std::vector<std::string> lines =
            config::ConfigText(context.settings).DiffFields(images[0], images[1]);
        for (const std::string& line : lines)
            std::printf("%s\n", Escaped(line).c_str());
        // No differing setting or raw byte gives an empty list and status 0.
        return lines.empty() ? 0 : 1;
    }
    int changes = 0;
    for (std::size_t a = 0; a < images[0].size(); ++a) {
        if (images[0][a] == images[1][a])
            continue;
        // The EEPROM map's change line: $08E3:0x12 -> 0x34
        std::printf("%s%04X%s0x%02X -> 0x%02X\n", "$", static_cast<unsigned>(a), ":", images[0][a],
                    images[1][a]);
        ++changes;
    }
    return changes == 0 ? 0 : 1;
}

void PrintDiffDetails(const CSettings&) {
    std::printf("\nWithout --fields: one line a differing byte, $ADDR:0xAA -> 0xBB.\n"
                "With --fields: one line a differing setting, KEY: A -> B, with the keys\n"
                "and English values of tevcli dump (channels.12.rxtone: 88.5 -> 100.0,\n"
                "options.tota: 30s -> 60s), then raw.0xADDR: AA -> BB for the bits no\n"
                "setting owns.\n");
}

} // namespace
