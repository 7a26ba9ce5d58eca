#pragma once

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

// A program folder for a settings object: the shipped language files copied
// in, and Settings.ini with the given content (none when content is null).
// ExePath() is the path a settings object is constructed with.
class ProgramDir : public TempDir {
public:
    explicit ProgramDir(const char* settingsIni);
    std::string ExePath() const { return File("tev"); }
};

std::string ReadText(const std::string& path);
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

} // namespace testsupport
