/*
 * Gives the fuzz harnesses a per-process scratch folder, a fresh sub-folder for each input, file
 * helpers, an aborting property check and settings built from the shipped resource files.
 * ScratchDir makes the folder lazily through a function-local static Scratch, whose destructor
 * removes it at process exit. FreshDir builds numbered folders under it. Failures of mkdtemp,
 * FreshDir's mkdir and WriteFile abort, so libFuzzer reports the current input.
 */
#include "FuzzSupport.h"

#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Removes a folder the harnesses made: files only, no sub-folders below the
// ones RemoveTree itself goes into.
void RemoveTree(const std::string& path) {
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "/" + name;
            // unlink fails on a folder, so a child that cannot be unlinked is treated as a
            // sub-folder and recursed into; the final rmdir removes the emptied folder, and its
            // failure is ignored.
            if (::unlink(child.c_str()) != 0)
                RemoveTree(child);
        }
        ::closedir(dir);
    }
    ::rmdir(path.c_str());
}

struct Scratch {
    std::string path;
    Scratch() {
        // Memory-backed when the machine has it: every input writes files.
        const char* tmp = std::getenv("TMPDIR");
        struct stat st {};
        // TMPDIR wins when it is set and non-empty; otherwise /dev/shm is used when it is a
        // folder, else /tmp.
        std::string base = tmp && *tmp                                           ? tmp
                           : ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm"
                                                                                 : "/tmp";
        std::string pattern = base + "/tev-fuzz-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, nul-terminated buffer.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = std::string(name.data()) + "/";
    }
    ~Scratch() { RemoveTree(path); }
};

} // namespace

namespace fuzzsupport {

const std::string& ScratchDir() {
    static Scratch scratch;
    return scratch.path;
}

std::string FreshDir() {
    // The counter gives each input a new name, such as scratch/1/ and then scratch/2/, so no name
    // repeats within a process.
    static unsigned long counter = 0;
    static std::string previous;
    // Only the previous input's folder is removed, so the one returned here lasts until the next
    // call.
    if (!previous.empty())
        RemoveTree(previous);
    previous = ScratchDir() + std::to_string(++counter) + "/";
    if (::mkdir(previous.c_str(), 0700) != 0)
        std::abort();
    return previous;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // fclose is checked as well, since a buffered write can fail only when the file is closed.
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
}

std::string ReadFile(const std::string& path) {
    std::string text;
    files::ReadWholeFile(path, text);
    return text;
}

} // namespace fuzzsupport

void fuzzsupport_fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    std::abort();
}

std::unique_ptr<CSettings> fuzzsupport::ShippedSettings(const std::string& dir) {
    ::mkdir(dir.c_str(), 0700);
    for (const char* name : {"Settings.ini", "QLB_EN.lng"}) {
        std::vector<unsigned char> bytes;
        if (!files::ReadWholeFile(std::string(TEV_RES_DIR) + "/" + name, bytes))
            std::abort();
        WriteFile(dir + name, bytes.data(), bytes.size());
    }
    auto settings = std::make_unique<CSettings>(dir + "tev");
    settings->m_bWriteBackAtExit = false;
    settings->LoadLanguage();
    return settings;
}
