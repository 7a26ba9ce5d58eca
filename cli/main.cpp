#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/link/SerialPort.h"
#include "core/platform/DataPaths.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

void PrintExitStatuses() {
    std::printf("\nExit status:\n"
                "  0  success\n"
                "  1  a value or a file's content was refused (diff: the files differ)\n"
                "  2  wrong arguments or options\n"
                "  3  a file could not be read or written, or is not a regular file\n"
                "  4  the radio or its serial link failed, or the transfer was interrupted\n"
                "Numbers use a dot for decimals whatever the locale.\n");
}

void PrintVerbHelp(const VerbInfo& verb, const CSettings& settings) {
    std::printf("usage: tevcli [--settings FILE] %s\n\n%s\n", verb.usage, verb.summary);
    if (verb.details)
        verb.details(settings);
    PrintExitStatuses();
}

void PrintHelp() {
    std::printf("tevcli %s - TEV radio programming from the command line\n\n", TEV_VERSION);
    std::printf("usage: tevcli [--settings FILE] [--trace FILE] VERB [ARGUMENTS]\n"
                "       tevcli --help | --version\n\n");
    std::printf("Verbs:\n");
    std::vector<VerbInfo> verbs = VerbTable::All();
    std::sort(verbs.begin(), verbs.end(),
              [](const VerbInfo& a, const VerbInfo& b) { return std::string(a.name) < b.name; });
    for (const VerbInfo& v : verbs) {
        if (std::string(v.usage).size() > 52)
            std::printf("  %s\n  %-52s %s\n", v.usage, "", v.summary);
        else
            std::printf("  %-52s %s\n", v.usage, v.summary);
    }
    if (verbs.empty())
        std::printf("  (none yet)\n");
    std::printf("\nOptions:\n"
                "  --settings FILE  use FILE instead of the user's Settings.ini\n"
                "  --trace FILE     write every byte sent to and received from the radio\n"
                "                   to FILE, with a time stamp (also [Debug] Trace=)\n"
                "  --help           show this text (tevcli VERB --help: that verb's)\n"
                "  --version        show the version\n");
    PrintExitStatuses();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string settingsFile;
    bool bad = false;
    bool haveSettings = TakeOption(args, "--settings", settingsFile, bad);
    if (bad)
        return Fail("--settings needs a file name", kExitUsage);
    std::string traceFile;
    TakeOption(args, "--trace", traceFile, bad);
    if (bad)
        return Fail("--trace needs a file name", kExitUsage);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::printf("tevcli %s\n", TEV_VERSION);
        return 0;
    }
    const VerbInfo* verb = VerbTable::Find(args[0]);
    if (!verb)
        return Fail("unknown verb '" + Escaped(args[0]) + "' (see tevcli --help)", kExitUsage);
    if (haveSettings && !files::FileExists(settingsFile))
        return Fail("settings file not found: " + Escaped(settingsFile), kExitFile);
    if (haveSettings && RefuseSpecialFile(settingsFile) != kExitOk)
        return kExitFile;

    // The command-line tool reads Settings.ini as the program does but never
    // writes it back: its options are one-off choices, not the user's settings.
    CSettings settings(datapaths::Resolve(files::ExecutablePath(), datapaths::CurrentEnvironment(),
                                          haveSettings ? settingsFile : std::string()));
    settings.m_bWriteBackAtExit = false;
    settings.LoadLanguage();
    settings.ReportLoadProblems();
    // Numbers on the command line and in the output are the same on every
    // machine: a dot for decimals, whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    settings.m_chDecimalPoint = '.';
    if (!SerialPort::StartConfiguredTrace(settings, traceFile)) {
        return kExitFile;
    }

    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        PrintVerbHelp(*verb, settings);
        return kExitOk;
    }

    CliContext context{std::vector<std::string>(args.begin() + 1, args.end()), settings};
    int status = verb->run(context);
    return status;
}
