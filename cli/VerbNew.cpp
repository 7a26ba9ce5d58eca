/*
 * Implements new: writes the data file of a fresh document. The model and frequency range may be
 * changed in the settings first, since CRadioImage is built from those settings afterwards. The
 * help text lists the allowed models and ranges from the same settings that RunNew checks against.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int RunNew(CliContext& context);
void PrintNewDetails(const CSettings& settings);

const VerbInfo kVerb = {"new", "new -o FILE.dat [--model NAME] [--range N]",
                        "write the data file of a new, unedited document", &RunNew,
                        &PrintNewDetails};
VerbRegistrar reg(kVerb);

// The ranges a user can pick: the table's first three at most (the range index
// doubles as the band byte, 0 to 2).
int SelectableRanges(const CSettings& settings) {
    // E.g. a table of five ranges gives 3, a table of two gives 2, an empty table 0.
    int count = static_cast<int>(settings.m_pRanges.size());
    return count < 3 ? count : 3;
}

// E.g. "0 (NAME0), 1 (NAME1)" with the names as the table holds them.
std::string RangeChoices(const CSettings& settings) {
    std::string text;
    for (int i = 0; i < SelectableRanges(settings); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(i) + " (" + settings.m_pRanges[i].name + ")";
    }
    return text;
}

// Items joined by ", "; an empty list gives "".
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

void PrintNewDetails(const CSettings& settings) {
    std::vector<std::string> models = settings.ModelNames();
    std::printf("\nOptions:\n"
                "  -o FILE.dat    the file to write\n");
    // Wrapped with a 17-character indent. The first 17 characters of the first line give way to "
    // --model NAME   ", which is also 17 long, so the label lines up with the wrapped text.
    std::vector<std::string> model =
        WrapText("the radio model: " +
                     (models.empty() ? std::string("any name") : "one of " + Join(models)) +
                     " (default " + Escaped(settings.m_strModelName) + ")",
                 17);
    model[0].replace(0, 17, "  --model NAME   ");
    for (const std::string& line : model)
        std::printf("%s\n", line.c_str());
    std::printf("  --range N      the frequency range; N is one of\n");
    // An empty table prints the default ranges that EnsureRanges would supply.
    if (SelectableRanges(settings) == 0)
        std::printf("                 0 (VHF), 1 (UHF), 2 (VHF + UHF): the default table\n");
    for (int i = 0; i < SelectableRanges(settings); ++i)
        PrintWrapped(std::to_string(i) + " (" + settings.m_pRanges[i].name + ")", 17);
    std::printf("                 (default %d, FreqRange= in Settings.ini)\n",
                settings.m_nFreqRange);
}

int RunNew(CliContext& context) {
    CSettings& settings = context.settings;
    std::vector<std::string> args = context.args;
    std::string output;
    std::string model;
    std::string range;
    bool bad = false;
    bool haveOutput = TakeOption(args, "-o", output, bad);
    bool haveModel = TakeOption(args, "--model", model, bad);
    bool haveRange = TakeOption(args, "--range", range, bad);
    if (bad || !haveOutput || output.empty() || !args.empty())
        return UsageError(kVerb);
    if (int status = RefuseSpecialFile(output))
        return status;

    if (haveModel) {
        std::vector<std::string> models = settings.ModelNames();
        // With no model list, known starts true and any non-empty name is accepted; otherwise the
        // name must match one exactly.
        bool known = models.empty();
        for (const std::string& m : models)
            known = known || m == model;
        if (model.empty() || !known)
            return Fail("model '" + Escaped(model) + "' is not allowed; allowed: " +
                            (models.empty() ? std::string("any non-empty name") : Join(models)),
                        kExitUsage);
        // The settings are changed before the document is built from them below.
        settings.m_strModelName = model;
    }
    if (haveRange) {
        CRadioData::EnsureRanges(settings); // no range table: the default ranges
        char* end = nullptr;
        long n = std::strtol(range.c_str(), &end, 10);
        // Checked after EnsureRanges, so only a table that stays empty gives this error, naming
        // the ini file.
        if (SelectableRanges(settings) == 0)
            return Fail("no frequency ranges in " + settings.m_strIniPath);
        // Digits only and below the selectable count: with three ranges "2" passes, while "3",
        // "-1", "1x" and "" fail.
        if (range.empty() || *end != '\0' || n < 0 || n >= SelectableRanges(settings))
            return Fail("range '" + Escaped(range) +
                            "' is not allowed; allowed: " + RangeChoices(settings),
                        kExitUsage);
        settings.m_nFreqRange = static_cast<int>(n);
    }

    CRadioImage radio(settings);
    // Saved straight from a new document with nothing edited.
    radio.NewDocument();
    DataFileResult result = radio.Save(output);
    if (result != DataFileResult::Ok)
        return FailDataFile(output, result, settings);
    return 0;
}

} // namespace
