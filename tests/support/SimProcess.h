#pragma once

#include "TestSupport.h"

#include <memory>
#include <string>
#include <vector>

class CSettings;

// One radiosim process on a pseudo-terminal for the duration of a test, and a
// program folder whose Settings.ini points COM numbers at it.
class SimProcess {
public:
    // Starts TEV_BIN_DIR/radiosim with args; Device() is empty when it failed.
    explicit SimProcess(const std::vector<std::string>& args = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& Device() const { return m_device; }
    // Ends the simulator with SIGTERM and waits; answers its exit status.
    int Stop();

private:
    int m_pid = -1;
    std::string m_device;
};

// The FIFO of radiosim's --events: made and opened for reading before the
// simulator starts (pass Path()), so a test waits on the line the radio
// writes when it has handled a request or holds an answer.
class SimEvents {
public:
    explicit SimEvents(const std::string& path);
    ~SimEvents();
    SimEvents(const SimEvents&) = delete;
    SimEvents& operator=(const SimEvents&) = delete;

    const std::string& Path() const { return m_path; }
    // Waits until radiosim has written this line; false when it ended (or
    // after timeoutMs, a guard against a test that hangs) without it.
    bool WaitFor(const std::string& line, int timeoutMs = 60000);
    // Every line read so far, in order.
    const std::vector<std::string>& Seen() const { return m_seen; }

private:
    std::string m_path;
    int m_fd = -1;
    std::string m_partial;
    std::vector<std::string> m_seen;
};

// The FIFO of radiosim's --control: each Send ends a hold of
// --hold-answer ADDR:event, the name landing in radiosim's log.
class SimControl {
public:
    explicit SimControl(const std::string& path);
    ~SimControl();
    const std::string& Path() const { return m_path; }
    // False when radiosim does not hold the FIFO open.
    bool Send(const std::string& name);

private:
    std::string m_path;
};

// Settings.ini text: ComPort=stored, and COM n -> devices[n-1] for every
// entry given; the remaining numbers up to 16 name devices that do not exist,
// so no test ever touches a real serial port of the machine.
std::string PortsIni(int storedPort, const std::vector<std::string>& devices);

// A settings object on its own program folder, for the objects a test builds.
class TestSettings {
public:
    explicit TestSettings(const std::string& ini);
    ~TestSettings();
    CSettings& Get() { return *m_settings; }
    const testsupport::ProgramDir& Dir() const { return m_dir; }

private:
    testsupport::ProgramDir m_dir;
    std::unique_ptr<CSettings> m_settings;
};

// Image with a recognisable pattern: byte n is (n * 7 + seed) & 0xFF.
std::vector<unsigned char> PatternImage(unsigned seed);
// Lines of a radiosim request log.
std::vector<std::string> LogLines(const std::string& path);
int CountLines(const std::vector<std::string>& lines, const std::string& line);
// Requests of one command in a radiosim request log ("R 0130 10" is a read of
// 0x0130), counted from line `from` on.
int CountRequests(const std::vector<std::string>& log, char command, std::size_t from = 0);
