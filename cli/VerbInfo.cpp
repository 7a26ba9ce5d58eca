/*
 * Implements info: opens a data file and prints its model, band, frequency range, VHF and UHF
 * limits and programmed channel count, one fixed-format line each.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunInfo(CliContext& context);
void PrintInfoDetails(const CSettings& settings);

const VerbInfo kVerb = {"info", "info FILE.dat",
                        "model, band, range, band limits and channel count of a data file",
                        &RunInfo, &PrintInfoDetails};
VerbRegistrar reg(kVerb);

void PrintInfoDetails(const CSettings& /*settings*/) {
    std::printf("\nOne line each, the same in every language:\n"
                "  model: NAME\n"
                "  band: 0 (VHF), 1 (UHF) or 2 (VHF + UHF)\n"
                "  range: N NAME (the frequency range of Settings.ini)\n"
                "  VHF: LOW-HIGH MHz\n"
                "  UHF: LOW-HIGH MHz\n"
                "  channels: the number of programmed channels (0 to 99)\n");
}

int RunInfo(CliContext& context) {
    if (context.args.size() != 1)
        return UsageError(kVerb);
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, context.args[0], settings))
        return status;

    // Applied first, as import does, so the limits read next follow the file as the grid shows
    // them.
    radio.RadioData().ApplyBandLimits();
    const BandLimits limits = radio.RadioData().ShownBandLimits();
    // The model name is the image's own bytes: a crafted file could hold
    // terminal control sequences there.
    std::printf("model: %s\n", Escaped(limits.modelName).c_str());
    std::printf("band: %u\n", static_cast<unsigned>(limits.band));
    // The range index and name come from the settings, not from the file; the name is escaped like
    // the model.
    std::printf("range: %d %s\n", settings.m_nFreqRange,
                Escaped(settings.ActiveRange().name).c_str());
    std::printf("VHF: %u-%u MHz\n", static_cast<unsigned>(limits.vhfLow),
                static_cast<unsigned>(limits.vhfHigh));
    std::printf("UHF: %u-%u MHz\n", static_cast<unsigned>(limits.uhfLow),
                static_cast<unsigned>(limits.uhfHigh));
    // Counts only the programmed channels, 0 to 99 per the help.
    std::printf("channels: %d\n", radio.RadioData().ProgrammedChannelCount());
    return 0;
}

} // namespace
