#pragma once

#include "core/link/SerialPort.h"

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
    // Makes COM n name device: key "COM<n>" of section Ports in
    // Settings.ini, written where it stands (the file is replaced through a
    // temporary file). False for a number outside 1 to 16, an empty device
    // or a file that cannot be written.
    static bool SetDevicePath(const CSettings& settings, int number, const std::string& device);
    // The name of a device that stays the same whatever order the devices
    // appear in: the link in byIdDir (/dev/serial/by-id) that leads to it,
    // else the device's own path.
    static std::string StableName(const std::string& device,
                                  const std::string& byIdDir = "/dev/serial/by-id");
    // The serial devices found (Detect), each by its stable name.
    static std::vector<std::string> StableNames(const std::string& devDir = "/dev",
                                                const std::string& sysDir = "/sys/class/tty",
                                                const std::string& byIdDir = "/dev/serial/by-id");
    // COM1 to COM16 with their devices and whether each opens now (probed with
    // an exclusive open that is closed again at once).
    static std::vector<Entry> List(const CSettings& settings);

    // Name of the group that owns a device file (its number when the group
    // has no name), empty when the file cannot be examined.
    static std::string OwnerGroup(const std::string& device);
    // "COM3 (/dev/ttyUSB0)", or the device alone for number 0.
    static std::string PortName(int number, const std::string& device);
    // The lines shown when a device exists but its permissions refuse us:
    // language message 2006 with the port and its device, then the command
    // that adds the user to the owning group (2007), or, when that group is
    // root or unknown, the advice to ask the administrator or install the
    // program's udev rule (2045): nobody should join root for a serial port.
    static std::string PermissionNote(const CSettings& settings, int number,
                                      const std::string& device, const std::string& group);
    // Why a device did not open (the cause of a failed SerialPort::Open):
    // the cause's language message, the port and its device.
    static std::string FailureNote(const CSettings& settings, int number, const std::string& device,
                                   SerialPort::Failure failure, int error);
    // Message 1143, followed by the failure notes when there are any.
    static std::string NoPortMessage(const CSettings& settings, const std::string& note);
};
