#include "Verb.h"

#include "core/document/DataFile.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunHexdump(CliContext& context);
void PrintHexdumpDetails(const CSettings& settings);

const VerbInfo kVerb = {"hexdump", "hexdump FILE.dat",
                        "the image bytes exactly as the data file stores them, in EEPROM map rows",
                        &RunHexdump, &PrintHexdumpDetails};
VerbRegistrar reg(kVerb);

void PrintHexdumpDetails(const CSettings& /*settings*/) {
    std::printf("\nA header row \"Addr. __0 ... __F\", then 512 rows of 16 bytes in hex, each\n"
                "after the upper three digits of its address (\"08A_\"). No options.\n");
}

int RunHexdump(CliContext& context) {
    if (context.args.size() != 1)
        return UsageError(kVerb);
    const std::string& path = context.args[0];
    // The file's bytes as stored, not unpacked and packed again: what the
    // desktop program writes back for a file nobody edited is the same.
    MemoryImage image;
    if (int status = ReadImageFile(path, image, context.settings))
        return status;

    // Header row "Addr." and __0 to __F, then one row per 16 bytes labelled
    // with the upper three digits of the address.
    std::printf("Addr.");
    for (int c = 0; c < 16; ++c)
        std::printf(" __%01X", c);
    std::printf("\n");
    for (std::size_t row = 0; row < image.size() / 16; ++row) {
        std::printf("%03X_", static_cast<unsigned>(row));
        for (std::size_t c = 0; c < 16; ++c)
            std::printf(" %02X", image[row * 16 + c]);
        std::printf("\n");
    }
    return 0;
}

} // namespace
