#include "CliTransfer.h"

#include "core/link/ComPorts.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBarWidth = 30;

// The identity as the user can read it: printable characters kept, others as
// \xNN.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isprint(c)) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

bool CliTransfer::TakePortOptions(const VerbInfo& verb, std::vector<std::string>& args) {
    std::string port;
    bool bad = false;
    bool havePort = TakeOption(args, "--port", port, bad);
    bool haveDevice = TakeOption(args, "--device", m_strDevice, bad);
    if (bad || (haveDevice && m_strDevice.empty())) {
        UsageError(verb);
        return false;
    }
    if (havePort && haveDevice) {
        Fail("give --port or --device, not both");
        return false;
    }
    if (havePort) {
        char* end = nullptr;
        long n = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || *end != '\0' || n < 1 || n > 16) {
            Fail("--port takes a COM number from 1 to 16, not '" + port + "'");
            return false;
        }
        m_nPort = static_cast<int>(n);
    }
    return true;
}

void CliTransfer::ShowProgress(const std::string& text, long percent) {
    long filled = percent * kBarWidth / 100;
    std::string bar(static_cast<std::size_t>(filled < 0 ? 0 : filled), '#');
    bar.resize(kBarWidth, ' ');
    std::fprintf(stderr, "\r[%s] %s", bar.c_str(), text.c_str());
    std::fflush(stderr);
    m_bLineOpen = true;
}

void CliTransfer::EndProgressLine() {
    if (m_bLineOpen)
        std::fputc('\n', stderr);
    m_bLineOpen = false;
}

bool CliTransfer::Run(CliContext& context, int mode, unsigned char* image) {
    CSettings& settings = context.settings;
    // --port names the one port to use: a search over COM1 to COM16 after it
    // failed could find another radio and write into it.
    const std::string device = m_nPort > 0 ? ComPorts::DevicePath(settings, m_nPort) : m_strDevice;
    TransferEngine engine(mode, image);
    long shown = -1;
    engine.SetEventHandler([&](int message, long lParam) {
        if (message == TransferEngine::kMsgBlockRead ||
            message == TransferEngine::kMsgBlockWritten) {
            if (lParam != shown)
                ShowProgress(engine.Text(settings, message, lParam), lParam);
            shown = lParam;
            return;
        }
        EndProgressLine();
        // 1143 has been shown by the port search already.
        if (message != TransferEngine::kMsgNoPort)
            messages::Show(engine.Text(settings, message, lParam));
    });

    const bool search = m_nPort == 0 && m_strDevice.empty();
    TransferEngine::Result result =
        search ? engine.Connect(settings) : engine.ConnectDevice(device);
    if (result != TransferEngine::kIdle)
        return false;
    const int port = search ? engine.PortNumber() : m_nPort;
    std::string where =
        port > 0 ? "COM" + std::to_string(port) + " (" + engine.Link().DevicePath() + ")" : device;
    char identityByte[8];
    std::snprintf(identityByte, sizeof identityByte, "0x%02X", engine.IdentityByte());
    std::fprintf(stderr, "Radio on %s: %s, identity byte %s\n", where.c_str(),
                 Printable(engine.IdentityText()).c_str(), identityByte);
    return engine.RunBlocks() == TransferEngine::kComplete;
}
