#pragma once

#include <string>

// Where the program finds its shipped files (language files, dialog templates,
// the help manual, the default Settings.ini) and which Settings.ini it uses.
namespace datapaths {

struct Locations {
    std::string exeDir;     // folder of the executable, with a trailing '/'
    std::string dataDir;    // folder of the shipped files, with a trailing '/'
    std::string iniPath;    // the Settings.ini in use
    std::string userDir;    // folder of iniPath, with a trailing '/'
    std::string defaultIni; // copied to iniPath when that is missing; empty: never
};

// What the environment says about the user's folders.
struct Environment {
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, empty when unset
    std::string home;          // $HOME, empty when unset
};

Environment CurrentEnvironment();

// Decides, for the executable at exePath:
// - data files: beside the executable when its language files are there (the
//   build tree, a portable folder), else in <prefix>/share/tev/ of an installed
//   bin/<program>, else in the folder the build was configured to install to;
// - settings: settingsFile when one is named; else the Settings.ini beside the
//   executable when it exists and may be written (portable mode); else the
//   user's $XDG_CONFIG_HOME/TEV/Settings.ini (~/.config/TEV/ without it),
//   which is created from the shipped default on first start.
// With neither a home nor a config folder the file beside the executable is
// used as it is.
Locations Resolve(const std::string& exePath, const Environment& env,
                  const std::string& settingsFile = std::string());

// Everything beside the executable, as the program's folder holds it; a tool
// may name another settings file. Nothing is created.
Locations Beside(const std::string& exePath, const std::string& settingsFile = std::string());

// A shipped file by its name below the data folder ("QLB_EN.lng",
// "templates/101.dlg"): the settings folder's own copy when it has one,
// else the data folder's.
std::string FindDataFile(const Locations& where, const std::string& name);

// Creates iniPath from defaultIni when iniPath is missing (and its folders,
// private to the user). True when iniPath exists afterwards or nothing was to
// be created.
bool CreateUserSettings(const Locations& where);

} // namespace datapaths
