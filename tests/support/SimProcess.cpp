#include "SimProcess.h"

#include "core/settings/Settings.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

SimProcess::SimProcess(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0)
        return;
    std::string program = std::string(TEV_BIN_DIR) + "/radiosim";
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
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
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PortsIni(int storedPort, const std::vector<std::string>& devices) {
    std::ostringstream ini;
    ini << "[Setting]\nLanguage=0\nModelName=KV240\nModelList=KV240\nComPort=" << storedPort
        << "\n[Ports]\n";
    for (int n = 1; n <= 16; ++n) {
        std::size_t i = static_cast<std::size_t>(n - 1);
        ini << "COM" << n << "="
            << (i < devices.size() ? devices[i] : "/nonexistent/tev-no-port-" + std::to_string(n))
            << "\n";
    }
    return ini.str();
}

TestSettings::TestSettings(const std::string& ini) : m_dir(ini.c_str()) {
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
    std::vector<std::string> lines;
    std::istringstream in(testsupport::ReadText(path));
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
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
