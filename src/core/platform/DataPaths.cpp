#include "core/platform/DataPaths.h"

#include "core/platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef TEV_INSTALL_DATADIR
#define TEV_INSTALL_DATADIR "/usr/share/tev/"
#endif

namespace datapaths {

namespace {

const char* const kIniName = "Settings.ini";
// A folder holds the shipped files when it has the English language file.
const char* const kMarker = "QLB_EN.lng";

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool HoldsDataFiles(const std::string& folder) {
    return files::FileExists(folder + kMarker);
}

// <prefix>/share/tev/ of an executable in <prefix>/bin/.
std::string InstalledDataDir(const std::string& exeDir) {
    std::string dir = exeDir;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    const std::size_t slash = dir.rfind('/');
    if (slash == std::string::npos || dir.compare(slash + 1, std::string::npos, "bin") != 0)
        return std::string();
    return dir.substr(0, slash + 1) + "share/tev/";
}

std::string DataDirFor(const std::string& exeDir) {
    if (HoldsDataFiles(exeDir))
        return exeDir;
    const std::string installed = InstalledDataDir(exeDir);
    if (!installed.empty() && HoldsDataFiles(installed))
        return installed;
    if (HoldsDataFiles(TEV_INSTALL_DATADIR))
        return TEV_INSTALL_DATADIR;
    return exeDir;
}

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path (a relative one is to be ignored), else ~/.config.
std::string ConfigHome(const Environment& env) {
    if (!env.xdgConfigHome.empty() && env.xdgConfigHome[0] == '/')
        return WithSlash(env.xdgConfigHome);
    if (!env.home.empty() && env.home[0] == '/')
        return WithSlash(env.home) + ".config/";
    return std::string();
}

// A file the program may write back: the rule of the atomic save, so a file
// without write bits counts as read-only for root as well.
bool MayWrite(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 &&
           access(path.c_str(), W_OK) == 0;
}

bool MakeFolders(const std::string& folder) {
    std::string path;
    std::size_t pos = 0;
    while (pos < folder.size()) {
        std::size_t slash = folder.find('/', pos);
        if (slash == std::string::npos)
            slash = folder.size();
        path = folder.substr(0, slash);
        pos = slash + 1;
        if (path.empty())
            continue;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

Environment CurrentEnvironment() {
    Environment env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"))
        env.xdgConfigHome = xdg;
    if (const char* home = std::getenv("HOME"))
        env.home = home;
    return env;
}

Locations Beside(const std::string& exePath, const std::string& settingsFile) {
    Locations where;
    where.exeDir = files::FolderOf(exePath);
    where.dataDir = where.exeDir;
    where.iniPath = settingsFile.empty() ? where.exeDir + kIniName : settingsFile;
    where.userDir = files::FolderOf(where.iniPath);
    return where;
}

Locations Resolve(const std::string& exePath, const Environment& env,
                  const std::string& settingsFile) {
    Locations where = Beside(exePath, settingsFile);
    where.dataDir = DataDirFor(where.exeDir);
    if (!settingsFile.empty())
        return where;
    const std::string beside = where.exeDir + kIniName;
    if (files::FileExists(beside) && MayWrite(beside))
        return where; // portable: the program's folder keeps its own settings
    const std::string config = ConfigHome(env);
    if (config.empty())
        return where;
    where.userDir = config + "TEV/";
    where.iniPath = where.userDir + kIniName;
    where.defaultIni = where.dataDir + kIniName;
    return where;
}

std::string FindDataFile(const Locations& where, const std::string& name) {
    if (!where.userDir.empty() && where.userDir != where.dataDir) {
        const std::string own = where.userDir + name;
        if (files::FileExists(own))
            return own;
    }
    return where.dataDir + name;
}

bool CreateUserSettings(const Locations& where) {
    if (where.defaultIni.empty() || files::FileExists(where.iniPath))
        return true;
    std::string text;
    // A missing default gives an empty file: the defaults of every key, and
    // the write-back at exit still has its place.
    files::ReadWholeFile(where.defaultIni, text, 1024u * 1024u);
    if (!MakeFolders(where.userDir))
        return false;
    return files::WriteFileAtomically(where.iniPath, text.data(), text.size());
}

} // namespace datapaths
