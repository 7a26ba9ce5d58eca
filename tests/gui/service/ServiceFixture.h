#pragma once

// A desktop program whose Settings.ini puts radiosim on COM3 and sets the
// service password, and the radio's side as radiosim logs and leaves it.
#include "GuiSession.h"
#include "SimProcess.h"

#include "core/codec/RadioData.h"
#include "core/link/ServiceCommands.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace servicetest {

constexpr std::size_t kTuning = 0x08E0;
constexpr const char* kPassword = "314159";
constexpr int kSimPort = 3;

// The shipped settings with the service password, the stored port and
// COM n = devices[n - 1].
inline std::string Ini(const std::vector<std::string>& devices,
                       const std::string& password = kPassword) {
    std::string ini = GuiSession::ShippedIniWith("TPassword", password);
    const std::string key = "\nComPort=";
    const std::size_t at = ini.find(key);
    if (at != std::string::npos)
        ini.replace(at + key.size(), ini.find('\n', at + key.size()) - at - key.size(),
                    std::to_string(kSimPort));
    const std::string ports = PortsIni(kSimPort, devices);
    return ini + "\n" + ports.substr(ports.find("[Ports]"));
}

// Hex of frame bytes as radiosim logs them.
inline std::string Hex(const unsigned char* bytes, std::size_t count) {
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += two;
    }
    return out;
}

inline std::string AdjustLine(const service::AdjustFrame& frame) {
    return "K 08E0 08 " + Hex(frame.data(), frame.size());
}

inline void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
}

// radiosim with a recognisable EEPROM, and a program that finds it on COM3.
struct SimRadio {
    explicit SimRadio(std::vector<std::string> args = {}, bool withSim = true) {
        image = PatternImage(23);
        testsupport::WriteBytes(dir.File("radio.bin"), image);
        args.insert(args.end(), {"--image", dir.File("radio.bin"), "--log", dir.File("log"),
                                 "--out", dir.File("radio-after.bin")});
        if (withSim)
            sim = std::make_unique<SimProcess>(args);
    }
    std::string Device() const { return sim ? sim->Device() : "/nonexistent/tev-sim"; }
    std::vector<std::string> Ports() const {
        return {"/nonexistent/tev-com1", "/nonexistent/tev-com2", Device()};
    }
    std::vector<std::string> Log() const { return LogLines(dir.File("log")); }
    // The log from line `from` on.
    std::vector<std::string> LogFrom(std::size_t from) const {
        std::vector<std::string> log = Log();
        return from < log.size()
                   ? std::vector<std::string>(log.begin() + static_cast<long>(from), log.end())
                   : std::vector<std::string>{};
    }
    std::vector<unsigned char> After() {
        if (sim)
            sim->Stop();
        return testsupport::ReadBytes(dir.File("radio-after.bin"));
    }
    std::vector<unsigned char> RadioTuning() const {
        return std::vector<unsigned char>(image.begin() + kTuning, image.begin() + kTuning + 16);
    }

    testsupport::TempDir dir;
    std::vector<unsigned char> image;
    std::unique_ptr<SimProcess> sim;
};

// True when nobody holds the device any more (it opens exclusively).
inline bool PortReleased(const std::string& device) {
    RadioLink probe;
    return probe.Open(device);
}

inline std::vector<unsigned char> StoreTuning(const GuiSession& s) {
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    return std::vector<unsigned char>(store.tuning, store.tuning + memmap::kTuningBytes);
}

} // namespace servicetest
