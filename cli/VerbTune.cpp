#include "CliTransfer.h"
#include "Verb.h"

#include "core/document/TuningBackup.h"
#include "core/link/ComPorts.h"
#include "core/link/RadioIdentity.h"
#include "core/link/RadioLink.h"
#include "core/link/ServiceCommands.h"
#include "core/platform/Files.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

int RunTune(CliContext& context);
void PrintTuneDetails(const CSettings& settings);

const VerbInfo kVerb = {
    "tune",
    "tune read | write B0 ... B15 | restore BACKUP [--force] [--password-file FILE] "
    "[--port N | --device PATH] [--pacing P]",
    "read, write or restore the radio's 16 tuning bytes (service password required)", &RunTune,
    &PrintTuneDetails};
VerbRegistrar reg(kVerb);

constexpr const char* kPasswordVariable = "TEV_SERVICE_PASSWORD";
constexpr std::size_t kMaxPasswordFile = 4096;
constexpr std::size_t kMaxPasswordLength = 256;

void PrintTuneDetails(const CSettings& /*settings*/) {
    std::printf("\nOptions:\n");
    CliTransfer::PrintLinkOptions();
    std::printf("\nThe service password (TPassword of Settings.ini) comes from the first of:\n"
                "  --password-file FILE    the first line of FILE (keep it readable by you alone)\n"
                "  %s    an environment variable\n"
                "  a prompt                typed on the terminal, not shown\n"
                "--password TEXT still works, but every user of the computer can see it.\n"
                "\n"
                "read prints the 16 values; write prints the radio's old values and the new\n"
                "ones, writes, reads back and compares (status 4 on a difference). Each read\n"
                "and write is kept as a text file in the backups folder; restore writes the\n"
                "values such a file kept (of a write: the values before it) back into the\n"
                "radio, and refuses a radio of another model unless --force is given.\n",
                kPasswordVariable);
}

// "0" to "255", decimal; false for anything else.
bool ParseByte(const std::string& text, unsigned char& value) {
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n > 255)
        return false;
    value = static_cast<unsigned char>(n);
    return true;
}

// The terminal's settings while echo is off, for a signal that ends the
// program at the prompt: the terminal must not be left silent.
termios g_echoOn{};
volatile std::sig_atomic_t g_echoOff = 0;

void RestoreEchoAndDie(int signal) {
    if (g_echoOff)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_echoOn);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Asks on standard error and reads one line from the terminal on standard
// input without showing it. False when the line could not be read.
bool PromptPassword(std::string& password) {
    if (::tcgetattr(STDIN_FILENO, &g_echoOn) != 0)
        return false;
    termios quiet = g_echoOn;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    struct sigaction restore {};
    restore.sa_handler = RestoreEchoAndDie;
    sigemptyset(&restore.sa_mask);
    struct sigaction previous[3] = {};
    const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    for (int i = 0; i < 3; ++i)
        ::sigaction(signals[i], &restore, &previous[i]);
    g_echoOff = 1;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // Asked only once echo is off: what is typed after the question is never shown.
    std::fputs("Service password: ", stderr);
    std::fflush(stderr);

    std::string line;
    bool ended = false;
    char c = 0;
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (c == '\n') {
            ended = true;
            break;
        }
        if (line.size() < kMaxPasswordLength)
            line += c;
    }

    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_echoOn);
    g_echoOff = 0;
    for (int i = 0; i < 3; ++i)
        ::sigaction(signals[i], &previous[i], nullptr);
    std::fputs("\n", stderr); // the Enter that was not echoed
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = line;
    return ended || !line.empty();
}

// The first line of a password file, its line end dropped. A file others may
// read is used, with a warning.
int ReadPasswordFile(const std::string& path, std::string& password) {
    std::string text;
    if (!files::ReadWholeFile(path, text, kMaxPasswordFile))
        return Fail(Escaped(path) + ": the password file cannot be read", kExitFile);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0044) != 0)
        std::fprintf(stderr,
                     "tevcli: warning: %s can be read by other users; chmod 600 it to keep the "
                     "service password to yourself\n",
                     Escaped(path).c_str());
    password = text.substr(0, text.find('\n'));
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return kExitOk;
}

// The service password from --password-file, TEV_SERVICE_PASSWORD,
// --password or a prompt, checked against TPassword. 0, or the exit status
// after the message.
int TakePassword(CliContext& context, std::vector<std::string>& args) {
    std::string password;
    std::string file;
    bool bad = false;
    const bool haveText = TakeOption(args, "--password", password, bad);
    const bool haveFile = TakeOption(args, "--password-file", file, bad);
    if (bad || (haveText && haveFile))
        return UsageError(kVerb);
    const char* variable = std::getenv(kPasswordVariable);
    if (haveFile) {
        if (const int status = ReadPasswordFile(file, password))
            return status;
    } else if (haveText) {
        std::fputs("tevcli: warning: --password shows the service password to every user of "
                   "this computer (process list, shell history); use TEV_SERVICE_PASSWORD, "
                   "--password-file or the prompt\n",
                   stderr);
    } else if (variable) {
        password = variable;
    } else if (::isatty(STDIN_FILENO)) {
        if (!PromptPassword(password))
            return Fail("no service password was typed");
    } else {
        return Fail(std::string("tune needs the service password: set ") + kPasswordVariable +
                    ", give --password-file FILE, or run it on a terminal to be asked");
    }
    if (password != context.settings.m_strTPassword)
        return Fail("wrong service password");
    return kExitOk;
}

// Opens the port the options name (or searches), enters programming mode and
// reads the tuning bytes. A failure has been told on standard error.
bool Connect(CliContext& context, const CliTransfer& port, RadioLink& link,
             service::TuningBytes& tuning, std::string& identity) {
    CSettings& settings = context.settings;
    port.ApplyPacing(settings);
    service::ConnectResult result;
    if (port.Port() == 0 && port.Device().empty()) {
        int opened = 0;
        result = service::Connect(settings, link, opened, tuning, &identity);
        if (opened > 0)
            settings.m_nComPort = opened;
    } else {
        // --port names the one port to use: a search could find another radio.
        const std::string device =
            port.Port() > 0 ? ComPorts::DevicePath(settings, port.Port()) : port.Device();
        result = service::ConnectDevice(settings, link, device, tuning, &identity);
    }
    if (const int message = service::MessageOf(result))
        messages::Show(settings.GetMessage(message));
    return result == service::kConnected;
}

// Keeps the record in the backups folder and names the file on standard
// error; a backup that cannot be made is a warning.
void Keep(const CSettings& settings, const TuningBackup::Record& record) {
    const std::string path = TuningBackup::Write(record);
    if (path.empty()) {
        std::string text = TuningBackup::FailureMessage(settings);
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        std::fprintf(stderr, "tevcli: warning: %s\n", text.c_str());
        return;
    }
    std::fprintf(stderr, "tevcli: backup: %s\n", Escaped(path).c_str());
}

// Prints the old and the new values, writes, reads back and keeps the
// backup of the write.
int WriteValues(CliContext& context, RadioLink& link, const std::string& radio,
                const service::TuningBytes& old, const service::TuningBytes& values) {
    const CSettings& settings = context.settings;
    std::printf("old: %s\nnew: %s\n", TuningBackup::BytesText(old).c_str(),
                TuningBackup::BytesText(values).c_str());
    std::fflush(stdout);
    service::TuningBytes readBack{};
    const service::TuneWriteResult result = service::WriteAndVerifyTuning(link, values, readBack);
    const bool answered = result == service::kTuneVerified || result == service::kTuneDiffers;
    Keep(settings, TuningBackup::WriteRecord(radio, &old, values, answered ? &readBack : nullptr,
                                             service::ResultWord(result)));
    switch (result) {
    case service::kTuneVerified:
        return kExitOk;
    case service::kTuneNotAcknowledged:
        return Fail("the radio did not acknowledge the tuning values", kExitLink);
    case service::kTuneNotReadBack:
        return Fail(settings.GetMessage(textid::kMsgTuneNotReadBack), kExitLink);
    case service::kTuneDiffers:
        break;
    }
    return Fail(service::DifferenceMessage(settings, values, readBack), kExitLink);
}

int RunTune(CliContext& context) {
    std::vector<std::string> args = context.args;
    const bool force = TakeFlag(args, "--force");
    CliTransfer port;
    if (!port.TakePortOptions(kVerb, args))
        return kExitUsage;
    std::vector<std::string> rest = args;
    // The password options are taken after the values are checked, so a
    // mistyped value is told before anyone is asked for the password.
    std::string ignored;
    bool bad = false;
    TakeOption(rest, "--password", ignored, bad);
    TakeOption(rest, "--password-file", ignored, bad);
    if (bad || rest.empty())
        return UsageError(kVerb);
    const std::string action = rest.front();
    rest.erase(rest.begin());
    const bool write = action == "write";
    const bool restore = action == "restore";
    if ((action != "read" && !write && !restore) || (action == "read" && !rest.empty()) ||
        (restore && rest.size() != 1) || (force && !restore))
        return UsageError(kVerb);

    service::TuningBytes values{};
    TuningBackup::Record kept;
    if (write) {
        if (rest.size() != values.size())
            return Fail("tune write takes 16 values (0 to 255), " + std::to_string(rest.size()) +
                        " given");
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!ParseByte(rest[i], values[i]))
                return Fail("B" + std::to_string(i) + " must be a number from 0 to 255, not '" +
                            Escaped(rest[i]) + "'");
    } else if (restore) {
        const std::string& path = rest.front();
        std::string error;
        if (!TuningBackup::Read(path, kept, error))
            return Fail(Escaped(path) + ": " + error,
                        files::FileExists(path) ? kExitRefused : kExitFile);
        if (!TuningBackup::KeptValues(kept, values))
            return Fail(Escaped(path) + ": the backup does not hold the values before its write");
    }
    // The service password guards the radio's tuning like the desktop login.
    if (const int status = TakePassword(context, args))
        return status;

    RadioLink link;
    service::TuningBytes tuning{};
    std::string identity;
    if (!Connect(context, port, link, tuning, identity))
        return kExitLink;
    const std::string radio = radioidentity::Printable(identity);
    // Every read is kept, also the one a write begins with: it holds the
    // values the write replaces.
    Keep(context.settings, TuningBackup::ReadRecord(radio, tuning));
    if (!write && !restore) {
        std::printf("%s\n", TuningBackup::BytesText(tuning).c_str());
        return kExitOk;
    }
    // Calibration belongs to one kind of radio.
    if (restore && !force && !kept.radio.empty() && kept.radio != radio)
        return Fail("the backup was kept from a " + Escaped(kept.radio) + ", but the radio is a " +
                        Escaped(radio) + "; --force restores it all the same",
                    kExitLink);
    return WriteValues(context, link, radio, tuning, values);
}

} // namespace
