#include "CliTransfer.h"
#include "Verb.h"

#include "core/document/DataFile.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunWrite(CliContext& context);

const VerbInfo kVerb = {"write",
                        "write FILE.dat [--port N | --device PATH] [--no-verify] [--force]",
                        "write a data file's memory image into the radio and verify it", &RunWrite};
VerbRegistrar reg(kVerb);

int RunWrite(CliContext& context) {
    std::vector<std::string> args = context.args;
    CliTransfer transfer;
    if (!transfer.TakePortOptions(kVerb, args))
        return kExitUsage;
    transfer.TakeWriteOptions(args);
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return UsageError(kVerb);
    const std::string& input = args[0];
    if (int status = RefuseSpecialFile(input))
        return status;

    // The image goes to the radio exactly as the file stores it.
    MemoryImage image{};
    CDataFile file;
    DataFileResult result = file.Read(input, image);
    if (result != DataFileResult::Ok)
        return FailDataFile(input, result, context.settings);

    if (!transfer.Run(context, TransferEngine::kWrite, image.data()))
        return kExitLink;
    return 0;
}

} // namespace
