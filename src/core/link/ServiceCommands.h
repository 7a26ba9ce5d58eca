#pragma once

#include "core/codec/MemoryMap.h"
#include "core/link/RadioLink.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSettings;

// The service commands of the radio: reading and writing the 16 tuning bytes
// at 0x08E0, the live adjustment frames, and the Manual Tune flag of option
// byte 0x08A1. Nothing here shows a message except the port search (1143);
// callers pick the message for each result.
namespace service {

constexpr std::uint16_t kTuningAddress = memmap::kTuning;
constexpr int kTuningRadioBytes = memmap::kTuningRadioBytes;
constexpr int kAdjustPointCount = memmap::kTuningBytes; // point s is tuning byte s
constexpr int kManualTuneOption = 1;                    // option byte 0x08A1

using TuningBytes = std::array<unsigned char, kTuningRadioBytes>;
using AdjustFrame = std::array<unsigned char, RadioLink::kAdjustSize>;

// What the program knows of the radio on a link: its identity and the tuning
// bytes its memory holds, as last read, or written and read back.
struct RadioTuning {
    std::string identity;
    TuningBytes bytes{};
    bool known = false;
};

// Frame of point s (0 to 21): active flag, s < 6, s mod 3, s, the value and
// three 0xFF.
AdjustFrame MakeAdjustFrame(bool active, int point, unsigned char value);
// Ends the live adjustment whatever point was selected: 0x00 and seven 0xFF.
AdjustFrame CancelFrame();

// Manual Tune is bit 0 of 0x08A1, stored inverted (0 means on); the other
// seven bits belong to other options.
bool IsManualTuneOn(unsigned char optionByte);
unsigned char WithManualTune(unsigned char optionByte, bool on);

enum ConnectResult {
    kConnected,   // port open, programming mode, tuning bytes read
    kNoPort,      // no port opened; message 1143 has been shown
    kNoHandshake, // the radio did not answer the handshake (message 1146)
    kNoTuning,    // the tuning bytes did not arrive (message 1147)
};

// The message number of a failed connect, 0 for kConnected and kNoPort
// (whose message the port search has shown).
int MessageOf(ConnectResult result);

// Port search (the stored port, then COM1 to COM16), handshake and read of the
// tuning bytes. port receives the port that opened (0 when none). On any
// failure after the port opened the port is closed again; tuning changes only
// on kConnected. identity, when given, receives the radio's six identity
// characters on kConnected. The link takes the pacing of the settings.
ConnectResult Connect(const CSettings& settings, RadioLink& link, int& port, TuningBytes& tuning,
                      std::string* identity = nullptr);
// The same on one device named by its path (1143 with the reason when it does
// not open).
ConnectResult ConnectDevice(const CSettings& settings, RadioLink& link, const std::string& device,
                            TuningBytes& tuning, std::string* identity = nullptr);

bool Handshake(RadioLink& link, std::string* identity = nullptr);
// Tuning bytes 0 to 15 from the radio; tuning unchanged on failure.
bool ReadTuning(RadioLink& link, TuningBytes& tuning);
// 't' with tuning bytes 0 to 15; true when the radio acknowledged.
bool WriteTuning(RadioLink& link, const TuningBytes& tuning);
// 'K' with one frame; true when the radio acknowledged.
bool SendAdjust(RadioLink& link, const AdjustFrame& frame);

// A tuning write and the read that checks it. A radio can acknowledge the
// 't' and still keep its old values (or some of them), so the bytes are read
// back and compared before the write counts as done.
enum TuneWriteResult {
    kTuneVerified,        // acknowledged, and the read back equals what was sent
    kTuneNotAcknowledged, // the 't' was refused or not answered (message 3142)
    kTuneNotReadBack,     // acknowledged, but the read back failed (message 2261)
    kTuneDiffers,         // the read back differs (DifferenceMessage)
};
// readBack receives what the radio answered when the read back arrived.
TuneWriteResult WriteAndVerifyTuning(RadioLink& link, const TuningBytes& values,
                                     TuningBytes& readBack);
// One word for a result, as the tuning backups record it.
const char* ResultWord(TuneWriteResult result);

// The offsets (0 to 15) at which two sets of tuning bytes differ.
std::vector<int> DifferingBytes(const TuningBytes& a, const TuningBytes& b);
// What the user reads when the read back differs: message 2260, then one
// line for each differing byte with its offset, its label (text 3500 +
// offset), the value written and the value the radio holds.
std::string DifferenceMessage(const CSettings& settings, const TuningBytes& written,
                              const TuningBytes& readBack);

} // namespace service
