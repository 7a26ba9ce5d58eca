#pragma once

#include "core/codec/MemoryMap.h"
#include "core/link/RadioLink.h"

#include <array>
#include <cstdint>
#include <string>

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
// on kConnected.
ConnectResult Connect(RadioLink& link, int& port, TuningBytes& tuning);
// The same on one device named by its path (1143 with the reason when it does
// not open).
ConnectResult ConnectDevice(RadioLink& link, const std::string& device, TuningBytes& tuning);

bool Handshake(RadioLink& link);
// Tuning bytes 0 to 15 from the radio; tuning unchanged on failure.
bool ReadTuning(RadioLink& link, TuningBytes& tuning);
// 't' with tuning bytes 0 to 15; true when the radio acknowledged.
bool WriteTuning(RadioLink& link, const TuningBytes& tuning);
// 'K' with one frame; true when the radio acknowledged.
bool SendAdjust(RadioLink& link, const AdjustFrame& frame);

} // namespace service
