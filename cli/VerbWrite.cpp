/*
 * Defines the "write" verb: its usage text, summary, run function and detail printer are bundled
 * into one VerbInfo, which a VerbRegistrar receives at static initialization. Running it strips
 * the port and write options from a copy of the arguments and requires exactly one file name to
 * remain. It then reads that file into a memory image and hands the image to the transfer for a
 * write. A bad option or argument exits with the usage status, a bad file with the reader's
 * status, and a failed transfer with the link status.
 */
#include "CliTransfer.h"
#include "Verb.h"

#include "core/document/DataFile.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

// Declared ahead so that kVerb can hold its address before its body appears.
int RunWrite(CliContext& context);

void PrintWriteDetails(const CSettings& /*settings*/) {
    std::printf("\nOptions:\n");
    CliTransfer::PrintLinkOptions();
    std::printf("  --no-verify               do not read the radio back and compare\n"
                "  --force                   write even when the radio names another model\n"
                "  --tuning keep             keep the radio's own tuning values (0x08E0-0x08EF,\n"
                "                            its power and tuning calibration) when the file\n"
                "                            holds others: the default, with a note on standard\n"
                "                            error when they differed\n"
                "  --tuning file             write the file's tuning values over the radio's\n");
}

const VerbInfo kVerb = {
    "write",
    "write FILE.dat [--port N | --device PATH] [--pacing P] [--no-verify] [--force] "
    "[--tuning keep|file]",
    "write a data file's memory image into the radio and verify it", &RunWrite, &PrintWriteDetails};
VerbRegistrar reg(kVerb);

int RunWrite(CliContext& context) {
    // A copy, because the Take...Options calls remove the options they consume; context.args stays
    // as it was given.
    std::vector<std::string> args = context.args;
    CliTransfer transfer;
    if (!transfer.TakePortOptions(kVerb, args))
        return kExitUsage;
    if (!transfer.TakeWriteOptions(kVerb, args))
        return kExitUsage;
    // Exactly one argument must be left; an empty one, or one starting with '-', is an unknown
    // option rather than a file name.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return UsageError(kVerb);
    const std::string& input = args[0];
    // The image goes to the radio exactly as the file stores it, but for the
    // radio's own tuning block unless --tuning file.
    MemoryImage image{};
    // A nonzero status from reading the file becomes the exit status unchanged.
    if (int status = ReadImageFile(input, image, context.settings))
        return status;

    if (!transfer.Run(context, TransferEngine::kWrite, image.data()))
        return kExitLink;
    return 0;
}

} // namespace
