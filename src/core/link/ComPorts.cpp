/*
 * Maps COM numbers to serial device files and turns open failures into messages for the user.
 * Detect scans a device folder family by family, and DevicePath either takes the Ports entry from
 * the settings file or indexes Detect's list by COM number. StableName maps a device back to a
 * by-id link, so a saved mapping survives renumbering. List probes every COM number with a real
 * open and sorts the failures into states. OwnerGroup, PermissionNote, FailureNote and
 * NoPortMessage build the texts for those states.
 */
#include "core/link/ComPorts.h"

#include "core/link/SerialPort.h"
#include "core/platform/Files.h"
#include "core/platform/Profile.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>

namespace {

// Device families in COM order.
const char* const kFamilies[] = {"ttyUSB", "ttyACM", "ttyS"};

// Index of a name of the form <prefix><digits>, or -1.
long DeviceIndex(const std::string& name, const std::string& prefix) {
    // The name must be longer than the prefix, so a bare "ttyS" is refused. Limiting the index to
    // six digits keeps strtol well within long.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    std::string digits = name.substr(prefix.size());
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// A ttyS entry that the kernel registered without finding a UART reports
// type 0 (unknown); only those with a real chip behind them count.
bool HasUart(const std::string& sysDir, const std::string& name) {
    std::string type;
    // Reads at most 64 bytes of the sysfs type file. An unreadable file counts as no UART, as does
    // any text that atoi reads as 0.
    if (!files::ReadWholeFile(sysDir + "/" + name + "/type", type, 64))
        return false;
    return std::atoi(type.c_str()) != 0;
}

} // namespace

std::vector<std::string> ComPorts::Detect(const std::string& devDir, const std::string& sysDir) {
    std::vector<std::string> names;
    // A missing or unreadable folder leaves names empty, and Detect then returns an empty list.
    if (DIR* dir = ::opendir(devDir.c_str())) {
        while (dirent* e = ::readdir(dir))
            names.push_back(e->d_name);
        ::closedir(dir);
    }
    std::vector<std::string> result;
    for (const char* family : kFamilies) {
        std::vector<std::pair<long, std::string>> found;
        for (const std::string& name : names) {
            long index = DeviceIndex(name, family);
            if (index < 0)
                continue;
            // Only ttyS entries are checked against sysDir; ttyUSB and ttyACM names are taken as
            // found.
            if (std::string(family) == "ttyS" && !HasUart(sysDir, name))
                continue;
            found.emplace_back(index, name);
        }
        // Pairs sort by number first, so ttyUSB2 comes before ttyUSB10, unlike plain name order.
        // Each family is finished before the next one begins.
        std::sort(found.begin(), found.end());
        for (const auto& f : found)
            result.push_back(devDir + "/" + f.second);
    }
    return result;
}

std::string ComPorts::DevicePath(const CSettings& settings, int number) {
    if (number < SerialPort::kFirstComPort || number > SerialPort::kLastComPort)
        return std::string();
    char key[16];
    std::snprintf(key, sizeof key, "COM%d", number);
    // A Ports entry overrides detection for that number only. Numbers without an entry still index
    // the detected list by their own number.
    std::string mapped = Profile::GetString(settings.m_strIniPath, "Ports", key, "", 4096);
    if (!mapped.empty())
        return mapped;
    std::vector<std::string> detected = Detect();
    // COM n is the n-th detected device: with [/dev/ttyUSB0, /dev/ttyS0], COM2 gives /dev/ttyS0
    // and COM3 gives an empty path.
    std::size_t index = static_cast<std::size_t>(number - 1);
    return index < detected.size() ? detected[index] : std::string();
}

bool ComPorts::SetDevicePath(const CSettings& settings, int number, const std::string& device) {
    if (number < SerialPort::kFirstComPort || number > SerialPort::kLastComPort || device.empty())
        return false;
    return Profile::WriteString(settings.m_strIniPath, "Ports", "COM" + std::to_string(number),
                                device);
}

std::string ComPorts::StableName(const std::string& device, const std::string& byIdDir) {
    char target[PATH_MAX];
    // An empty device, or one that cannot be resolved, comes back unchanged.
    if (device.empty() || !::realpath(device.c_str(), target))
        return device;
    std::vector<std::string> links;
    // Entries beginning with a dot are skipped. A missing by-id folder leaves links empty, and the
    // device's own path is returned.
    if (DIR* dir = ::opendir(byIdDir.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.')
                links.push_back(byIdDir + "/" + e->d_name);
        ::closedir(dir);
    }
    // The same name on every run: the first in name order.
    std::sort(links.begin(), links.end());
    char resolved[PATH_MAX];
    for (const std::string& link : links)
        if (::realpath(link.c_str(), resolved) && std::strcmp(resolved, target) == 0)
            return link;
    return device;
}

std::vector<std::string> ComPorts::StableNames(const std::string& devDir, const std::string& sysDir,
                                               const std::string& byIdDir) {
    std::vector<std::string> names;
    // Each device is resolved on its own, so the result keeps Detect's COM order.
    for (const std::string& device : Detect(devDir, sysDir))
        names.push_back(StableName(device, byIdDir));
    return names;
}

std::vector<ComPorts::Entry> ComPorts::List(const CSettings& settings) {
    std::vector<Entry> list;
    // Every number in range gets an entry. Numbers with no device keep the default kMissing and an
    // empty group.
    for (int n = SerialPort::kFirstComPort; n <= SerialPort::kLastComPort; ++n) {
        Entry entry;
        entry.number = n;
        entry.device = DevicePath(settings, n);
        if (!entry.device.empty()) {
            SerialPort probe;
            // A successful probe reports kOpens. For a failed open the errno decides: absent or
            // vanished nodes give kMissing, permission errors give kRefused with the owning group
            // for the note, EBUSY gives kBusy, and anything else gives kUnusable.
            if (probe.Open(entry.device)) {
                entry.state = kOpens;
            } else {
                switch (probe.LastError()) {
                case ENOENT:
                case ENODEV:
                case ENXIO:
                    entry.state = kMissing;
                    break;
                case EACCES:
                case EPERM:
                    entry.state = kRefused;
                    entry.group = OwnerGroup(entry.device);
                    break;
                case EBUSY:
                    entry.state = kBusy;
                    break;
                default:
                    entry.state = kUnusable;
                    break;
                }
            }
        }
        list.push_back(entry);
    }
    return list;
}

std::string ComPorts::OwnerGroup(const std::string& device) {
    struct stat st {};
    if (device.empty() || ::stat(device.c_str(), &st) != 0)
        return std::string();
    group grp{};
    group* found = nullptr;
    std::vector<char> buffer(16384);
    // getgrgid_r fills grp from buffer. A lookup error, a gid with no entry or an entry without a
    // name falls through to the numeric gid.
    if (::getgrgid_r(st.st_gid, &grp, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->gr_name)
        return found->gr_name;
    return std::to_string(static_cast<unsigned long>(st.st_gid));
}

std::string ComPorts::PortName(int number, const std::string& device) {
    // A number of 0 or below gives the device path alone.
    return number > 0 ? "COM" + std::to_string(number) + " (" + device + ")" : device;
}

std::string ComPorts::PermissionNote(const CSettings& settings, int number,
                                     const std::string& device, const std::string& group) {
    std::string text =
        settings.GetMessage(textid::kMsgPortRefused) + " " + PortName(number, device) + "\n";
    // Root's group, whether found by name or through the numeric fallback "0", and an unknown
    // group lead to the ask-the-administrator text instead of a usermod command.
    if (!group.empty() && group != "root" && group != "0")
        return text + settings.GetMessage(textid::kMsgJoinGroup) + " sudo usermod -aG " + group +
               " $USER";
    return text + settings.GetMessage(textid::kMsgAskAdministrator);
}

std::string ComPorts::FailureNote(const CSettings& settings, int number, const std::string& device,
                                  SerialPort::Failure failure, int error) {
    int message = textid::kMsgPortFailed;
    switch (failure) {
    case SerialPort::kNoFailure:
        return std::string();
    case SerialPort::kNoPermission:
        // A permission failure gets the full note, and the device's owning group is looked up at
        // this point.
        return PermissionNote(settings, number, device, OwnerGroup(device));
    case SerialPort::kNotFound:
        message = textid::kMsgPortMissing;
        break;
    case SerialPort::kNotCharDevice:
        message = textid::kMsgPortNotDevice;
        break;
    case SerialPort::kNotSerial:
        message = textid::kMsgPortNotSerial;
        break;
    case SerialPort::kInUse:
        message = textid::kMsgPortInUse;
        break;
    case SerialPort::kOtherFailure:
        break;
    }
    std::string text = settings.GetMessage(message) + " " + PortName(number, device);
    // Only the unclassified failure adds the system's error text, for example "(Input/output
    // error)" for EIO.
    if (failure == SerialPort::kOtherFailure)
        text += std::string(" (") + std::strerror(error) + ")";
    return text;
}

std::string ComPorts::NoPortMessage(const CSettings& settings, const std::string& note) {
    std::string text = settings.GetMessage(textid::kMsgNoPort);
    if (!note.empty())
        text += (text.empty() ? "" : "\n") + note;
    return text;
}
