/*
 * Carries out the radio's service commands on a RadioLink: connecting, reading, writing and
 * verifying the tuning block, live adjustment frames and the inverted Manual Tune bit. Connect and
 * ConnectDevice both end in HandshakeAndRead, which closes the link when the handshake or the
 * tuning read fails, so a caller holds an open link only after kConnected. Each link command
 * checks IsOpen first, so it answers false on a closed link without sending anything.
 */
#include "core/link/ServiceCommands.h"

#include "core/link/ComPorts.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

namespace service {

namespace {

constexpr unsigned char kManualTuneBit = 0x01;

// A language text with %1, %2, ... replaced by the values, in one pass, so a
// value that holds a mark is left alone.
std::string FillIn(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // n is the value index of the digit after the mark: "%2" gives 1. A character below '1'
        // makes the subtraction negative and the cast wrap to a huge value, and a mark at the very
        // end gets 9. Either way n fails the bound test for a short list and the '%' is copied as
        // it stands.
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
        if (text[i] == '%' && n < values.size()) {
            out += values[n];
            // Skips the digit so it is not copied after the value.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Closing on failure here releases the port for both connects, so the caller never has to close a
// failed link.
ConnectResult HandshakeAndRead(const CSettings& settings, RadioLink& link, TuningBytes& tuning,
                               std::string* identity) {
    // A service session paces its commands as a transfer does; a fall-back
    // lasts until the next connect.
    link.SetPacing(RadioLink::PacingOf(settings));
    if (!Handshake(link, identity)) {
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

// Example: active, point 7 and value 0x40 give 01 00 01 07 40 FF FF FF, and point 4 gives 01 01 01
// 04 40 FF FF FF. The point is cast to a byte with no range check here.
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

// Example: WithManualTune(0xFF, true) clears bit 0 and gives 0xFE, which IsManualTuneOn reports as
// on; WithManualTune(0x00, false) gives 0x01.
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

ConnectResult Connect(const CSettings& settings, RadioLink& link, int& port, TuningBytes& tuning,
                      std::string* identity) {
    // port is written before the test, so the caller sees 0 on kNoPort.
    port = link.OpenRadioPort(settings);
    if (port == 0)
        return kNoPort;
    return HandshakeAndRead(settings, link, tuning, identity);
}

ConnectResult ConnectDevice(const CSettings& settings, RadioLink& link, const std::string& device,
                            TuningBytes& tuning, std::string* identity) {
    if (!link.OpenDevice(device, SerialPort::kRadioBaud, SerialPort::kRadioByteSize,
                         SerialPort::kNoParity, SerialPort::kOneStopBit,
                         SerialPort::kRadioReadTimeoutMs)) {
        // The note is built from the failure kind and the errno that the failed open left in the
        // link.
        messages::Show(ComPorts::NoPortMessage(
            settings,
            ComPorts::FailureNote(settings, 0, device, link.LastFailure(), link.LastError())));
        return kNoPort;
    }
    return HandshakeAndRead(settings, link, tuning, identity);
}

bool Handshake(RadioLink& link, std::string* identity) {
    std::string text;
    unsigned char identityByte = 0;
    // The identity byte is read but not passed on, and identity is written only after a successful
    // handshake.
    if (!link.IsOpen() || !link.EnterProgramMode(text, identityByte))
        return false;
    if (identity)
        *identity = text;
    return true;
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

TuneWriteResult WriteAndVerifyTuning(RadioLink& link, const TuningBytes& values,
                                     TuningBytes& readBack) {
    // On kTuneNotAcknowledged no read takes place, so readBack keeps what it held before the call.
    if (!WriteTuning(link, values))
        return kTuneNotAcknowledged;
    if (!ReadTuning(link, readBack))
        return kTuneNotReadBack;
    return readBack == values ? kTuneVerified : kTuneDiffers;
}

const char* ResultWord(TuneWriteResult result) {
    switch (result) {
    case kTuneVerified:
        return "verified";
    case kTuneNotAcknowledged:
        return "not acknowledged";
    case kTuneNotReadBack:
        return "not read back";
    case kTuneDiffers:
        return "differs";
    }
    // Reached only for a value outside the enum, since each enumerator returns inside the switch.
    return "";
}

std::vector<int> DifferingBytes(const TuningBytes& a, const TuningBytes& b) {
    std::vector<int> offsets;
    // Both arrays are TuningBytes, so a.size() bounds b as well; the offsets come out in ascending
    // order.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            offsets.push_back(static_cast<int>(i));
    return offsets;
}

std::string DifferenceMessage(const CSettings& settings, const TuningBytes& written,
                              const TuningBytes& readBack) {
    std::string text = settings.GetMessage(textid::kMsgTuneDiffers);
    if (text.empty())
        text = "The radio does not hold the tuning values that were written.";
    std::string line = settings.GetText(textid::kTuneDifferenceLine);
    if (line.empty())
        line = "%1 (byte %2): written %3, the radio holds %4";
    for (int offset : DifferingBytes(written, readBack)) {
        const auto at = static_cast<std::size_t>(offset);
        // Labels are numbered from kTuneLabelBase by offset. Example with the English fall-backs:
        // offset 3, written 20 and read 18 adds "B3 (byte 3): written 20, the radio holds 18".
        std::string label = settings.GetText(textid::kTuneLabelBase + offset);
        if (label.empty())
            label = "B" + std::to_string(offset);
        text += "\n" + FillIn(line, {label, std::to_string(offset), std::to_string(written[at]),
                                     std::to_string(readBack[at])});
    }
    return text;
}

} // namespace service
