#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CSettings;

// One open serial port (POSIX termios). The port is opened exclusively: while
// one object holds it, no other object or program can open it. Reads wait in
// poll() for the requested byte count or the read time-out; nothing spins.
class SerialPort {
public:
    enum Parity { kNoParity = 0, kOddParity = 1, kEvenParity = 2 };
    enum StopBits { kOneStopBit = 0, kTwoStopBits = 2 };

    // Line settings the radio uses.
    static constexpr std::uint32_t kRadioBaud = 38400;
    static constexpr int kRadioByteSize = 8;
    static constexpr std::uint32_t kRadioReadTimeoutMs = 80;
    static constexpr int kSettleMs = 50; // pause after opening a port
    static constexpr int kFirstComPort = 1;
    static constexpr int kLastComPort = 16;

    // Why an open failed, in the terms the user is told.
    enum Failure {
        kNoFailure,
        kNotFound,      // no such file
        kNotCharDevice, // a folder or a plain file
        kNotSerial,     // a device, but no serial line (/dev/null)
        kInUse,         // held by another program or another port object
        kNoPermission,  // the device's permissions refuse us
        kOtherFailure,
    };

    SerialPort() = default;
    virtual ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing serial device for reading and writing, exclusively,
    // and raises DTR. On failure the port stays closed, LastError() holds the
    // errno value (ENOENT, EACCES, EBUSY, ENOTTY, ...) and LastFailure() the
    // cause.
    bool Open(const std::string& device);
    // True at once when closed; false when the system reported an error on
    // closing (the port counts as closed all the same).
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Raw line: baud, byte size 5..8, parity, stop bits; receiver on, modem
    // lines ignored, no flow control, DTR and RTS on.
    bool Configure(std::uint32_t baud, int byteSize, int parity, int stopBits);
    // How long Read waits for its bytes; 0 waits without limit.
    void SetReadTimeout(std::uint32_t milliseconds);
    std::uint32_t ReadTimeout() const { return m_nReadTimeoutMs; }
    // Forgets pending line errors and discards what has been received.
    virtual void PurgeInput();
    // Whether bytes are waiting to be read now (without waiting for any).
    virtual bool InputWaiting() const;
    // Reads and discards until nothing arrived for quietMs, at most maxMs in
    // all; answers false when the line never went quiet. A late answer that
    // comes after an exchange gave up ends here, not in the next exchange.
    virtual bool DiscardUntilQuiet(int quietMs, int maxMs);

    // Writes the whole buffer; answers the count written, 0 on failure.
    virtual std::size_t Write(const void* data, std::size_t count);
    // Waits until count bytes arrived or the time-out ended and answers the
    // count placed in buffer (fewer after the time-out or when the line
    // closed); 0 after a line error (framing, parity, overrun, break).
    virtual std::size_t Read(void* buffer, std::size_t count);
    // The protocol's fixed pauses. The line operations and this are virtual
    // only so that a scripted port (the fuzzing harness) can stand in for a
    // real line.
    virtual void Pause(int milliseconds);

    // Opens COM port n (resolved to a device by ComPorts through the
    // settings' [Ports]), sets the line and the read time-out and waits 50 ms.
    // Answers n, or 0 when it did not open.
    int OpenPort(const CSettings& settings, int port, std::uint32_t baud, int byteSize, int parity,
                 int stopBits, std::uint32_t timeoutMs);
    // The same on a device named by its path; answers true when it opened.
    bool OpenDevice(const std::string& device, std::uint32_t baud, int byteSize, int parity,
                    int stopBits, std::uint32_t timeoutMs);
    // Finds the radio's port: the settings' m_nComPort first, then COM1 to
    // COM16, at the radio's line settings. Answers the port that opened, or 0
    // after showing message 1143 (with a note when a device was refused for
    // its permissions).
    int OpenRadioPort(const CSettings& settings);

    int LastError() const { return m_nLastError; }
    Failure LastFailure() const { return m_nLastFailure; }
    static Failure FailureOfError(int error);

    // The call that opens a device file, open(2) with the same flags and
    // errno; nullptr restores open(2). Only for tests: a cause such as a
    // refusal by the device's permissions cannot be met as root.
    using OpenFunction = int (*)(const std::string& device, int flags);
    static void SetOpenFunction(OpenFunction function);

    // Serial trace: every port writes one line per request sent, answer read
    // and bytes discarded to path, with a monotonic time stamp in
    // milliseconds, the direction and the bytes in hex. An empty path ends the
    // trace. False when the file cannot be created.
    static bool StartTrace(const std::string& path);
    // Starts the trace the user asked for: option (--trace FILE) when given,
    // else key Trace of section Debug in Settings.ini; nothing when neither.
    // False after message 2051 named a file that cannot be created.
    static bool StartConfiguredTrace(const CSettings& settings, const std::string& option);
    static void StopTrace();
    static bool Tracing();
    const std::string& DevicePath() const { return m_strDevice; }

protected:
    // One line of its own in the trace: "<ms> # <device> <note>".
    void TraceNote(const char* note) const { Trace("#", nullptr, 0, note); }

private:
    bool Fail(int error, Failure failure);
    void Trace(const char* direction, const unsigned char* bytes, std::size_t count,
               const char* note = nullptr) const;
    bool LineErrorSinceBaseline();
    void TakeErrorBaseline();

    int m_fd = -1;
    std::uint32_t m_nReadTimeoutMs = 0;
    int m_nLastError = 0;
    Failure m_nLastFailure = kNoFailure;
    std::string m_strDevice;
    // Error counters of the UART at the last purge; a UART driver keeps them
    // (TIOCGICOUNT), a pseudo-terminal has none and never reports an error.
    bool m_bHaveCounters = false;
    std::uint64_t m_nErrorCount = 0;
};
