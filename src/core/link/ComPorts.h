#pragma once

#include <string>
#include <vector>

class CSettings;

// COM port numbers 1 to 16 and the serial devices behind them. COM n is the
// device named by key "COM<n>" of section Ports in Settings.ini, else the
// n-th serial device found: USB adapters first (ttyUSB*, then ttyACM*, each
// in numeric order), then the ttyS* ports that have a real UART.
class ComPorts {
public:
    enum State { kOpens, kMissing, kRefused, kBusy, kUnusable };

    struct Entry {
        int number = 0;
        std::string device; // empty when the number names no device
        State state = kMissing;
        std::string group; // owning group of a refused device
    };

    // Serial devices in COM order. The folders are parameters for tests.
    static std::vector<std::string> Detect(const std::string& devDir = "/dev",
                                           const std::string& sysDir = "/sys/class/tty");
    // Device of COM n, or empty.
    static std::string DevicePath(const CSettings& settings, int number);
    // COM1 to COM16 with their devices and whether each opens now (probed with
    // an exclusive open that is closed again at once).
    static std::vector<Entry> List(const CSettings& settings);

    // Name of the group that owns a device file (its number when the group
    // has no name), empty when the file cannot be examined.
    static std::string OwnerGroup(const std::string& device);
    // The lines shown when a device exists but its permissions refuse us
    // (language messages 2006 and 2007 with the port, its device and the
    // command that adds the user to the owning group).
    static std::string PermissionNote(const CSettings& settings, int number,
                                      const std::string& device, const std::string& group);
    // That note when error (an errno of a failed open) is a refusal, else empty.
    static std::string RefusalNote(const CSettings& settings, int number, const std::string& device,
                                   int error);
    // Message 1143, followed by a refusal note when there is one.
    static std::string NoPortMessage(const CSettings& settings, const std::string& note);
};
