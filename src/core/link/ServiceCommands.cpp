#include "core/link/ServiceCommands.h"

#include "core/link/ComPorts.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

namespace service {

namespace {

constexpr unsigned char kManualTuneBit = 0x01;

ConnectResult HandshakeAndRead(RadioLink& link, TuningBytes& tuning) {
    if (!Handshake(link)) {
        link.Close();
        return kNoHandshake;
    }
    if (!ReadTuning(link, tuning)) {
        link.Close();
        return kNoTuning;
    }
    return kConnected;
}

} // namespace

AdjustFrame MakeAdjustFrame(bool active, int point, unsigned char value) {
    const auto s = static_cast<unsigned char>(point);
    return {static_cast<unsigned char>(active ? 1 : 0),
            static_cast<unsigned char>(point < 6 ? 1 : 0),
            static_cast<unsigned char>(point % 3),
            s,
            value,
            0xFF,
            0xFF,
            0xFF};
}

AdjustFrame CancelFrame() {
    return {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}

bool IsManualTuneOn(unsigned char optionByte) {
    return (optionByte & kManualTuneBit) == 0;
}

unsigned char WithManualTune(unsigned char optionByte, bool on) {
    return static_cast<unsigned char>(on ? (optionByte & ~kManualTuneBit)
                                         : (optionByte | kManualTuneBit));
}

int MessageOf(ConnectResult result) {
    switch (result) {
    case kNoHandshake:
        return textid::kMsgNoAnswer;
    case kNoTuning:
        return textid::kMsgTuneReadFailed;
    default:
        return 0;
    }
}

ConnectResult Connect(RadioLink& link, int& port, TuningBytes& tuning) {
    port = link.OpenRadioPort();
    if (port == 0)
        return kNoPort;
    return HandshakeAndRead(link, tuning);
}

ConnectResult ConnectDevice(RadioLink& link, const std::string& device, TuningBytes& tuning) {
    if (!link.OpenDevice(device, SerialPort::kRadioBaud, SerialPort::kRadioByteSize,
                         SerialPort::kNoParity, SerialPort::kOneStopBit,
                         SerialPort::kRadioReadTimeoutMs)) {
        const CSettings& settings = CSettings::Instance();
        messages::Show(ComPorts::NoPortMessage(
            settings,
            ComPorts::FailureNote(settings, 0, device, link.LastFailure(), link.LastError())));
        return kNoPort;
    }
    return HandshakeAndRead(link, tuning);
}

bool Handshake(RadioLink& link) {
    std::string identity;
    unsigned char identityByte = 0;
    return link.IsOpen() && link.EnterProgramMode(identity, identityByte);
}

bool ReadTuning(RadioLink& link, TuningBytes& tuning) {
    return link.IsOpen() && link.ReadBlock(kTuningAddress, tuning.size(), tuning.data());
}

bool WriteTuning(RadioLink& link, const TuningBytes& tuning) {
    return link.IsOpen() && link.TuneWrite(kTuningAddress, tuning.size(), tuning.data());
}

bool SendAdjust(RadioLink& link, const AdjustFrame& frame) {
    return link.IsOpen() && link.AdjustLive(kTuningAddress, frame.size(), frame.data());
}

} // namespace service
