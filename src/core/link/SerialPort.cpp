#include "core/link/SerialPort.h"

#include "core/link/ComPorts.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <linux/serial.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

struct BaudEntry {
    std::uint32_t baud;
    speed_t code;
};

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

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const std::string& device) {
    if (IsOpen())
        Close();
    m_nLastError = 0;
    // O_NONBLOCK only for the open itself, so that a port waiting for carrier
    // cannot hang us; the descriptor is blocking afterwards.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_nLastError = errno;
        return false;
    }
    // Two locks: TIOCEXCL keeps other programs out of the tty (a privileged
    // process passes it), the advisory lock catches every other opener that
    // plays by the serial-port convention, including ourselves.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        m_nLastError = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        return false;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_strDevice = device;
    int dtr = TIOCM_DTR;
    ::ioctl(m_fd, TIOCMBIS, &dtr); // a pseudo-terminal has no modem lines
    TakeErrorBaseline();
    return true;
}

bool SerialPort::Close() {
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
    m_fd = -1;
    m_strDevice.clear();
    return closed;
}

bool SerialPort::Configure(std::uint32_t baud, int byteSize, int parity, int stopBits) {
    termios tio{};
    if (!IsOpen() || ::tcgetattr(m_fd, &tio) != 0)
        return false;
    speed_t code = B0;
    if (!BaudCode(baud, code))
        return false;
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | ISTRIP | IGNPAR);
    tio.c_iflag |= IGNBRK;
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
    default:
        tio.c_cflag |= CS8;
        break;
    }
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
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(m_fd, TIOCMBIS, &lines);
    return true;
}

void SerialPort::SetReadTimeout(std::uint32_t milliseconds) {
    m_nReadTimeoutMs = milliseconds;
}

void SerialPort::PurgeInput() {
    if (!IsOpen())
        return;
    TakeErrorBaseline();
    ::tcflush(m_fd, TCIFLUSH);
}

void SerialPort::TakeErrorBaseline() {
    serial_icounter_struct counters{};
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
    return m_bHaveCounters && m_nErrorCount != before;
}

std::size_t SerialPort::Write(const void* data, std::size_t count) {
    if (!IsOpen() || !data)
        return 0;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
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
    return done;
}

std::size_t SerialPort::Read(void* buffer, std::size_t count) {
    if (!IsOpen() || !buffer)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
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
    if (LineErrorSinceBaseline())
        return 0;
    return got;
}

bool SerialPort::OpenDevice(const std::string& device, std::uint32_t baud, int byteSize, int parity,
                            int stopBits, std::uint32_t timeoutMs) {
    if (device.empty() || !Open(device)) {
        if (device.empty())
            m_nLastError = ENOENT;
        return false;
    }
    Configure(baud, byteSize, parity, stopBits);
    SetReadTimeout(timeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    return true;
}

int SerialPort::OpenPort(int port, std::uint32_t baud, int byteSize, int parity, int stopBits,
                         std::uint32_t timeoutMs) {
    std::string device = ComPorts::DevicePath(CSettings::Instance(), port);
    return OpenDevice(device, baud, byteSize, parity, stopBits, timeoutMs) ? port : 0;
}

int SerialPort::OpenRadioPort() {
    const CSettings& settings = CSettings::Instance();
    auto tryPort = [this](int port) {
        return OpenPort(port, kRadioBaud, kRadioByteSize, kNoParity, kOneStopBit,
                        kRadioReadTimeoutMs);
    };
    // The first refusal for permissions is worth telling: the user can fix it.
    std::string note;
    int opened = 0;
    for (int i = kFirstComPort - 1; opened == 0 && i <= kLastComPort; ++i) {
        const int port = (i < kFirstComPort) ? settings.m_nComPort : i;
        opened = tryPort(port);
        if (opened == 0 && note.empty())
            note = ComPorts::RefusalNote(settings, port, ComPorts::DevicePath(settings, port),
                                         m_nLastError);
    }
    if (opened == 0)
        messages::Show(ComPorts::NoPortMessage(settings, note));
    return opened;
}
