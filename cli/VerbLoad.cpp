/*
 * Implements load: builds a data file from the YAML text that dump prints. The starting image is
 * either a base data file or a new document. LoadConfig lays the text's keys over it into a
 * separate image, so a text with any error leaves the output unwritten. The result is unpacked
 * into the document and saved.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/exchange/ConfigText.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunLoad(CliContext& context);
void PrintLoadDetails(const CSettings& settings);

const VerbInfo kVerb = {"load", "load RADIO.yaml -o FILE.dat [--base OLD.dat]",
                        "make a data file from YAML text (dump)", &RunLoad, &PrintLoadDetails};
VerbRegistrar reg(kVerb);

// A configuration is a few hundred kilobytes at most.
constexpr std::size_t kMaxTextBytes = 16u * 1024u * 1024u;

int RunLoad(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string output;
    std::string basePath;
    bool bad = false;
    const bool haveOutput = TakeOption(args, "-o", output, bad);
    const bool haveBase = TakeOption(args, "--base", basePath, bad);
    // -o is required and exactly the input text must remain; --base, when given, needs a path.
    if (bad || !haveOutput || output.empty() || args.size() != 1 || (haveBase && basePath.empty()))
        return UsageError(kVerb);
    const std::string& input = args[0];
    // Both paths are refused before any reading starts.
    if (int status = RefuseSpecialFile(input))
        return status;
    if (int status = RefuseSpecialFile(output))
        return status;
    std::string text;
    if (!files::ReadWholeFile(input, text, kMaxTextBytes))
        return Fail(Escaped(input) + ": cannot be read (missing, unreadable or larger than 16 MB)",
                    kExitFile);

    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (haveBase) {
        if (int status = OpenDataFile(radio, basePath, settings))
            return status;
    } else {
        // The new document is packed so Image() holds its bytes, the values every key the text
        // leaves out keeps.
        radio.NewDocument();
        radio.PackImage();
    }
    MemoryImage image{};
    std::vector<config::ConfigError> errors;
    // The result goes into a separate image; on failure each error is printed as file:line:column
    // and the output is not touched.
    if (!config::LoadConfig(text, radio.Image(), image, errors, settings)) {
        for (const config::ConfigError& error : errors)
            Fail(Escaped(config::FormatError(error, input)));
        return Fail(Escaped(output) + " not written");
    }
    // The loaded bytes replace the document's image and are unpacked into its data before saving,
    // the reverse of the PackImage step above.
    radio.Image() = image;
    radio.UnpackImage();
    const DataFileResult result = radio.Save(output);
    if (result != DataFileResult::Ok)
        return FailDataFile(output, result, settings);
    return kExitOk;
}

void PrintLoadDetails(const CSettings&) {
    std::printf("\nBuilds the image from the text of tevcli dump and writes it to FILE.dat.\n"
                "Keys left out keep the values of OLD.dat (--base), or of a new document.\n"
                "Values follow the rules of the grid and the dialogs; see tevcli set --help\n"
                "for the keys and what they take. A wrong value is named as\n"
                "RADIO.yaml:LINE:COLUMN with its key and what is allowed; then nothing is\n"
                "written and the status is 1.\n");
}

} // namespace
