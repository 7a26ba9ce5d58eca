#include "CliTransfer.h"
#include "Verb.h"

#include "core/link/ComPorts.h"
#include "core/link/RadioLink.h"
#include "core/link/ServiceCommands.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <cstdio>
#include <cstdlib>

namespace {

int RunTune(CliContext& context);

const VerbInfo kVerb = {
    "tune", "tune read|write [B0 ... B15] --password TEXT [--port N | --device PATH]",
    "read or write the radio's 16 tuning bytes (service password required)", &RunTune};
VerbRegistrar reg(kVerb);

// "0" to "255", decimal; false for anything else.
bool ParseByte(const std::string& text, unsigned char& value) {
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n > 255)
        return false;
    value = static_cast<unsigned char>(n);
    return true;
}

// Opens the port the options name (or searches), enters programming mode and
// reads the tuning bytes. A failure has been told on standard error.
bool Connect(CliContext& context, const CliTransfer& port, RadioLink& link,
             service::TuningBytes& tuning) {
    CSettings& settings = context.settings;
    service::ConnectResult result;
    if (port.Port() == 0 && port.Device().empty()) {
        int opened = 0;
        result = service::Connect(link, opened, tuning);
        if (opened > 0)
            settings.m_nComPort = opened;
    } else {
        // --port names the one port to use: a search could find another radio.
        const std::string device =
            port.Port() > 0 ? ComPorts::DevicePath(settings, port.Port()) : port.Device();
        result = service::ConnectDevice(link, device, tuning);
    }
    if (const int message = service::MessageOf(result))
        messages::Show(settings.GetMessage(message));
    return result == service::kConnected;
}

int RunTune(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string password;
    bool bad = false;
    const bool havePassword = TakeOption(args, "--password", password, bad);
    CliTransfer port;
    if (!port.TakePortOptions(kVerb, args))
        return 1;
    if (bad || args.empty())
        return UsageError(kVerb);
    const std::string action = args.front();
    args.erase(args.begin());
    const bool write = action == "write";
    if ((action != "read" && !write) || (!write && !args.empty()))
        return UsageError(kVerb);

    service::TuningBytes values{};
    if (write) {
        if (args.size() != values.size())
            return Fail("tune write takes 16 values (0 to 255), " + std::to_string(args.size()) +
                        " given");
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!ParseByte(args[i], values[i]))
                return Fail("B" + std::to_string(i) + " must be a number from 0 to 255, not '" +
                            args[i] + "'");
    }
    // The service password guards the radio's tuning like the desktop login.
    if (!havePassword)
        return Fail("tune needs the service password: --password TEXT");
    if (password != context.settings.m_strTPassword)
        return Fail("wrong service password");

    RadioLink link;
    service::TuningBytes tuning{};
    if (!Connect(context, port, link, tuning))
        return 1;
    if (write) {
        if (!service::WriteTuning(link, values))
            return Fail("the radio did not acknowledge the tuning values");
        return 0;
    }
    std::string line;
    for (unsigned char b : tuning)
        line += (line.empty() ? "" : " ") + std::to_string(b);
    std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace
