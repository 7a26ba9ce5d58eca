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
#include <unistd.h>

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

// A usage line wrapped at the blanks outside brackets: an option and its
// value ("[--tuning keep|file]") stay on one line.
std::vector<std::string> WrapUsage(const std::string& usage, std::size_t indent) {
    std::string joined = usage;
    int depth = 0;
    for (char& c : joined) {
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        if (c == ' ' && depth > 0)
            c = '\x01';
    }
    std::vector<std::string> lines = WrapText(joined, indent);
    for (std::string& line : lines)
        std::replace(line.begin(), line.end(), '\x01', ' ');
    return lines;
}

// A line of a verb's details within 80 columns: one too long is broken at
// blanks, its later lines indented to its text column ("  name=TEXT   up to
// ..." goes on under "up to"), or to its own indent for plain text.
void PrintWithin80(const std::string& line) {
    if (DisplayWidth(line) <= 80) {
        std::printf("%s\n", line.c_str());
        return;
    }
    const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    const std::size_t gap = line.find("  ", indent);
    std::size_t column = gap == std::string::npos ? indent : line.find_first_not_of(' ', gap);
    if (column == std::string::npos || column > 40)
        column = indent;
    std::vector<std::string> lines = WrapText(line.substr(column), column);
    lines[0].replace(0, column, line.substr(0, column));
    for (const std::string& part : lines)
        std::printf("%s\n", part.c_str());
}

// A verb's own lines of help, held back in a temporary file so that each can
// be kept within 80 columns; printed as they are when there is no such file.
void PrintDetails(const VerbInfo& verb, const CSettings& settings) {
    std::fflush(stdout);
    std::FILE* held = std::tmpfile();
    const int out = held ? ::dup(STDOUT_FILENO) : -1;
    if (out < 0 || ::dup2(::fileno(held), STDOUT_FILENO) < 0) {
        if (out >= 0)
            ::close(out);
        if (held)
            std::fclose(held);
        verb.details(settings);
        return;
    }
    verb.details(settings);
    std::fflush(stdout);
    ::dup2(out, STDOUT_FILENO);
    ::close(out);
    std::rewind(held);
    std::string line;
    for (int c = std::fgetc(held); c != EOF; c = std::fgetc(held)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        PrintWithin80(line);
        line.clear();
    }
    if (!line.empty())
        PrintWithin80(line);
    std::fclose(held);
}

void PrintVerbHelp(const VerbInfo& verb, const CSettings& settings) {
    for (const std::string& line :
         WrapUsage(std::string("usage: tevcli [--settings FILE] ") + verb.usage, 0))
        std::printf("%s\n", line.c_str());
    std::printf("\n");
    PrintWrapped(verb.summary, 0);
    if (verb.details)
        PrintDetails(verb, settings);
    PrintExitStatuses();
}

void PrintHelp() {
    std::printf("tevcli %s - TEV radio programming from the command line\n\n", TEV_VERSION);
    std::printf("usage: tevcli [GLOBAL OPTIONS] VERB [ARGUMENTS]\n"
                "       tevcli VERB --help\n"
                "       tevcli --help | --version\n\n");
    std::printf("Verbs:\n");
    std::vector<VerbInfo> verbs = VerbTable::All();
    std::sort(verbs.begin(), verbs.end(),
              [](const VerbInfo& a, const VerbInfo& b) { return std::string(a.name) < b.name; });
    for (const VerbInfo& v : verbs) {
        std::vector<std::string> usage = WrapUsage(v.usage, 2);
        for (std::size_t i = 1; i < usage.size(); ++i)
            usage[i] = "    " + usage[i];
        for (const std::string& line : usage)
            std::printf("%s\n", line.c_str());
        PrintWrapped(v.summary, 6);
    }
    if (verbs.empty())
        std::printf("  (none yet)\n");
    std::printf("\nGlobal options (before the verb):\n"
                "  --settings FILE   use FILE instead of the user's Settings.ini\n"
                "  --trace FILE      write every byte sent to and received from the radio\n"
                "                    to FILE, with a time stamp (also [Debug] Trace=)\n"
                "  --lang en|zh      the language of texts a person reads (the channel table,\n"
                "                    the report, messages); en, the default, whatever\n"
                "                    Language= says. CSV output is English in both.\n"
                "  --pacing MODE     handed on to the verb (read, write, tune: see their --help)\n"
                "  --progress        handed on to the verb, as --pacing\n"
                "  --help            show this text (tevcli VERB --help: that verb's)\n"
                "  --version         show the version\n");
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
    // The other options before the verb: the language, and the transfer
    // options the verb itself reads, handed on to it.
    std::string language = "en";
    std::vector<std::string> handedOn;
    while (!args.empty()) {
        const std::string option = args[0];
        if (option == "--lang" || option == "--pacing") {
            if (args.size() < 2)
                return Fail(option + " needs a value (see tevcli --help)", kExitUsage);
            if (option == "--lang")
                language = args[1];
            else
                handedOn.insert(handedOn.end(), args.begin(), args.begin() + 2);
            args.erase(args.begin(), args.begin() + 2);
        } else if (option == "--progress") {
            handedOn.push_back(option);
            args.erase(args.begin());
        } else {
            break;
        }
    }
    if (language != "en" && language != "zh")
        return Fail("--lang '" + Escaped(language) + "' is not allowed; allowed: en, zh",
                    kExitUsage);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp();
        return args.empty() ? kExitUsage : kExitOk;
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
    // Scripts read the output: its words are English whatever Language= the
    // desktop program uses, unless --lang asks for another.
    settings.SetLanguage(language == "zh" ? 1 : 0);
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

    std::vector<std::string> verbArgs(args.begin() + 1, args.end());
    verbArgs.insert(verbArgs.end(), handedOn.begin(), handedOn.end());
    CliContext context{verbArgs, settings};
    int status = verb->run(context);
    return status;
}
