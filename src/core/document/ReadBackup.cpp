/*
 * Keeps each image read from a radio as a data file in a per-user backups folder. Folder finds the
 * base from XDG_DATA_HOME or the home folder. StampedName builds a file-name-safe name from the
 * model and the time. Write claims a free name with an exclusive create before CDataFile writes
 * the image over it. TuningBackup reuses StampedName, MakeFolder and Folder for its own files.
 */
#include "core/document/ReadBackup.h"

#include "core/document/DataFile.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kSubFolder[] = "TEV/backups/";
const char kFallbackModel[] = "radio";

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // Only an absolute HOME is used; otherwise the password database's home folder is taken, and
    // the answer is empty when neither is absolute.
    if (home && *home == '/')
        return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// Creates every missing folder of path (mode 0700, as the user's data folders
// are private); answers whether path is a folder afterwards.
bool MakeFolders(const std::string& path) {
    // Each prefix that ends before a slash, and then the whole path, is created in turn: "/a/b/"
    // tries "/a", "/a/b" and "/a/b/". Because at starts at 1, the root alone is never made.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        // An existing entry (EEXIST) is passed over; whether it really is a folder is checked by
        // stat at the end.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NameCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

} // namespace

std::string ReadBackup::Folder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (dataHome && *dataHome == '/')
        base = dataHome;
    else {
        const std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        base = WithSlash(home) + ".local/share";
    }
    return WithSlash(base) + kSubFolder;
}

std::string ReadBackup::ModelOf(const MemoryImage& image) {
    std::string model;
    for (int i = 0; i < memmap::kModelNameSize && image[static_cast<std::size_t>(i)] != 0; ++i)
        model += static_cast<char>(image[static_cast<std::size_t>(i)]);
    return model;
}

std::string ReadBackup::FileName(const std::string& model, const std::tm& when, int suffix) {
    return StampedName(model, "_", "", when, suffix, ".dat");
}

std::string ReadBackup::StampedName(const std::string& radio, const char* trimmed, const char* kind,
                                    const std::tm& when, int suffix, const char* extension) {
    // The text comes from the radio: nothing in it may reach outside the folder.
    std::string name;
    for (char c : radio)
        name += NameCharacter(static_cast<unsigned char>(c)) ? c : '_';
    const std::size_t first = name.find_first_not_of(trimmed);
    // When every character is trimmed, first is npos and the name becomes empty; the erase below
    // then cuts at npos + 1, which is 0.
    name = first == std::string::npos ? std::string() : name.substr(first);
    name.erase(name.find_last_not_of(trimmed) + 1);
    if (name.empty())
        name = kFallbackModel;

    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted. Kind "" gives the bare
    // "-YYYY-MM-DD-HHMMSS" stamp.
    std::snprintf(stamp, sizeof stamp, "%s-%04d-%02d-%02d-%02d%02d%02d", kind, when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    name += stamp;
    // Suffix 1, the first try in Write, adds nothing; suffix 2 adds "-2".
    if (suffix > 1)
        name += "-" + std::to_string(suffix);
    return name + extension;
}

std::string ReadBackup::Write(const MemoryImage& image, const std::string& folder,
                              std::time_t when) {
    if (!MakeFolder(folder))
        return std::string();
    std::tm local{};
    if (!::localtime_r(&when, &local))
        return std::string();
    const std::string model = ModelOf(image);
    // Up to kMaxSuffix names are tried; when every one exists, no backup is made.
    for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
        const std::string path = WithSlash(folder) + FileName(model, local, suffix);
        // The empty file claims the name, so a backup of another program
        // running at the same second cannot be replaced; the data file is
        // then renamed over it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            // Any other failure to open, such as missing write permission, ends the attempt.
            return std::string();
        }
        ::close(fd);
        CDataFile file;
        // The model name given to the data file is the one read from the image. On failure the
        // claimed empty file is removed, so no empty backup stays behind.
        if (file.Write(path, image, model) != DataFileResult::Ok) {
            ::unlink(path.c_str());
            return std::string();
        }
        return path;
    }
    return std::string();
}

std::string ReadBackup::Write(const MemoryImage& image) {
    return Write(image, Folder(), std::time(nullptr));
}

bool ReadBackup::MakeFolder(const std::string& folder) {
    return !folder.empty() && MakeFolders(WithSlash(folder));
}

std::string ReadBackup::FailureMessage(const CSettings& settings) {
    std::string text = settings.GetMessage(textid::kMsgBackupFailed);
    if (text.empty())
        text = "The backup of the image read could not be kept.";
    const std::string folder = Folder();
    if (!folder.empty())
        text += "\n" + folder;
    return text;
}
