#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include <cstdio>

namespace {

int RunInfo(CliContext& context);

const VerbInfo kVerb = {"info", "info FILE.dat",
                        "model, band, range, band limits and channel count of a data file",
                        &RunInfo};
VerbRegistrar reg(kVerb);

int RunInfo(CliContext& context) {
    if (context.args.size() != 1)
        return UsageError(kVerb);
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    if (int status = OpenDataFile(radio, context.args[0], settings))
        return status;

    radio.RadioData().ApplyBandLimits();
    const BandLimits limits = radio.RadioData().ShownBandLimits();
    // The model name is the image's own bytes: a crafted file could hold
    // terminal control sequences there.
    std::printf("model: %s\n", Escaped(limits.modelName).c_str());
    std::printf("band: %u\n", static_cast<unsigned>(limits.band));
    std::printf("range: %d %s\n", settings.m_nFreqRange,
                Escaped(settings.ActiveRange().name).c_str());
    std::printf("VHF: %u-%u MHz\n", static_cast<unsigned>(limits.vhfLow),
                static_cast<unsigned>(limits.vhfHigh));
    std::printf("UHF: %u-%u MHz\n", static_cast<unsigned>(limits.uhfLow),
                static_cast<unsigned>(limits.uhfHigh));
    std::printf("channels: %d\n", radio.RadioData().ProgrammedChannelCount());
    return 0;
}

} // namespace
