#include "CliTransfer.h"
#include "Verb.h"

#include "core/document/DataFile.h"
#include "core/link/TransferEngine.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unistd.h>

namespace {

int RunRead(CliContext& context);

void PrintReadDetails(const CSettings& /*settings*/) {
    std::printf("\nOptions:\n");
    CliTransfer::PrintLinkOptions();
}

const VerbInfo kVerb = {"read", "read -o FILE.dat [--port N | --device PATH] [--pacing P]",
                        "read the radio's memory into a data file", &RunRead, &PrintReadDetails};
VerbRegistrar reg(kVerb);

// The model name the radio holds at 0x0000: up to six characters, ended by a
// zero byte; empty when they are not printable.
std::string ModelOfImage(const MemoryImage& image) {
    std::string model;
    for (std::size_t i = 0; i < 6 && image[i] != 0; ++i) {
        if (!std::isprint(image[i]))
            return std::string();
        model += static_cast<char>(image[i]);
    }
    return model;
}

int RunRead(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string output;
    bool bad = false;
    bool haveOutput = TakeOption(args, "-o", output, bad);
    CliTransfer transfer;
    if (!transfer.TakePortOptions(kVerb, args))
        return kExitUsage;
    if (bad || !haveOutput || output.empty() || !args.empty())
        return UsageError(kVerb);
    if (int status = RefuseSpecialFile(output))
        return status;
    // Refuse at once what would only fail after the whole transfer.
    if (::access(files::FolderOf(output).c_str(), W_OK) != 0)
        return Fail("cannot write into the folder of " + Escaped(output), kExitFile);

    MemoryImage image{};
    if (!transfer.Run(context, TransferEngine::kRead, image.data()))
        return kExitLink;

    // The file is written only now that the whole image arrived, and through
    // a temporary file, so an existing file is replaced only by a complete one.
    std::string model = ModelOfImage(image);
    CDataFile file;
    DataFileResult result =
        file.Write(output, image, model.empty() ? context.settings.m_strModelName : model);
    if (result != DataFileResult::Ok)
        return FailDataFile(output, result, context.settings);
    return 0;
}

} // namespace
