/*
 * Registers the tones verb, which takes no arguments and prints every tone that set accepts, as
 * four wrapped groups. The groups are OFF, the CTCSS frequencies from tones::kCtcssTenths, and
 * each code of tones::kDcsCodes printed once as normal and once as inverted.
 */
#include "Verb.h"

#include "core/codec/ToneTables.h"

#include <cstdio>
#include <string>

namespace {

int RunTones(CliContext& context);
void PrintTonesDetails(const CSettings& settings);

const VerbInfo kVerb = {"tones", "tones", "the tones a channel takes (rxtone=, txtone= of set)",
                        &RunTones, &PrintTonesDetails};
VerbRegistrar reg(kVerb);

void PrintTonesDetails(const CSettings& /*settings*/) {
    std::printf("\nEvery tone the radio has, as set takes it, in the radio's order: OFF, the 50\n"
                "CTCSS frequencies in Hz, then the 104 DCS codes normal (D023N) and inverted\n"
                "(D023I). One group a line, the values separated by blanks; the same in\n"
                "every language. No options.\n");
}

// Tenths of a hertz become text with one decimal, for example 670 → "67.0" and 2541 → "254.1".
std::string Ctcss(int tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The code is padded to three digits, for example 23 with 'N' → "D023N". For codes from 0 to 999
// the text fits in the 8 bytes with its terminator.
std::string Dcs(int code, char polarity) {
    char text[8];
    std::snprintf(text, sizeof text, "D%03d%c", code % 1000, polarity);
    return text;
}

// A heading, then the values wrapped within 80 columns.
void PrintGroup(const char* heading, const std::string& values) {
    std::printf("%s\n", heading);
    PrintWrapped(values, 2);
}

int RunTones(CliContext& context) {
    // Any argument at all is a usage error.
    if (!context.args.empty())
        return UsageError(kVerb);
    std::string ctcss;
    for (int i = 0; i < tones::kCtcssCount; ++i)
        ctcss += (i ? " " : "") + Ctcss(tones::kCtcssTenths[i]);
    std::string normal;
    std::string inverted;
    for (int i = 0; i < tones::kDcsCount; ++i) {
        normal += (i ? " " : "") + Dcs(tones::kDcsCodes[i], 'N');
        inverted += (i ? " " : "") + Dcs(tones::kDcsCodes[i], 'I');
    }
    PrintGroup("none:", "OFF");
    PrintGroup("CTCSS (Hz):", ctcss);
    PrintGroup("DCS normal:", normal);
    PrintGroup("DCS inverted:", inverted);
    // A failed flush of standard output ends with kExitFile.
    return std::fflush(stdout) == 0 ? kExitOk : Fail("standard output: write failed", kExitFile);
}

} // namespace
