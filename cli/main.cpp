#include "Verb.h"

#include "core/link/SerialPort.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void PrintHelp() {
    std::printf("tevcli %s - TEV radio programming from the command line\n\n", TEV_VERSION);
    std::printf("usage: tevcli [--settings FILE] [--trace FILE] VERB [ARGUMENTS]\n"
                "       tevcli --help | --version\n\n");
    std::printf("Verbs:\n");
    std::vector<VerbInfo> verbs = VerbTable::All();
    std::sort(verbs.begin(), verbs.end(),
              [](const VerbInfo& a, const VerbInfo& b) { return std::string(a.name) < b.name; });
    for (const VerbInfo& v : verbs)
        std::printf("  %-52s %s\n", v.usage, v.summary);
    if (verbs.empty())
        std::printf("  (none yet)\n");
    std::printf("\nOptions:\n"
                "  --settings FILE  use FILE instead of the Settings.ini beside the program\n"
                "  --trace FILE     write every byte sent to and received from the radio\n"
                "                   to FILE, with a time stamp (also [Debug] Trace=)\n"
                "  --help           show this text\n"
                "  --version        show the version\n");
}

} // namespace

int Fail(const std::string& text) {
    std::fprintf(stderr, "tevcli: %s\n", text.c_str());
    return 1;
}

int UsageError(const VerbInfo& verb) {
    return Fail(std::string("usage: tevcli ") + verb.usage);
}

int FailDataFile(const std::string& path, DataFileResult result, const CSettings& settings) {
    return Fail(path + ": " + CDataFile::MessageText(result, settings));
}

bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value,
                bool& bad) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name)
            continue;
        if (i + 1 >= args.size()) {
            bad = true;
            return false;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return false;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string settingsFile;
    bool bad = false;
    bool haveSettings = TakeOption(args, "--settings", settingsFile, bad);
    if (bad)
        return Fail("--settings needs a file name");
    std::string traceFile;
    TakeOption(args, "--trace", traceFile, bad);
    if (bad)
        return Fail("--trace needs a file name");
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
        return Fail("unknown verb '" + args[0] + "' (see tevcli --help)");
    if (haveSettings && !files::FileExists(settingsFile))
        return Fail("settings file not found: " + settingsFile);

    // The command-line tool reads Settings.ini as the program does but never
    // writes it back: its options are one-off choices, not the user's settings.
    CSettings settings(files::ExecutablePath(), haveSettings ? settingsFile : std::string());
    settings.m_bWriteBackAtExit = false;
    settings.LoadLanguage();
    settings.ReportLoadProblems();
    CSettings::SetInstance(&settings);
    if (!SerialPort::StartConfiguredTrace(settings, traceFile))
        return 1;

    CliContext context{std::vector<std::string>(args.begin() + 1, args.end()), settings};
    int status = verb->run(context);
    CSettings::SetInstance(nullptr);
    return status;
}
