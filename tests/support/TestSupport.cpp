/*
 * Provides file, folder and process helpers for the test suites. TempDir makes a uniquely named
 * folder and deletes it on destruction. ProgramDir fills one with the language files and an
 * optional Settings.ini, and Run captures a command's output through another. The /proc readers
 * inspect this process's threads, so WaitUntilBlockedIn can tell when a thread sleeps in a given
 * system call.
 */
#include "TestSupport.h"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X's in place, so it
    // needs a writable, null-ended copy.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tevtest-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // A folder that cannot be made aborts the process instead of leaving m_path empty.
    if (!mkdtemp(buf.data()))
        std::abort();
    m_path = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
    // Quoting keeps a path with spaces or quotes from splitting the rm command; its exit status is
    // ignored.
    std::string cmd = "rm -rf " + Quote(m_path);
    if (std::system(cmd.c_str()) != 0) {
        // nothing to do: a leftover folder in /tmp harms no test
    }
}

ProgramDir::ProgramDir(const char* settingsIni) {
    CopyFile(std::string(TEV_RES_DIR) + "/QLB_EN.lng", File("QLB_EN.lng"));
    CopyFile(std::string(TEV_RES_DIR) + "/QLB_CN.lng", File("QLB_CN.lng"));
    if (settingsIni)
        WriteText(File("Settings.ini"), settingsIni);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n' but keeps a '\r'; a final newline adds no empty line, while "a\n\nb"
    // gives "a", "", "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::string s = ReadText(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return static_cast<bool>(out);
}

std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        // Each quote closes the quoted run, adds an escaped quote and reopens it, so O'Brien
        // becomes 'O'\''Brien'.
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

RunResult Run(const std::string& commandLine) {
    TempDir dir;
    std::string outFile = dir.File("out"), errFile = dir.File("err");
    // Both outputs go to files in a temporary folder that is removed when Run returns, after they
    // have been read.
    std::string cmd = commandLine + " >" + Quote(outFile) + " 2>" + Quote(errFile);
    RunResult r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(outFile);
    r.err = ReadText(errFile);
    return r;
}

std::string CommaLocale() {
    static const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8",  "fr_FR.UTF-8",
                                             "fr_FR.utf8",  "nl_NL.UTF-8", "ru_RU.UTF-8"};
    // setlocale answers static storage that later calls overwrite, so the name is copied first;
    // restoring it leaves the process's number formatting as it was.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::string found;
    for (const char* name : candidates) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            found = name;
            break;
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    return found;
}

bool InChildWithFileSizeLimit(long limit, const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both set; with SIGXFSZ ignored, a write past the limit returns
        // an error instead of killing the child.
        const rlimit rl = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(body() ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // False also when fork fails or the child ends from a signal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int ThreadId() {
    return static_cast<int>(::syscall(SYS_gettid));
}

std::vector<int> ThreadIds() {
    std::vector<int> ids;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
                ids.push_back(std::atoi(entry->d_name));
        ::closedir(dir);
    }
    return ids;
}

std::string ThreadName(int tid) {
    std::string name = ReadText("/proc/self/task/" + std::to_string(tid) + "/comm");
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

long ReadCallCount(int tid) {
    std::ifstream io("/proc/self/task/" + std::to_string(tid) + "/io");
    std::string key;
    long value = 0;
    // Each io line is a key with a colon and a number, such as "syscr: 42"; -1 when no syscr line
    // is read.
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

bool WaitUntilBlockedIn(int tid, const std::vector<long>& syscalls, int maxMs) {
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // "running" while on a processor, else the number of the call it
        // sleeps in; the state in stat is S while it sleeps.
        std::ifstream call(task + "/syscall");
        long number = -1;
        // A missing syscall file means the thread is gone, which ends the wait at once.
        if (!call)
            return false;
        // The word "running" fails this numeric read, so a thread on a processor is simply looked
        // at again.
        if (call >> number) {
            const std::string stat = ReadText(task + "/stat");
            // The thread name in stat sits in parentheses and may itself hold ')' or spaces, so
            // the state letter is taken two characters after the last ')'.
            const std::size_t end = stat.rfind(')');
            const bool sleeping =
                end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'S';
            for (long wanted : syscalls)
                if (sleeping && number == wanted)
                    return true;
        }
        // The state is looked at again a moment later: this orders nothing,
        // it only spaces the looks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace testsupport
