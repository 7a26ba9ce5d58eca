#pragma once

#include "core/link/SerialPort.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The radio's programming protocol on an open port. Every command is a
// request frame followed by an answer of fixed length; a request whose answer
// did not arrive in full, or whose header does not echo the request, is sent
// again, at most 4 times in all, while an answer that says no (no
// acknowledge) ends the command at once.
//
// An answer can come late, after its exchange gave up. After every exchange
// that failed, the link waits until the line has been quiet for one answer
// time and throws away what came meanwhile, so a late answer is never taken
// for the answer of the next request.
//
// Pacing: the documented pacing pauses 30 ms after each request before it
// reads the answer (and 10 ms before the first attempt of a write). Answer
// pacing waits in poll() for the answer instead and takes it the moment it is
// in and checked, within the same total time (30 ms + the read time-out). The
// first block answer that is missing, late, short or wrong under answer
// pacing switches the link to the documented pacing until SetPacing is called
// again (one transfer); the handshake always keeps the documented pacing.
class RadioLink : public SerialPort {
public:
    enum Pacing { kPaceByAnswer = 0, kPaceDocumented = 1 };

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
    static constexpr int kAnswerPauseMs = 30;    // the radio needs it before answering
    static constexpr int kWritePauseMs = 10;     // before the first attempt of a write
    static constexpr int kMaxQuietWaitMs = 1000; // a line that never goes quiet

    // "PROGRAM" / 0x06, 0x02 / 8 identity bytes, 0x06 / 0x06. The identity
    // text (bytes 0 to 5) and byte 6 are set only when all three steps passed.
    bool EnterProgramMode(std::string& identityText, unsigned char& identityByte);
    // Reads n bytes (n <= 251) at address into dest; dest unchanged on failure.
    bool ReadBlock(std::uint16_t address, std::size_t n, unsigned char* dest);
    bool WriteBlock(std::uint16_t address, std::size_t n, const unsigned char* source);
    bool TuneWrite(std::uint16_t address, std::size_t n, const unsigned char* source);
    bool AdjustLive(std::uint16_t address, std::size_t n, const unsigned char* source);

    // Whether the last failed write, tune or adjust command was answered with
    // something other than an acknowledge (the radio said no), rather than
    // not answered at all.
    bool LastCommandRefused() const { return m_bRefused; }

    // The pacing asked for; a new call starts a new transfer, so an earlier
    // fall-back is forgotten. The trace names the pacing.
    void SetPacing(Pacing pacing);
    // The pacing of the settings ([Link] Pacing).
    static Pacing PacingOf(const CSettings& settings);
    Pacing RequestedPacing() const { return m_nPacing; }
    // Whether block commands are paced by the answer right now.
    bool AnswerPaced() const { return m_nPacing == kPaceByAnswer && m_nFallBackAddress < 0; }
    // The address of the block request whose answer made the link fall back
    // to the documented pacing, -1 while it has not.
    long FallBackAddress() const { return m_nFallBackAddress; }

private:
    // echoLength leading bytes of the answer must repeat the request.
    bool Exchange(const unsigned char* request, std::size_t requestLength, unsigned char* answer,
                  std::size_t answerLength, std::size_t echoLength);
    bool ExchangeWithRetries(const unsigned char* request, std::size_t requestLength,
                             unsigned char* answer, std::size_t answerLength, int retries,
                             std::size_t echoLength = 0);
    // Line quiet this long after a failed exchange: one answer's time-out.
    int QuietMs() const;
    bool SendCommand(unsigned char command, unsigned char lengthByte, std::uint16_t address,
                     std::size_t n, const unsigned char* source);

    // An exchange under answer pacing: the answer is taken as soon as it is in.
    bool ExchangeByAnswer(const unsigned char* request, std::size_t requestLength,
                          unsigned char* answer, std::size_t answerLength, std::size_t echoLength);
    void FallBack(const unsigned char* request, std::size_t requestLength);

    bool m_bRefused = false;
    Pacing m_nPacing = kPaceByAnswer;
    long m_nFallBackAddress = -1;
    bool m_bBlockCommand = false; // the exchange under way may be paced by its answer
};
