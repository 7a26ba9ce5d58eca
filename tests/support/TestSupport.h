#pragma once

#include <functional>
#include <string>
#include <vector>

// Helpers shared by the test suites.
namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its content
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; } // ends with '/'
    std::string File(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Settings.ini with the three ranges VHF, UHF and VHF + UHF (the last one
// active), model KV240 and English.
inline constexpr const char* kThreeRangesIni = "[Setting]\n"
                                               "ModelName=KV240\n"
                                               "FreqRange=2\n"
                                               "Language=0\n"
                                               "[FreqNums]\n"
                                               "Number=3\n"
                                               "Freq0=136,174,136,174,0,VHF\n"
                                               "Freq1=400,470,400,470,1,UHF\n"
                                               "Freq2=136,174,400,470,2,VHF + UHF\n";

// A program folder for a settings object: the shipped language files copied
// in, and Settings.ini with the given content (none when content is null).
// ExePath() is the path a settings object is constructed with.
class ProgramDir : public TempDir {
public:
    explicit ProgramDir(const char* settingsIni);
    std::string ExePath() const { return File("tev"); }
};

std::string ReadText(const std::string& path);
// The lines of text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
void WriteText(const std::string& path, const std::string& text);
std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool CopyFile(const std::string& from, const std::string& to);

// Runs a command line through the shell; answers its exit status and what it
// printed on standard output and standard error.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};
RunResult Run(const std::string& commandLine);

// Shell quoting of one argument.
std::string Quote(const std::string& arg);

// Name of an installed locale whose decimal separator is a comma, or empty.
std::string CommaLocale();

// Runs body in a child process whose files may not grow beyond limit bytes
// (RLIMIT_FSIZE, SIGXFSZ ignored, so a write past it fails as on a full
// disk); answers what body answered there.
bool InChildWithFileSizeLimit(long limit, const std::function<bool()>& body);

// Thread ids as /proc/self/task lists them: the calling thread's, and every
// thread of this process.
int ThreadId();
std::vector<int> ThreadIds();
// Name of thread tid of this process (its comm), empty when it is gone.
std::string ThreadName(int tid);

// How many read calls (read, pread, ...) thread tid of this process has made,
// from /proc/self/task/TID/io; -1 when that cannot be read.
long ReadCallCount(int tid);

// Waits until thread tid of this process sleeps in one of the given system
// calls (SYS_poll, SYS_futex, ...), as /proc/self/task/TID/syscall shows it:
// the way to know that a thread has reached a blocking call, a poll for
// bytes or a wait on a lock, without guessing how long it takes to get
// there. False when it did not within maxMs or the thread is gone.
bool WaitUntilBlockedIn(int tid, const std::vector<long>& syscalls, int maxMs = 30000);

} // namespace testsupport
