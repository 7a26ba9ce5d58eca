#pragma once

#include "core/link/SerialPort.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The radio's programming protocol on an open port. Every command is a
// request frame followed by an answer of fixed length; a request whose answer
// did not arrive in full is sent again, at most 4 times in all, while an
// answer that arrived but says no (wrong first byte, no acknowledge) ends the
// command at once.
class RadioLink : public SerialPort {
public:
    static constexpr unsigned char kAck = 0x06;
    static constexpr unsigned char kIdentityRequest = 0x02;
    static constexpr unsigned char kCmdRead = 0x52;   // 'R'
    static constexpr unsigned char kCmdWrite = 0x77;  // 'w', lower case
    static constexpr unsigned char kCmdTune = 0x74;   // 't'
    static constexpr unsigned char kCmdAdjust = 0x4B; // 'K'
    static constexpr std::size_t kBlockSize = 16;
    static constexpr std::size_t kAdjustSize = 8;
    static constexpr std::size_t kIdentityLength = 8;
    static constexpr std::size_t kIdentityTextLength = 6;
    static constexpr int kRetries = 3;
    static constexpr int kAnswerPauseMs = 30; // the radio needs it before answering
    static constexpr int kWritePauseMs = 10;  // before the first attempt of a write

    // "PROGRAM" / 0x06, 0x02 / 8 identity bytes, 0x06 / 0x06. The identity
    // text (bytes 0 to 5) and byte 6 are set only when all three steps passed.
    bool EnterProgramMode(std::string& identityText, unsigned char& identityByte);
    // Reads n bytes (n <= 251) at address into dest; dest unchanged on failure.
    bool ReadBlock(std::uint16_t address, std::size_t n, unsigned char* dest);
    bool WriteBlock(std::uint16_t address, std::size_t n, const unsigned char* source);
    bool TuneWrite(std::uint16_t address, std::size_t n, const unsigned char* source);
    bool AdjustLive(std::uint16_t address, std::size_t n, const unsigned char* source);

private:
    bool Exchange(const unsigned char* request, std::size_t requestLength, unsigned char* answer,
                  std::size_t answerLength);
    bool ExchangeWithRetries(const unsigned char* request, std::size_t requestLength,
                             unsigned char* answer, std::size_t answerLength, int retries);
    bool SendCommand(unsigned char command, unsigned char lengthByte, std::uint16_t address,
                     std::size_t n, const unsigned char* source);
};
