/*
 * Wraps a Linux tty as a raw serial line that only this process holds, with writes that finish or
 * fail whole and reads bounded by one deadline. Reads are also checked against the driver's error
 * counters. Open comes first, directly or through OpenDevice, OpenPort or OpenRadioPort; Configure
 * and SetReadTimeout then set how Read behaves. TakeErrorBaseline records the counter sum at open,
 * purge and drain, and Read fails when that sum has moved. One trace file for the whole process,
 * guarded by a mutex and an atomic flag, logs sent, received and discarded bytes.
 */
#include "core/link/SerialPort.h"

#include "core/link/ComPorts.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <linux/serial.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct BaudEntry {
    std::uint32_t baud;
    speed_t code;
};

// The speeds Configure accepts. For any other baud, BaudCode returns false and leaves code
// untouched.
const BaudEntry kBauds[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool BaudCode(std::uint32_t baud, speed_t& code) {
    for (const BaudEntry& e : kBauds) {
        if (e.baud == baud) {
            code = e.code;
            return true;
        }
    }
    return false;
}

// Uses the steady clock, so deadlines do not jump when the wall clock is set.
long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How a device is opened; a test stands in a refusal here.
SerialPort::OpenFunction g_openFunction = nullptr;

int OpenDeviceFile(const std::string& device, int flags) {
    return g_openFunction ? g_openFunction(device, flags) : ::open(device.c_str(), flags);
}

// The serial trace: one file for every port of the process.
std::mutex g_traceMutex;
std::FILE* g_traceFile = nullptr;
// Read without the lock, so that Trace returns at once when tracing is off.
std::atomic<bool> g_tracing{false};

double TraceStampMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool SerialPort::StartTrace(const std::string& path) {
    StopTrace();
    if (path.empty())
        return true;
    // The "e" mode opens the file close-on-exec. Any earlier trace is already closed here, even if
    // this open fails.
    std::FILE* f = std::fopen(path.c_str(), "we");
    if (!f)
        return false;
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_traceFile = f;
    std::fprintf(f, "# TEV serial trace: monotonic ms, > sent, < received, x discarded, # note\n");
    std::fflush(f);
    // Set last, once the file and its header line are in place.
    g_tracing = true;
    return true;
}

bool SerialPort::StartConfiguredTrace(const CSettings& settings, const std::string& option) {
    const std::string path = !option.empty() ? option : settings.m_strTracePath;
    // A non-empty option overrides the path from the settings. Having no path at all counts as
    // success, with no trace started.
    if (path.empty() || StartTrace(path))
        return true;
    messages::Show(settings.FileMessage(textid::kMsgTraceFailed, path));
    return false;
}

void SerialPort::StopTrace() {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_tracing = false;
    if (g_traceFile)
        std::fclose(g_traceFile);
    g_traceFile = nullptr;
}

bool SerialPort::Tracing() {
    return g_tracing;
}

void SerialPort::Trace(const char* direction, const unsigned char* bytes, std::size_t count,
                       const char* note) const {
    if (!g_tracing)
        return;
    std::string hex;
    hex.reserve(count * 3);
    static const char kDigits[] = "0123456789ABCDEF";
    // Each byte becomes a blank and two upper-case hex digits, so {0x06, 0x52} gives " 06 52".
    // This formatting happens before the lock is taken.
    for (std::size_t i = 0; i < count; ++i) {
        hex += ' ';
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    std::lock_guard<std::mutex> lock(g_traceMutex);
    // Checked again under the lock, because StopTrace may have closed the file after the flag was
    // read.
    if (!g_traceFile)
        return;
    std::fprintf(g_traceFile, "%.3f %s %s%s%s%s\n", TraceStampMs(), direction, m_strDevice.c_str(),
                 hex.c_str(), note ? " " : "", note ? note : "");
    // One line at a time reaches the disk, so a trace of a program that hangs
    // or crashes ends with the last exchange.
    std::fflush(g_traceFile);
}

SerialPort::Failure SerialPort::FailureOfError(int error) {
    switch (error) {
    case 0:
        return kNoFailure;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        return kNotFound;
    case EISDIR:
        return kNotCharDevice;
    case ENOTTY:
    case EINVAL:
        return kNotSerial;
    case EBUSY:
    case EWOULDBLOCK:
        return kInUse;
    case EACCES:
    case EPERM:
    case EROFS:
        return kNoPermission;
    default:
        return kOtherFailure;
    }
}

// Always returns false, so a failing step can end with return Fail(...).
bool SerialPort::Fail(int error, Failure failure) {
    m_nLastError = error;
    m_nLastFailure = failure;
    return false;
}

void SerialPort::SetOpenFunction(OpenFunction function) {
    g_openFunction = function;
}

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const std::string& device) {
    if (IsOpen())
        Close();
    m_nLastError = 0;
    m_nLastFailure = kNoFailure;
    // An empty device name fails as not found, without any open being tried.
    if (device.empty())
        return Fail(ENOENT, kNotFound);
    // O_NONBLOCK only for the open itself, so that a port waiting for carrier
    // cannot hang us; the descriptor is blocking afterwards.
    int fd = OpenDeviceFile(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Fail(error, FailureOfError(error));
    }
    // Only a terminal device is a serial line: a plain file or /dev/null
    // opens, but would swallow every request.
    struct stat st {};
    termios tio{};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        return Fail(ENOTTY, kNotCharDevice);
    }
    // tcgetattr fails on a character device that is not a terminal, and that case is reported as
    // not serial.
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return Fail(ENOTTY, kNotSerial);
    }
    // Two locks: TIOCEXCL keeps other programs out of the tty (a privileged
    // process passes it), the advisory lock catches every other opener that
    // plays by the serial-port convention, including ourselves.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        // errno is read before close, which could overwrite it. A busy flock becomes EBUSY, which
        // is classed as in use.
        const int error = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        return Fail(error, FailureOfError(error));
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_strDevice = device;
    int dtr = TIOCM_DTR;
    ::ioctl(m_fd, TIOCMBIS, &dtr); // a pseudo-terminal has no modem lines
    // Takes the first baseline, so line errors counted before the open never fail a Read.
    TakeErrorBaseline();
    Trace("open", nullptr, 0);
    return true;
}

bool SerialPort::Close() {
    // Closing a port that is not open succeeds.
    if (!IsOpen())
        return true;
    // Clear the exclusive flag: it outlives our descriptor while anyone else
    // still holds the tty, and would refuse the next open.
    ::ioctl(m_fd, TIOCNXCL);
    // Linux releases the descriptor even when close() reports an error, so it
    // is never kept: closing it again could hit a descriptor reused meanwhile.
    bool closed = ::close(m_fd) == 0 || errno == EINTR;
    if (!closed)
        m_nLastError = errno;
    // The descriptor and the device name are forgotten whether or not close succeeded.
    m_fd = -1;
    m_strDevice.clear();
    return closed;
}

bool SerialPort::Configure(std::uint32_t baud, int byteSize, int parity, int stopBits) {
    termios tio{};
    // Returns false without touching the line when the port is closed or the baud is not in
    // kBauds.
    if (!IsOpen() || ::tcgetattr(m_fd, &tio) != 0)
        return false;
    speed_t code = B0;
    if (!BaudCode(baud, code))
        return false;
    ::cfmakeraw(&tio);
    // After cfmakeraw, software flow control, parity checking and byte stripping are cleared, so
    // every byte arrives unchanged.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | ISTRIP | IGNPAR);
    tio.c_iflag |= IGNBRK;
    // Hardware flow control is off, and clearing HUPCL keeps the modem lines up after the last
    // close. CLOCAL makes the line ignore carrier.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
    tio.c_cflag |= CLOCAL | CREAD;
    switch (byteSize) {
    case 5:
        tio.c_cflag |= CS5;
        break;
    case 6:
        tio.c_cflag |= CS6;
        break;
    case 7:
        tio.c_cflag |= CS7;
        break;
    // Any size other than 5, 6 or 7 falls back to eight bits.
    default:
        tio.c_cflag |= CS8;
        break;
    }
    // Any other parity value leaves parity off, and any stop-bit value except kTwoStopBits gives
    // one stop bit.
    if (parity == kOddParity)
        tio.c_cflag |= PARENB | PARODD;
    else if (parity == kEvenParity)
        tio.c_cflag |= PARENB;
    if (stopBits == kTwoStopBits)
        tio.c_cflag |= CSTOPB;
    // read() answers at once with what is queued; the waiting is done in poll().
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;
    ::cfsetispeed(&tio, code);
    ::cfsetospeed(&tio, code);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return false;
    // DTR and RTS are raised after the new settings take effect. The result of this ioctl is
    // ignored.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(m_fd, TIOCMBIS, &lines);
    return true;
}

// Zero means no limit: Read then waits in poll until all the bytes have come or the line ends.
void SerialPort::SetReadTimeout(std::uint32_t milliseconds) {
    m_nReadTimeoutMs = milliseconds;
}

bool SerialPort::InputWaiting() const {
    int queued = 0;
    return IsOpen() && ::ioctl(m_fd, FIONREAD, &queued) == 0 && queued > 0;
}

// The baseline is retaken first, so errors on bytes about to be thrown away do not fail the next
// Read. When tracing is on, the queued bytes are read out so the trace shows them, and tcflush
// then drops whatever remains.
void SerialPort::PurgeInput() {
    if (!IsOpen())
        return;
    TakeErrorBaseline();
    if (Tracing()) {
        // What the purge throws away is worth seeing in a trace.
        int queued = 0;
        if (::ioctl(m_fd, FIONREAD, &queued) == 0 && queued > 0) {
            std::vector<unsigned char> bytes(static_cast<std::size_t>(queued));
            ssize_t n = ::read(m_fd, bytes.data(), bytes.size());
            if (n > 0)
                Trace("x", bytes.data(), static_cast<std::size_t>(n), "(purged)");
        }
    }
    ::tcflush(m_fd, TCIFLUSH);
}

bool SerialPort::DiscardUntilQuiet(int quietMs, int maxMs) {
    if (!IsOpen())
        return true;
    const long long end = NowMs() + maxMs;
    std::vector<unsigned char> discarded;
    bool quiet = false;
    for (;;) {
        const long long left = end - NowMs();
        if (left <= 0)
            break;
        pollfd pfd{m_fd, POLLIN, 0};
        int ready = ::poll(&pfd, 1, static_cast<int>(left < quietMs ? left : quietMs));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            // Quiet counts only when a full quietMs has passed. With quietMs 50 and 20 ms left,
            // poll waits 20 ms, sees nothing, and the result is false.
            quiet = left >= quietMs;
            break;
        }
        if (ready < 0 || !(pfd.revents & POLLIN))
            break; // hang-up: nothing more will come
        unsigned char chunk[256];
        ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n > 0)
            discarded.insert(discarded.end(), chunk, chunk + n);
        else if (!(n < 0 && errno == EINTR))
            break;
    }
    if (!discarded.empty())
        Trace("x", discarded.data(), discarded.size(), "(late, discarded)");
    // Errors on the discarded bytes are absorbed into the baseline, as in PurgeInput.
    TakeErrorBaseline();
    return quiet;
}

void SerialPort::TakeErrorBaseline() {
    serial_icounter_struct counters{};
    // Sums the frame, parity, overrun, break and buffer-overrun counts. When the ioctl fails,
    // line-error checks stay off until a later baseline succeeds.
    m_bHaveCounters = ::ioctl(m_fd, TIOCGICOUNT, &counters) == 0;
    if (m_bHaveCounters)
        m_nErrorCount = static_cast<std::uint64_t>(counters.frame) + counters.parity +
                        counters.overrun + counters.brk + counters.buf_overrun;
}

bool SerialPort::LineErrorSinceBaseline() {
    if (!m_bHaveCounters)
        return false;
    std::uint64_t before = m_nErrorCount;
    TakeErrorBaseline();
    // Comparing also retakes the baseline, so each error is reported by one call only.
    return m_bHaveCounters && m_nErrorCount != before;
}

std::size_t SerialPort::Write(const void* data, std::size_t count) {
    if (!IsOpen() || !data)
        return 0;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    // Loops over partial writes and EINTR. Any other error stores errno and returns 0, even if
    // part of the data already went out.
    while (done < count) {
        ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_nLastError = errno;
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
    Trace(">", p, done);
    return done;
}

std::size_t SerialPort::Read(void* buffer, std::size_t count) {
    if (!IsOpen() || !buffer)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
    // One deadline covers the whole read, not each chunk. With a 100 ms time-out and 5 of 8 bytes
    // in after 40 ms, 60 ms are left to wait for the rest; if nothing more comes, 5 is returned
    // and traced as short.
    const long long deadline = NowMs() + m_nReadTimeoutMs;
    while (got < count) {
        int wait = -1;
        if (m_nReadTimeoutMs != 0) {
            long long left = deadline - NowMs();
            if (left <= 0)
                break;
            wait = static_cast<int>(left);
        }
        pollfd pfd{m_fd, POLLIN, 0};
        int ready = ::poll(&pfd, 1, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0)
            break; // time-out
        // A line error discards the whole answer: 0 is returned even if bytes were read.
        if (LineErrorSinceBaseline())
            return 0;
        if (pfd.revents & POLLIN) {
            ssize_t n = ::read(m_fd, out + got, count - got);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
        }
        // Hang-up or an error on the descriptor: the line is gone, so the
        // answer is as far as it came.
        break;
    }
    // Checked once more, for errors that arrived with the last bytes.
    if (LineErrorSinceBaseline()) {
        Trace("<", out, got, "(line error)");
        return 0;
    }
    Trace("<", out, got, got == 0 ? "(no answer)" : got < count ? "(short)" : nullptr);
    return got;
}

void SerialPort::Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool SerialPort::OpenDevice(const std::string& device, std::uint32_t baud, int byteSize, int parity,
                            int stopBits, std::uint32_t timeoutMs) {
    // Only the open decides the result. The port is then configured and left to settle for
    // kSettleMs before use.
    if (!Open(device))
        return false;
    Configure(baud, byteSize, parity, stopBits);
    SetReadTimeout(timeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    return true;
}

int SerialPort::OpenPort(const CSettings& settings, int port, std::uint32_t baud, int byteSize,
                         int parity, int stopBits, std::uint32_t timeoutMs) {
    std::string device = ComPorts::DevicePath(settings, port);
    // Returns the port number when it opened, and 0 when it did not.
    return OpenDevice(device, baud, byteSize, parity, stopBits, timeoutMs) ? port : 0;
}

int SerialPort::OpenRadioPort(const CSettings& settings) {
    auto tryPort = [this, &settings](int port) {
        return OpenPort(settings, port, kRadioBaud, kRadioByteSize, kNoParity, kOneStopBit,
                        kRadioReadTimeoutMs);
    };
    // Each device that did not open is named with its cause, once.
    std::string notes;
    std::vector<std::string> told;
    int opened = 0;
    // The first pass, one below kFirstComPort, tries the port from the settings. After that, each
    // port from kFirstComPort to kLastComPort is tried, stopping at the first that opens.
    for (int i = kFirstComPort - 1; opened == 0 && i <= kLastComPort; ++i) {
        const int port = (i < kFirstComPort) ? settings.m_nComPort : i;
        opened = tryPort(port);
        const std::string device = ComPorts::DevicePath(settings, port);
        // Adds no note for an empty path or for a device path already noted, such as the settings
        // port met again in the numbered range.
        if (opened != 0 || device.empty() ||
            std::find(told.begin(), told.end(), device) != told.end())
            continue;
        told.push_back(device);
        notes += (notes.empty() ? "" : "\n") +
                 ComPorts::FailureNote(settings, port, device, m_nLastFailure, m_nLastError);
    }
    // When no port opened, every note goes into one message and 0 is returned.
    if (opened == 0)
        messages::Show(ComPorts::NoPortMessage(settings, notes));
    return opened;
}
