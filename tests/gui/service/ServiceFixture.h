#pragma once

// A desktop program whose Settings.ini puts radiosim on COM3 and sets the
// service password, and the radio's side as radiosim logs and leaves it.
#include "GuiSession.h"
#include "SimProcess.h"

#include "core/codec/RadioData.h"
#include "core/document/TuningBackup.h"
#include "core/link/ServiceCommands.h"
#include "gui/controls/FilteredEdit.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/service/AdjustCommand.h"
#include "gui/service/AdjustLoginDialog.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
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

inline TuningBackup::Bytes Bytes16(const std::vector<unsigned char>& bytes) {
    TuningBackup::Bytes out{};
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(out.size()), out.begin());
    return out;
}

inline void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
}

// radiosim with a recognisable EEPROM, and a program that finds it on COM3.
// The tuning backups go into the radio's folder.
struct SimRadio {
    explicit SimRadio(std::vector<std::string> args = {}, bool withSim = true) {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.File("data")));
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
    // The tuning backups kept so far, oldest first (by name: the time).
    std::vector<TuningBackup::Record> Backups() const {
        const std::string folder = dir.File("data/TEV/backups/");
        QStringList names = QDir(QString::fromStdString(folder)).entryList(QDir::Files);
        // KV240-tuning-...-143005.txt before KV240-tuning-...-143005-2.txt
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.chopped(4).leftJustified(200, QChar(' ')) <
                   b.chopped(4).leftJustified(200, QChar(' '));
        });
        std::vector<TuningBackup::Record> records;
        for (const QString& name : names) {
            TuningBackup::Record record;
            std::string error;
            if (TuningBackup::Read(folder + name.toStdString(), record, error))
                records.push_back(record);
        }
        return records;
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

// Puts the focus into the login's password field and types.
inline void Type(AdjustLoginDialog* d, const QString& keys) {
    Activate(d);
    d->PasswordEdit()->setFocus();
    QTest::keyClicks(d->PasswordEdit(), keys);
}

// Runs View > Adjust; drive gets the login once it shows (from its own event,
// so the login's modal loop runs) and must end it. False when the command
// did not run.
inline bool RunAdjust(GuiSession& s, std::function<void(AdjustLoginDialog*)> drive) {
    AdjustLoginDialog::SetShownHook(
        [drive](AdjustLoginDialog* d) { QTimer::singleShot(0, d, [d, drive] { drive(d); }); });
    const bool ran = s.app->MainFrame()->OnCommand(commandid::kViewAdjust);
    AdjustLoginDialog::SetShownHook(nullptr);
    return ran;
}

inline std::vector<unsigned char> StoreTuning(const GuiSession& s) {
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    return std::vector<unsigned char>(store.tuning, store.tuning + memmap::kTuningBytes);
}

} // namespace servicetest
