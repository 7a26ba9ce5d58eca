/*
 * Records the places outside a temporary home that a desktop test could reach, then builds that
 * home and points the process's environment and working folder into it. The constructor takes its
 * snapshot from the real HOME before replacing HOME, and CheckOutside takes a second one from the
 * same saved home and compares the two path by path. A snapshot maps each path to a stamp:
 * "present" for folders recorded by name only, otherwise kind, size and write time. The destructor
 * leaves the temporary folder and then removes it.
 */
#include "GuiTestMain.h"

#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace guitest {

namespace {

// What a test could change in a file or folder: its kind, size and time.
std::string Stamp(const fs::directory_entry& entry) {
    std::error_code ec;
    // symlink_status stamps a link as the link itself, not its target.
    const fs::file_status status = entry.symlink_status(ec);
    if (ec)
        return "?";
    if (fs::is_directory(status))
        return "dir";
    std::string stamp = fs::is_symlink(status) ? "link " : "file ";
    if (fs::is_regular_file(status)) {
        stamp += std::to_string(entry.file_size(ec));
        const auto time = entry.last_write_time(ec);
        // The count is in the file clock's own units; it is only compared as text, so the unit
        // does not matter.
        stamp += ' ' + std::to_string(time.time_since_epoch().count());
    }
    return stamp;
}

// Every entry below folder, or only the names of its entries (a folder that
// other programs use too, where only a new or removed entry counts).
void Record(const std::string& folder, bool deep, std::map<std::string, std::string>& into) {
    std::error_code ec;
    // A missing folder adds nothing, so if it appears during the run its entries show up as new.
    if (!fs::is_directory(folder, ec))
        return;
    if (!deep) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
            into[entry.path().string()] = "present";
        return;
    }
    // Incrementing with an error code ends the walk at the first failure instead of throwing.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec))
        into[it->path().string()] = Stamp(*it);
}

std::map<std::string, std::string> Snapshot(const std::string& home) {
    std::map<std::string, std::string> places;
    // An empty home (HOME unset or not absolute) skips every home folder; only the sources and the
    // build folder are recorded.
    if (!home.empty()) {
        // Names only: other programs of the user write in these folders.
        for (const char* shared : {"", "/.config", "/.local/share", "/.local/state", "/.cache"})
            Record(home + shared, false, places);
        // Everything: the folders this program and Qt's test mode write in.
        for (const char* own :
             {"/.config/TEV", "/.config/Tessaline", "/.local/share/TEV", "/.local/share/Tessaline",
              "/.local/state/TEV", "/.cache/TEV", "/.cache/Tessaline", "/.qttest"})
            Record(home + own, true, places);
    }
    // The fixtures in full; the sources only by name, as a developer may be
    // editing them while the tests run.
    Record(std::string(TEV_SOURCE_DIR) + "/tests/data", true, places);
    for (const char* sources : {"/tests", "/tests/gui", "/res"})
        Record(std::string(TEV_SOURCE_DIR) + sources, false, places);
    Record(TEV_BIN_DIR, false, places);
    // These three files get full stamps, so editing them counts, while other files in the build
    // folder count only when added or removed.
    for (const char* shipped : {"/Settings.ini", "/QLB_EN.lng", "/QLB_CN.lng"}) {
        const fs::directory_entry entry(std::string(TEV_BIN_DIR) + shipped);
        places[entry.path().string()] = Stamp(entry);
    }
    return places;
}

std::string RealHome() {
    const char* home = std::getenv("HOME");
    // A relative HOME would resolve against the working folder, which the constructor moves into
    // the sandbox.
    return home != nullptr && home[0] == '/' ? std::string(home) : std::string();
}

// Kept at file scope so CheckOutside snapshots the real home even after HOME points into the
// sandbox.
std::string g_realHome;

} // namespace

Sandbox::Sandbox() {
    g_realHome = RealHome();
    // This must run before the setenv calls below replace HOME.
    m_before = Snapshot(g_realHome);

    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "tev-guitest-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so pattern then holds the created folder's path.
    if (ec || mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make the test's home folder under %s\n", pattern.c_str());
        std::exit(2);
    }
    m_root = pattern;
    const std::pair<const char*, const char*> folders[] = {{"HOME", "/home"},
                                                           {"XDG_CONFIG_HOME", "/config"},
                                                           {"XDG_DATA_HOME", "/data"},
                                                           {"XDG_CACHE_HOME", "/cache"},
                                                           {"XDG_STATE_HOME", "/state"},
                                                           {"XDG_RUNTIME_DIR", "/run"}};
    for (const auto& [variable, folder] : folders) {
        const std::string path = m_root + folder;
        fs::create_directories(path, ec);
        // owner_all gives mode 0700, which the XDG base directory rules require for
        // XDG_RUNTIME_DIR.
        fs::permissions(path, fs::perms::owner_all, ec);
        setenv(variable, path.c_str(), 1);
    }
    fs::create_directories(m_root + "/work", ec);
    // The check covers only the work folder: ec was overwritten by this create_directories call.
    if (ec || chdir((m_root + "/work").c_str()) != 0) {
        std::fprintf(stderr, "cannot enter the test's working folder %s/work\n", m_root.c_str());
        std::exit(2);
    }
    // Qt's test-mode folders (such as ~/.qttest) now resolve under the sandbox HOME.
    QStandardPaths::setTestModeEnabled(true);
}

Sandbox::~Sandbox() {
    std::error_code ec;
    // The working folder lies inside m_root, so the process leaves it before removal; if chdir
    // fails, nothing is removed.
    if (chdir("/") == 0)
        fs::remove_all(m_root, ec);
}

int Sandbox::CheckOutside() const {
    const std::map<std::string, std::string> after = Snapshot(g_realHome);
    int changes = 0;
    for (const auto& [path, stamp] : after) {
        const auto before = m_before.find(path);
        if (before == m_before.end())
            std::fprintf(stderr, "FAIL: the test wrote outside its own home: new %s\n",
                         path.c_str());
        else if (before->second != stamp)
            std::fprintf(stderr, "FAIL: the test wrote outside its own home: changed %s\n",
                         path.c_str());
        else
            continue;
        ++changes;
    }
    for (const auto& [path, stamp] : m_before)
        if (after.count(path) == 0) {
            std::fprintf(stderr, "FAIL: the test removed %s outside its own home\n", path.c_str());
            ++changes;
        }
    // Any number of changes becomes 1; main returns it only when the tests themselves passed.
    return changes == 0 ? 0 : 1;
}

} // namespace guitest
