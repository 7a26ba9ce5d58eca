#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/platform/DataPaths.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

std::vector<VerbInfo>& Table() {
    static std::vector<VerbInfo> table;
    return table;
}

void PrintExitStatuses() {
    std::printf("\nExit status:\n"
                "  0  success\n"
                "  1  a value or a file's content was refused (diff: the files differ)\n"
                "  2  wrong arguments or options\n"
                "  3  a file could not be read or written, or is not a regular file\n"
                "  4  the radio or its serial link failed\n"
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
    std::printf("usage: tevcli [--settings FILE] VERB [ARGUMENTS]\n"
                "       tevcli --help | --version\n\n");
    std::printf("Verbs:\n");
    std::vector<VerbInfo> verbs = Table();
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
                "  --help           show this text (tevcli VERB --help: that verb's)\n"
                "  --version        show the version\n");
    PrintExitStatuses();
}

} // namespace

void VerbTable::Add(const VerbInfo& verb) {
    Table().push_back(verb);
}

const std::vector<VerbInfo>& VerbTable::All() {
    return Table();
}

const VerbInfo* VerbTable::Find(const std::string& name) {
    for (const VerbInfo& v : Table())
        if (name == v.name)
            return &v;
    return nullptr;
}

int Fail(const std::string& text, int status) {
    std::fprintf(stderr, "tevcli: %s\n", text.c_str());
    return status;
}

int UsageError(const VerbInfo& verb) {
    return Fail(std::string("usage: tevcli ") + verb.usage, kExitUsage);
}

int FailDataFile(const std::string& path, DataFileResult result, const CSettings& settings) {
    return Fail(Escaped(path) + ": " + CDataFile::MessageText(result, settings), kExitFile);
}

int RefuseSpecialFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return kExitOk;
    const char* kind = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "not a regular file";
    return Fail(Escaped(path) + ": " + kind + ", not a data or CSV file", kExitFile);
}

std::string Escaped(const std::string& text) {
    std::string out;
    auto hex = [&out](unsigned char c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
    };
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            hex(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence passes, except the C1 controls.
        std::size_t need = (c & 0xE0) == 0xC0   ? 1
                           : (c & 0xF0) == 0xE0 ? 2
                           : (c & 0xF8) == 0xF0 ? 3
                                                : 0;
        bool ok = need > 0 && c >= 0xC2 && c <= 0xF4;
        for (std::size_t k = 1; ok && k <= need; ++k)
            ok = i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (ok && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            ok = false;
        if (!ok) {
            hex(c);
            ++i;
            continue;
        }
        out.append(text, i, need + 1);
        i += need + 1;
    }
    return out;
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

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    auto end = std::remove(args.begin(), args.end(), name);
    bool found = end != args.end();
    args.erase(end, args.end());
    return found;
}

int OpenDataFile(CRadioImage& radio, const std::string& path, const CSettings& settings) {
    if (int status = RefuseSpecialFile(path))
        return status;
    DataFileResult result = radio.Open(path);
    return result == DataFileResult::Ok ? kExitOk : FailDataFile(path, result, settings);
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string settingsFile;
    bool bad = false;
    bool haveSettings = TakeOption(args, "--settings", settingsFile, bad);
    if (bad)
        return Fail("--settings needs a file name", kExitUsage);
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
    // Numbers on the command line and in the output are the same on every
    // machine: a dot for decimals, whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    settings.m_chDecimalPoint = '.';
    CSettings::SetInstance(&settings);

    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        PrintVerbHelp(*verb, settings);
        CSettings::SetInstance(nullptr);
        return kExitOk;
    }

    CliContext context{std::vector<std::string>(args.begin() + 1, args.end()), settings};
    int status = verb->run(context);
    CSettings::SetInstance(nullptr);
    return status;
}
