#include "core/link/RadioLink.h"

#include "core/settings/Settings.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const unsigned char kProgram[] = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
constexpr std::size_t kHeaderLength = 4; // command, address high, address low, length
constexpr std::size_t kMaxData = 255 - kHeaderLength;

} // namespace

int RadioLink::QuietMs() const {
    const std::uint32_t timeout = ReadTimeout() != 0 ? ReadTimeout() : kRadioReadTimeoutMs;
    return kAnswerPauseMs + static_cast<int>(timeout);
}

RadioLink::Pacing RadioLink::PacingOf(const CSettings& settings) {
    return settings.m_pacing == CSettings::LinkPacing::Documented ? kPaceDocumented : kPaceByAnswer;
}

void RadioLink::SetPacing(Pacing pacing) {
    m_nPacing = pacing;
    m_nFallBackAddress = -1;
    TraceNote(pacing == kPaceByAnswer ? "pacing: answer-paced" : "pacing: documented");
}

void RadioLink::FallBack(const unsigned char* request, std::size_t requestLength) {
    m_nFallBackAddress = requestLength >= 3 ? (static_cast<long>(request[1]) << 8) | request[2] : 0;
    char note[64];
    std::snprintf(note, sizeof note, "pacing: fell back to documented at 0x%04lX",
                  m_nFallBackAddress);
    TraceNote(note);
}

bool RadioLink::ExchangeByAnswer(const unsigned char* request, std::size_t requestLength,
                                 unsigned char* answer, std::size_t answerLength,
                                 std::size_t echoLength) {
    PurgeInput();
    Write(request, requestLength);
    // The same total wait as the documented pause and read time-out, spent in
    // poll() so that the answer is taken the moment its last byte is in.
    const std::uint32_t timeout = ReadTimeout();
    if (timeout != 0)
        SetReadTimeout(timeout + kAnswerPauseMs);
    // Bytes already behind a whole answer are none a radio sends: a line
    // that carries strays is one where a stray could pass for the next
    // answer, so the answer is not taken and the pause comes back.
    const bool complete = Read(answer, answerLength) == answerLength &&
                          std::memcmp(answer, request, echoLength) == 0 && !InputWaiting();
    SetReadTimeout(timeout);
    if (!complete) {
        // The rest of this transfer goes at the documented pacing: a radio
        // that missed this answer may need the pause.
        FallBack(request, requestLength);
        DiscardUntilQuiet(QuietMs(), kMaxQuietWaitMs);
    }
    return complete;
}

bool RadioLink::Exchange(const unsigned char* request, std::size_t requestLength,
                         unsigned char* answer, std::size_t answerLength, std::size_t echoLength) {
    if (m_bBlockCommand && AnswerPaced())
        return ExchangeByAnswer(request, requestLength, answer, answerLength, echoLength);
    PurgeInput();
    Write(request, requestLength); // a failed write shows as a missing answer
    Pause(kAnswerPauseMs);
    // A block's answer with bytes behind it is no answer either: a late
    // acknowledgement can land after the purge, right in front of this
    // block's own (a refusal, say).
    const bool complete = Read(answer, answerLength) == answerLength &&
                          std::memcmp(answer, request, echoLength) == 0 &&
                          !(m_bBlockCommand && InputWaiting());
    // The purge before the next request is not enough: a late answer arrives
    // after it, while the next request waits for its own answer.
    if (!complete)
        DiscardUntilQuiet(QuietMs(), kMaxQuietWaitMs);
    return complete;
}

bool RadioLink::ExchangeWithRetries(const unsigned char* request, std::size_t requestLength,
                                    unsigned char* answer, std::size_t answerLength, int retries,
                                    std::size_t echoLength) {
    if (echoLength > requestLength || echoLength > answerLength)
        return false;
    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (Exchange(request, requestLength, answer, answerLength, echoLength))
            return true;
    }
    return false;
}

bool RadioLink::EnterProgramMode(std::string& identityText, unsigned char& identityByte) {
    unsigned char ack = 0;
    if (!ExchangeWithRetries(kProgram, sizeof kProgram, &ack, 1, kRetries) || ack != kAck)
        return false;
    unsigned char identity[kIdentityLength] = {};
    const unsigned char identityRequest = kIdentityRequest;
    if (!ExchangeWithRetries(&identityRequest, 1, identity, kIdentityLength, kRetries))
        return false;
    const unsigned char confirm = kAck;
    ack = 0;
    if (!ExchangeWithRetries(&confirm, 1, &ack, 1, kRetries) || ack != kAck)
        return false;
    identityText.assign(reinterpret_cast<const char*>(identity), kIdentityTextLength);
    identityByte = identity[kIdentityTextLength];
    return true;
}

bool RadioLink::ReadBlock(std::uint16_t address, std::size_t n, unsigned char* dest) {
    if (!dest || n == 0 || n > kMaxData)
        return false;
    const unsigned char request[kHeaderLength] = {
        kCmdRead, static_cast<unsigned char>(address >> 8),
        static_cast<unsigned char>(address & 0xFF), static_cast<unsigned char>(kBlockSize)};
    std::vector<unsigned char> answer(kHeaderLength + n);
    // The answer's header repeats the request: command, address, length. An
    // answer to another request (a late one) is as good as none.
    m_bBlockCommand = true;
    const bool answered = ExchangeWithRetries(request, sizeof request, answer.data(), answer.size(),
                                              kRetries, kHeaderLength);
    m_bBlockCommand = false;
    if (!answered)
        return false;
    std::memcpy(dest, answer.data() + kHeaderLength, n);
    return true;
}

bool RadioLink::SendCommand(unsigned char command, unsigned char lengthByte, std::uint16_t address,
                            std::size_t n, const unsigned char* source) {
    m_bRefused = false;
    if (!source || n > kMaxData)
        return false;
    std::vector<unsigned char> request(kHeaderLength + n);
    request[0] = command;
    request[1] = static_cast<unsigned char>(address >> 8);
    request[2] = static_cast<unsigned char>(address & 0xFF);
    request[3] = lengthByte;
    std::memcpy(request.data() + kHeaderLength, source, n);
    // Under answer pacing the next block goes as soon as the last one was
    // acknowledged.
    if (!AnswerPaced())
        Pause(kWritePauseMs);
    unsigned char ack = 0;
    m_bBlockCommand = true;
    const bool answered = ExchangeWithRetries(request.data(), request.size(), &ack, 1, kRetries);
    m_bBlockCommand = false;
    m_bRefused = answered && ack != kAck;
    return answered && ack == kAck;
}

bool RadioLink::WriteBlock(std::uint16_t address, std::size_t n, const unsigned char* source) {
    return SendCommand(kCmdWrite, static_cast<unsigned char>(kBlockSize), address, n, source);
}

bool RadioLink::TuneWrite(std::uint16_t address, std::size_t n, const unsigned char* source) {
    return SendCommand(kCmdTune, static_cast<unsigned char>(kBlockSize), address, n, source);
}

bool RadioLink::AdjustLive(std::uint16_t address, std::size_t n, const unsigned char* source) {
    return SendCommand(kCmdAdjust, static_cast<unsigned char>(kAdjustSize), address, n, source);
}
