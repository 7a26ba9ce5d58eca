// radiosim: a radio on a pseudo-terminal, for running the programming tools
// without hardware.
#include "Simulator.h"

#include "core/document/DataFile.h"
#include "core/document/RadioDocument.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Any file of exactly this many bytes is taken as a raw image by LoadImage, and the default EEPROM
// is filled to this length before either branch in main overwrites it.
constexpr std::size_t kImageSize = CSimulator::kEepromSize;

// A self-pipe: OnSignal writes one byte to the write end, and the main loop polls the read end, so
// a signal wakes ppoll and ends the loop. Both ends are made non-blocking in main, so the
// handler's write never blocks.
int g_signalPipe[2] = {-1, -1};

// Does only async-signal-safe work: it sets the simulator's stop request and writes to the pipe.
// The write's result is dropped, because a full pipe is already readable and wakes the loop
// anyway.
void OnSignal(int) {
    CSimulator::RequestStop();
    const char c = 's';
    ssize_t ignored = ::write(g_signalPipe[1], &c, 1);
    (void)ignored;
}

// Printed by main when ParseOptions answers 1.
const char kHelp[] =
    "usage: radiosim [OPTIONS]\n"
    "Plays the radio on a pseudo-terminal; prints its device path on the first line.\n"
    "\n"
    "  --image FILE            EEPROM from a .dat data file or a raw 8192-byte image\n"
    "                          (default: a new document's image, as tev makes it)\n"
    "  --model NAME            model name of that new image (default: Settings.ini's)\n"
    "  --out FILE              write the EEPROM there on exit (.dat: data file, else raw)\n"
    "  --link PATH             also make PATH a symbolic link to the device\n"
    "  --identity TEXT         six identity characters (default: EEPROM bytes 0-5)\n"
    "  --line-time             take the time of each request and answer at 38400 baud\n"
    "  --log FILE              log each request received, one per line, and what\n"
    "                          became of a held answer\n"
    "  --events FILE           append a line for each request handled (\"R 0130\",\n"
    "                          \"w 0270\", \"PROGRAM\", \"IDENT\", \"ACK\") and one for an\n"
    "                          answer held (\"hold R 0130\"); FILE may be a FIFO whose\n"
    "                          reader is already open, so a test can wait on a line\n"
    "  --control FIFO          each line written there ends a hold of --hold-answer\n"
    "                          ADDR:event\n"
    "\n"
    "Faults (ADDR is a block address, decimal or 0x hex):\n"
    "  --silent-handshake      no answer to \"PROGRAM\"\n"
    "  --refuse-handshake      0x15 instead of 0x06 to \"PROGRAM\"\n"
    "  --short-identity        only 5 of the 8 identity bytes\n"
    "  --silent-from ADDR      no answer to block requests at or above ADDR\n"
    "  --drop ADDR[:N]         drop the first N (default 1) answers at ADDR\n"
    "  --wrong-first-byte ADDR read answer at ADDR starts with 0x57\n"
    "  --short-answer ADDR     read answer at ADDR cut to half its length\n"
    "  --refuse-write ADDR     0x15 instead of 0x06 to the write at ADDR\n"
    "  --slow ADDR[:MS]        answer at ADDR only after MS ms (default 900)\n"
    "  --close-at ADDR         close the line when ADDR is asked for\n"
    "  --line-error ADDR       send a break, then garbage (0xFF 0x00...) as the answer;\n"
    "                          a pseudo-terminal drops the break, so the PC sees a\n"
    "                          wrong answer\n"
    "  --late ADDR[:MS]        the first answer (or acknowledgement) to ADDR comes MS ms\n"
    "                          (default 140) later than due; later requests are\n"
    "                          answered at once meanwhile\n"
    "  --wrong-echo ADDR[:N]   the first N read answers at ADDR echo another address\n"
    "                          in their header (default: every answer)\n"
    "  --wrong-length ADDR[:N] the first N read answers at ADDR give another length\n"
    "                          in their header, their 16 data bytes whole\n"
    "  --ack-without-store ADDR  0x06 to the write at ADDR, its bytes not stored\n"
    "  --stray-byte ADDR       the first answer to ADDR has one more 0x06 behind it\n"
    "  --min-gap MS            ignore a request that arrives sooner than MS ms after\n"
    "                          the last answer ended, as a slow radio would\n"
    "  --store-ms MS           acknowledge a block write MS ms after it arrived\n"
    "  --hold-answer ADDR[:UNTIL]  hold the first answer (or acknowledgement) to ADDR\n"
    "                          back; it is sent when UNTIL comes, so it lands after\n"
    "                          the PC cleared its input for the request that follows:\n"
    "                          next   the header of the next request came in (default);\n"
    "                                 the held bytes go first, then that request is\n"
    "                                 handled\n"
    "                          other  the same for the next request that is not a\n"
    "                                 repeat of the held one (same command and block);\n"
    "                                 repeats are answered at once meanwhile\n"
    "                          event  a line came on --control; no request is taken\n"
    "                                 in meanwhile\n"
    "                          The log tells: \"held answer to R 0130 sent after\n"
    "                          request R 0140\" (or \"... sent on event NAME\")\n"
    "Service command faults (N counts that command's requests from 1, each attempt\n"
    "included; M requests from the N-th are hit, default 1, 0 for all that follow):\n"
    "  --silent-tuning-read N[:M]  no answer to the reads at 0x08E0\n"
    "  --silent-tune N[:M]     no answer to the tune writes ('t')\n"
    "  --refuse-tune N[:M]     0x15 instead of 0x06 to the tune writes\n"
    "  --silent-adjust N[:M]   no answer to the live adjustments ('K')\n"
    "  --refuse-adjust N[:M]   0x15 instead of 0x06 to the live adjustments\n"
    "  --silent-adjust-end N[:M]  no answer to the frames that end a live adjustment\n"
    "                          (OK and cancel; N counts those frames alone)\n"
    "  --close-at-adjust N     close the line when the N-th live adjustment arrives\n"
    "  --tune-without-store N[:M]  0x06 to the tune writes, their bytes not stored\n"
    "  --other-tuning-read N[:M]   answer the reads at 0x08E0 with every byte one higher\n"
    "  --help                  this text\n";

// Base 0 lets strtol take "0x130" as hex and "304" as decimal. A leading 0 means octal, so "010"
// is 8. The range 0 to 0xFFFF rejects "-1", so a fault cannot be switched off from the command
// line. Counts and milliseconds parsed here share that cap of 65535.
bool ParseNumber(const std::string& text, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno only on overflow and never clears it, so a stale value would reject a good
    // number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || !end || *end != '\0' || v < 0 || v > 0xFFFF)
        return false;
    value = v;
    return true;
}

// "ADDR" or "ADDR:N".
bool ParsePair(const std::string& text, long& address, int& second) {
    // Without a colon, substr(0, npos) is the whole text and the second value keeps its default.
    // For example, "0x130" leaves nDropCount at 1, while "0x130:3" sets it to 3.
    std::size_t colon = text.find(':');
    long n = second;
    if (colon != std::string::npos && !ParseNumber(text.substr(colon + 1), n))
        return false;
    second = static_cast<int>(n);
    return ParseNumber(text.substr(0, colon), address);
}

// Size decides the format: exactly kImageSize bytes are copied as they are. Anything else is
// handed to CDataFile, and a failure there fails the load.
bool LoadImage(const std::string& path, std::vector<unsigned char>& eeprom) {
    std::vector<unsigned char> bytes;
    if (!files::ReadWholeFile(path, bytes, 1024 * 1024))
        return false;
    if (bytes.size() == kImageSize) {
        eeprom = bytes;
        return true;
    }
    CDataFile file;
    MemoryImage image{};
    if (file.Read(path, image) != DataFileResult::Ok)
        return false;
    eeprom.assign(image.begin(), image.end());
    return true;
}

bool SaveImage(const std::string& path, const std::vector<unsigned char>& eeprom,
               const std::string& model) {
    // The ".dat" test is case-sensitive and needs at least one character before the suffix. Any
    // other name gets the raw bytes, written atomically and whole.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dat") == 0) {
        MemoryImage image{};
        // Copies only the first image.size() bytes, so eeprom must be at least that long.
        std::copy(eeprom.begin(), eeprom.begin() + static_cast<long>(image.size()), image.begin());
        CDataFile file;
        return file.Write(path, image, model) == DataFileResult::Ok;
    }
    return files::WriteFileAtomically(path, eeprom.data(), eeprom.size());
}

// Collects up to six leading bytes and stops at the first 0 or 0xFF. For example, "ABC\0..." gives
// "ABC", and a blank all-0xFF image gives an empty name.
std::string ModelOfEeprom(const std::vector<unsigned char>& eeprom) {
    std::string model;
    for (std::size_t i = 0; i < 6 && i < eeprom.size() && eeprom[i] != 0 && eeprom[i] != 0xFF; ++i)
        model += static_cast<char>(eeprom[i]);
    return model;
}

// Filled by ParseOptions. main copies faults into the CSimulator and uses the other fields to open
// files and links.
struct Options {
    std::string image, out, link, identity, log, events, control;
    std::string hold; // ADDR[:UNTIL]
    std::string model;
    bool lineTime = false;
    CSimulator::Faults faults;
};

// --hold-answer ADDR[:next|other|event]; answers 0, or -1 after a message.
int ParseHold(Options& o) {
    if (o.hold.empty())
        return 0;
    using Until = CSimulator::Faults;
    const std::size_t colon = o.hold.find(':');
    const std::string until = colon == std::string::npos ? "next" : o.hold.substr(colon + 1);
    const struct {
        const char* name;
        Until::HoldUntil value;
    } kinds[] = {{"next", Until::kUntilNextRequest},
                 {"other", Until::kUntilOtherRequest},
                 {"event", Until::kUntilEvent}};
    bool known = false;
    for (const auto& k : kinds) {
        if (until == k.name) {
            o.faults.holdUntil = k.value;
            known = true;
        }
    }
    if (!known || !ParseNumber(o.hold.substr(0, colon), o.faults.nHoldAt)) {
        std::fprintf(stderr, "radiosim: bad --hold-answer %s (ADDR[:next|other|event])\n",
                     o.hold.c_str());
        return -1;
    }
    // An event hold is ended only by a line on the control FIFO, so without --control the answer
    // would never be sent.
    if (o.faults.holdUntil == Until::kUntilEvent && o.control.empty()) {
        std::fprintf(stderr, "radiosim: --hold-answer %s needs --control FIFO\n", o.hold.c_str());
        return -1;
    }
    return 0;
}

// Answers 0 to go on, 1 for --help, -1 after a message.
int ParseOptions(int argc, char** argv, Options& o) {
    struct AddressOption {
        const char* name;
        long* address;
        int* second;
    };
    CSimulator::Faults& f = o.faults;
    const AddressOption addressOptions[] = {
        {"--silent-from", &f.nSilentFrom, nullptr},
        {"--drop", &f.nDropAt, &f.nDropCount},
        {"--wrong-first-byte", &f.nWrongFirstByteAt, nullptr},
        {"--short-answer", &f.nShortAnswerAt, nullptr},
        {"--refuse-write", &f.nRefuseWriteAt, nullptr},
        {"--slow", &f.nSlowAt, &f.nSlowMs},
        {"--close-at", &f.nCloseAt, nullptr},
        {"--line-error", &f.nLineErrorAt, nullptr},
        {"--late", &f.nLateAt, &f.nLateMs},
        {"--wrong-echo", &f.nWrongEchoAt, &f.nWrongEchoCount},
        {"--wrong-length", &f.nWrongLengthAt, &f.nWrongLengthCount},
        {"--ack-without-store", &f.nAckWithoutStoreAt, nullptr},
        {"--stray-byte", &f.nStrayByteAt, nullptr},
        {"--silent-tuning-read", &f.silentTuningRead.nFrom, &f.silentTuningRead.nCount},
        {"--silent-tune", &f.silentTune.nFrom, &f.silentTune.nCount},
        {"--refuse-tune", &f.refuseTune.nFrom, &f.refuseTune.nCount},
        {"--silent-adjust", &f.silentAdjust.nFrom, &f.silentAdjust.nCount},
        {"--refuse-adjust", &f.refuseAdjust.nFrom, &f.refuseAdjust.nCount},
        {"--silent-adjust-end", &f.silentAdjustEnd.nFrom, &f.silentAdjustEnd.nCount},
        {"--close-at-adjust", &f.closeAtAdjust.nFrom, nullptr},
        {"--tune-without-store", &f.tuneWithoutStore.nFrom, &f.tuneWithoutStore.nCount},
        {"--other-tuning-read", &f.otherTuningRead.nFrom, &f.otherTuningRead.nCount},
    };
    const struct {
        const char* name;
        bool* flag;
    } flagOptions[] = {
        {"--silent-handshake", &f.bSilentHandshake},
        {"--refuse-handshake", &f.bRefuseHandshake},
        {"--short-identity", &f.bShortIdentity},
        {"--line-time", &o.lineTime},
    };
    const struct {
        const char* name;
        std::string* value;
    } textOptions[] = {
        {"--image", &o.image},   {"--out", &o.out},           {"--link", &o.link},
        {"--log", &o.log},       {"--identity", &o.identity}, {"--model", &o.model},
        {"--events", &o.events}, {"--control", &o.control},   {"--hold-answer", &o.hold},
    };

    const struct {
        const char* name;
        int* ms;
    } msOptions[] = {
        {"--min-gap", &f.nMinGapMs},
        {"--store-ms", &f.nStoreMs},
    };

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return 1;
        bool known = false;
        for (const auto& fo : flagOptions) {
            if (arg == fo.name) {
                *fo.flag = true;
                known = true;
            }
        }
        if (known)
            continue;
        // Both an unknown option in last place and a value option with no value after it end up
        // here, which is why the message names both cases.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "radiosim: unknown option or missing value: %s (see --help)\n",
                         argv[i]);
            return -1;
        }
        std::string value = argv[i + 1];
        for (const auto& to : textOptions) {
            if (arg == to.name) {
                *to.value = value;
                known = true;
            }
        }
        for (const auto& mo : msOptions) {
            if (arg != mo.name)
                continue;
            long ms = 0;
            // Milliseconds are capped at 60000, below ParseNumber's own 0xFFFF limit.
            if (!ParseNumber(value, ms) || ms > 60000) {
                std::fprintf(stderr, "radiosim: %s takes milliseconds from 0 to 60000, not %s\n",
                             mo.name, value.c_str());
                return -1;
            }
            *mo.ms = static_cast<int>(ms);
            known = true;
        }
        for (const AddressOption& ao : addressOptions) {
            if (arg != ao.name)
                continue;
            // Options without a second field write it into this throwaway, so "ADDR:N" is still
            // accepted there. For --close-at-adjust, for example, the N is simply dropped.
            int unused = 0;
            if (!ParsePair(value, *ao.address, ao.second ? *ao.second : unused)) {
                std::fprintf(stderr, "radiosim: bad address for %s: %s (see --help)\n", ao.name,
                             value.c_str());
                return -1;
            }
            known = true;
        }
        if (!known) {
            std::fprintf(stderr, "radiosim: unknown option: %s (see --help)\n", argv[i]);
            return -1;
        }
        // Skips the value that was just consumed.
        ++i;
    }
    // The hold is parsed last because its event mode depends on --control, which may come after it
    // on the command line.
    return ParseHold(o);
}

// Applied to the slave end: raw mode stops echo and line translation, which would otherwise send
// the PC's bytes back or alter binary frames.
bool MakeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B38400);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    int parsed = ParseOptions(argc, argv, options);
    if (parsed > 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parsed < 0)
        return 2;

    // Starts filled with 0xFF. Both branches below replace the whole content.
    std::vector<unsigned char> eeprom(kImageSize, 0xFF);
    if (!options.image.empty()) {
        if (!LoadImage(options.image, eeprom)) {
            std::fprintf(stderr, "radiosim: %s is neither a data file nor an 8192-byte image\n",
                         options.image.c_str());
            return 2;
        }
    } else {
        // A new radio holds what the program gives a new document, built from
        // the Settings.ini and language files beside this program.
        CSettings settings(files::ExecutablePath());
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        if (!options.model.empty())
            settings.m_strModelName = options.model;
        RadioDocument radio(settings);
        radio.New();
        eeprom.assign(radio.Image().begin(), radio.Image().end());
    }
    // The model name is used only when --out writes a data file. When it is not given, it is taken
    // from the image's first bytes.
    if (options.model.empty())
        options.model = ModelOfEeprom(eeprom);

    // The standard sequence for a pseudo-terminal: open the master, then grant and unlock the
    // slave so the PC side can open it by its path.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("radiosim: pseudo-terminal");
        return 1;
    }
    const char* name = ::ptsname(master);
    std::string device = name ? name : "";
    // Hold the other end open ourselves: without it the master reports a
    // hang-up between two openings by the PC side and poll() would not wait.
    int holder = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (device.empty() || holder < 0 || !MakeRaw(holder)) {
        std::perror("radiosim: pseudo-terminal slave");
        return 1;
    }
    if (!options.link.empty()) {
        ::unlink(options.link.c_str());
        if (::symlink(device.c_str(), options.link.c_str()) != 0) {
            std::perror("radiosim: --link");
            return 1;
        }
    }

    std::FILE* log = nullptr;
    // Opened with "w", so an existing log is truncated.
    if (!options.log.empty() && !(log = std::fopen(options.log.c_str(), "w"))) {
        std::perror("radiosim: --log");
        return 1;
    }

    // The events file is opened for writing only: a FIFO's open waits for
    // its reader, which a test has opened before starting the simulator.
    // Writes do not wait: a reader that stopped reading loses lines.
    int events = -1;
    if (!options.events.empty()) {
        // O_CREAT makes a plain file when nothing exists yet. O_NONBLOCK is added only after the
        // open, so the open itself still waits for a FIFO's reader.
        events = ::open(options.events.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (events < 0 || ::fcntl(events, F_SETFL, O_WRONLY | O_APPEND | O_NONBLOCK) != 0) {
            std::perror("radiosim: --events");
            return 1;
        }
    }
    // Opened for reading and writing: the open does not wait for a writer,
    // and a writer that closes leaves no end of file behind.
    int control = -1;
    if (!options.control.empty() &&
        (control = ::open(options.control.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK)) < 0) {
        std::perror("radiosim: --control");
        return 1;
    }

    // Created after all files are open, just before the handlers are installed that write to it.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("radiosim: pipe");
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    // With SIGPIPE ignored, writing to an events FIFO whose reader has gone fails with an error
    // instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    CSimulator radio(eeprom, options.faults);
    if (!options.identity.empty())
        radio.SetIdentity(options.identity);
    radio.SetLineTime(options.lineTime);
    radio.SetLog(log);
    radio.SetOutput(master);
    radio.SetEvents(events);
    std::string controlLine;

    // The flush lets a test reading stdout through a pipe get the device path before any request
    // arrives.
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    bool running = true;
    while (running) {
        // While an answer waits for its event the radio takes nothing in.
        const short masterEvents = radio.WaitingForRelease() ? 0 : POLLIN;
        // When no control FIFO is given, control is -1, and poll ignores negative descriptors.
        pollfd fds[3] = {
            {master, masterEvents, 0}, {g_signalPipe[0], POLLIN, 0}, {control, POLLIN, 0}};
        // Answers are due to the microsecond: the line time of one byte is
        // 260 us, and a wait rounded to whole milliseconds would add to
        // every answer.
        const long long waitUs = radio.UsUntilNextAnswer();
        // The wait is split into seconds and nanoseconds. For example, 1300 us gives 0 s and
        // 1300000 ns. A negative waitUs means nothing is pending, so ppoll gets a null timeout and
        // waits indefinitely.
        timespec wait{static_cast<time_t>(waitUs / 1000000),
                      static_cast<long>(waitUs % 1000000) * 1000};
        int ready = ::ppoll(fds, 3, waitUs < 0 ? nullptr : &wait, nullptr);
        if (ready < 0) {
            // A signal interrupts ppoll with EINTR. The next turn then finds the signal pipe
            // readable and leaves the loop.
            if (errno == EINTR)
                continue;
            break;
        }
        // Runs on every wake, timeout included, so delayed answers go out before new input is
        // handled.
        radio.SendDueAnswers();
        // Any activity on the signal pipe stops the simulator, even when answers are still
        // pending.
        if (fds[1].revents)
            break;
        // Control input is split into lines on '\n'. A partial line stays in controlLine across
        // reads. Each complete line is passed to Release as the event name.
        if (fds[2].revents & POLLIN) {
            char buffer[256];
            const ssize_t n = ::read(control, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n && running; ++i) {
                if (buffer[i] != '\n') {
                    controlLine += buffer[i];
                    continue;
                }
                if (radio.Release(controlLine) == CSimulator::kCloseLine)
                    running = false;
                controlLine.clear();
            }
            // The turn ends here even if the master also had data. Unread bytes stay readable and
            // are taken in on the next turn.
            continue;
        }
        if (fds[0].revents & POLLIN) {
            unsigned char buffer[512];
            ssize_t n = ::read(master, buffer, sizeof buffer);
            // Reads return whatever the PC has sent so far. Feed keeps partial requests, so a
            // frame may arrive split across several reads.
            if (n > 0) {
                if (radio.Feed(buffer, static_cast<std::size_t>(n)) == CSimulator::kCloseLine)
                    running = false;
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
        }
        // Reached after a read that gave no bytes, or when the master reports an error or hang-up,
        // and ends the loop.
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            break;
    }

    ::close(master);
    ::close(holder);
    // The events and control descriptors are closed only if they were opened, since both stay -1
    // otherwise.
    if (events >= 0)
        ::close(events);
    if (control >= 0)
        ::close(control);
    // The symbolic link is removed so that it does not point at a device that is gone.
    if (!options.link.empty())
        ::unlink(options.link.c_str());
    if (log)
        std::fclose(log);
    // The EEPROM is saved after the line is closed, with every write the simulator stored. A
    // failure here still leaves exit code 1 after the cleanup above.
    if (!options.out.empty() && !SaveImage(options.out, radio.Eeprom(), options.model)) {
        std::fprintf(stderr, "radiosim: cannot write %s\n", options.out.c_str());
        return 1;
    }
    return 0;
}
