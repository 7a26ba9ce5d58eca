/*
 * Starts the radiosim program as a child process and reads the first line it prints as its device
 * path. SimEvents and SimControl wrap the FIFOs of its --events and --control options. The FIFO
 * must exist before the simulator opens the path, and Send only succeeds while radiosim holds its
 * end open. The free functions build a Settings.ini that points COM numbers at devices, a
 * patterned image, and counts over a request log.
 */
#include "SimProcess.h"

#include "core/settings/Settings.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

SimProcess::SimProcess(const std::vector<std::string>& args) {
    int out[2];
    // When no pipe can be made, m_pid stays -1 and the device stays empty, so Stop answers -1.
    if (::pipe(out) != 0)
        return;
    std::string program = std::string(TEV_BIN_DIR) + "/radiosim";
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        // execv needs a null-ended array of char pointers; the strings stay alive because the
        // child execs or exits before leaving this scope.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The first line is the device path; give the program five seconds.
    std::string line;
    char c = 0;
    while (line.size() < 256) {
        pollfd pfd{out[0], POLLIN, 0};
        // The five seconds apply to each byte, not to the whole line; a newline, end of file or
        // timeout ends the line, and at most 256 characters are kept.
        if (::poll(&pfd, 1, 5000) <= 0 || ::read(out[0], &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    ::close(out[0]);
    m_device = line;
}

SimProcess::~SimProcess() {
    Stop();
}

int SimProcess::Stop() {
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Reset so that the destructor's later Stop does nothing and answers -1.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SimEvents::SimEvents(const std::string& path) : m_path(path) {
    // Opened without waiting for the writer; radiosim's open then finds a
    // reader at once.
    if (::mkfifo(path.c_str(), 0600) == 0)
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

SimEvents::~SimEvents() {
    if (m_fd >= 0)
        ::close(m_fd);
    ::unlink(m_path.c_str());
}

bool SimEvents::WaitFor(const std::string& line, int timeoutMs) {
    if (m_fd < 0)
        return false;
    // Lines read before (by an earlier wait) count too.
    for (const std::string& seen : m_seen)
        if (seen == line)
            return true;
    for (;;) {
        pollfd pfd{m_fd, POLLIN, 0};
        // timeoutMs applies to each poll, so the whole wait can last longer when bytes keep
        // arriving without the wanted line.
        const int ready = ::poll(&pfd, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[512];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false; // radiosim closed the FIFO
        bool found = false;
        // Bytes after the last newline stay in m_partial for the next read: "IDENT\nR 01" records
        // IDENT and keeps "R 01".
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                m_partial += buffer[i];
                continue;
            }
            // Every complete line is recorded even after a match, so a later WaitFor finds lines
            // that arrived in the same read.
            found = found || m_partial == line;
            m_seen.push_back(m_partial);
            m_partial.clear();
        }
        if (found)
            return true;
    }
}

SimControl::SimControl(const std::string& path) : m_path(path) {
    ::mkfifo(path.c_str(), 0600);
}

SimControl::~SimControl() {
    ::unlink(m_path.c_str());
}

bool SimControl::Send(const std::string& name) {
    // Without a reader the open fails at once rather than waiting.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string line = name + "\n";
    const bool sent = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return sent;
}

std::string PortsIni(int storedPort, const std::vector<std::string>& devices) {
    std::ostringstream ini;
    ini << "[Setting]\nLanguage=0\nModelName=KV240\nModelList=KV240\nComPort=" << storedPort
        << "\n[Ports]\n";
    // With devices {"/dev/pts/3"}, COM1 is /dev/pts/3, and COM2 to COM16 get
    // /nonexistent/tev-no-port-2 to -16.
    for (int n = 1; n <= 16; ++n) {
        std::size_t i = static_cast<std::size_t>(n - 1);
        ini << "COM" << n << "="
            << (i < devices.size() ? devices[i] : "/nonexistent/tev-no-port-" + std::to_string(n))
            << "\n";
    }
    return ini.str();
}

TestSettings::TestSettings(const std::string& ini) : m_dir(ini.c_str()) {
    // m_dir is declared before m_settings, so the folder exists when the settings are built and is
    // removed only after they are destroyed.
    m_settings = std::make_unique<CSettings>(m_dir.ExePath());
    m_settings->m_bWriteBackAtExit = false;
    m_settings->LoadLanguage();
}

TestSettings::~TestSettings() = default;

std::vector<unsigned char> PatternImage(unsigned seed) {
    std::vector<unsigned char> image(8192);
    for (std::size_t n = 0; n < image.size(); ++n)
        image[n] = static_cast<unsigned char>((n * 7 + seed) & 0xFF);
    return image;
}

std::vector<std::string> LogLines(const std::string& path) {
    return testsupport::Lines(testsupport::ReadText(path));
}

int CountRequests(const std::vector<std::string>& log, char command, std::size_t from) {
    int count = 0;
    for (std::size_t n = from; n < log.size(); ++n)
        count += log[n].size() > 1 && log[n][0] == command && log[n][1] == ' ' ? 1 : 0;
    return count;
}

int CountLines(const std::vector<std::string>& lines, const std::string& line) {
    int count = 0;
    for (const std::string& l : lines)
        count += (l == line) ? 1 : 0;
    return count;
}
