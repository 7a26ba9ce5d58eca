#include "Verb.h"

#include "core/document/DataFile.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunDiff(CliContext& context);

const VerbInfo kVerb = {"diff", "diff A.dat B.dat",
                        "list the image bytes that differ (status 0 equal, 1 different)", &RunDiff};
VerbRegistrar reg(kVerb);

// 0 and 1 answer the comparison; failures answer kExitUsage or kExitFile.
int RunDiff(CliContext& context) {
    if (context.args.size() != 2)
        return UsageError(kVerb);
    MemoryImage images[2];
    for (int i = 0; i < 2; ++i) {
        if (int status = RefuseSpecialFile(context.args[i]))
            return status;
        CDataFile file;
        DataFileResult result = file.Read(context.args[i], images[i]);
        if (result != DataFileResult::Ok)
            return FailDataFile(context.args[i], result, context.settings);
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

} // namespace
