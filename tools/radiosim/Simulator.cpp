#include "Simulator.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <termios.h>
#include <unistd.h>

namespace {

const unsigned char kProgram[] = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
constexpr unsigned char kAck = 0x06;
constexpr unsigned char kNak = 0x15;
constexpr std::size_t kHeader = 4;
constexpr long kTuningAddress = 0x08E0;

volatile std::sig_atomic_t g_stop = 0;

} // namespace

void CSimulator::RequestStop() {
    g_stop = 1;
}

CSimulator::CSimulator(const std::vector<unsigned char>& eeprom, const Faults& faults)
    : m_eeprom(eeprom), m_faults(faults) {
    m_eeprom.resize(kEepromSize, 0xFF);
    // The radio names itself with its model name and band byte.
    m_strIdentity.assign(reinterpret_cast<const char*>(m_eeprom.data()), 6);
}

void CSimulator::Log(const char* format, ...) {
    if (!m_pLog)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_pLog, format, args);
    va_end(args);
    std::fputc('\n', m_pLog);
    std::fflush(m_pLog);
}

void CSimulator::Event(const std::string& line) {
    if (m_nEventFd < 0)
        return;
    // One write per line, so a reader of a FIFO gets whole lines; a reader
    // that fell behind loses lines rather than stopping the radio.
    const std::string text = line + "\n";
    if (::write(m_nEventFd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        Log("event lost: %s", line.c_str());
}

void CSimulator::ReleaseBefore(const std::string& request) {
    if (!m_held.active)
        return;
    const Faults::HoldUntil until = m_faults.holdUntil;
    if (until == Faults::kUntilEvent ||
        (until == Faults::kUntilOtherRequest && request == m_held.request))
        return;
    // The request is in: the PC cleared its input before sending it, so the
    // held bytes reach it while it waits for this request's answer.
    Send(m_held.bytes);
    m_held.active = false;
    Log("held answer to %s sent after request %s", m_held.request.c_str(), request.c_str());
}

CSimulator::Outcome CSimulator::Release(const std::string& event) {
    if (!WaitingForRelease()) {
        Log("event %s: no answer held", event.c_str());
        return kGoOn;
    }
    Send(m_held.bytes);
    m_held.active = false;
    Log("held answer to %s sent on event %s", m_held.request.c_str(), event.c_str());
    return Feed(nullptr, 0);
}

static long long NowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void CSimulator::Answer(const std::vector<unsigned char>& answer, std::size_t requestLength,
                        int delayMs) {
    std::vector<unsigned char> bytes = answer;
    if (m_bStrayNext) {
        bytes.push_back(kAck); // sent with the answer, as a line glitch would
        m_bStrayNext = false;
    }
    // The request and the answer take their time on a real line; the answer
    // is due when its last byte would have arrived. The receiver is never
    // blocked meanwhile: answers wait in a queue, so requests arriving in the
    // meantime are still taken in (and logged) as a radio's receiver would.
    const long long lineUs =
        m_bLineTime ? static_cast<long long>((requestLength + bytes.size()) * kByteTimeUs) : 0;
    if (m_bHoldNext) {
        m_bHoldNext = false;
        m_held = {true, m_strRequest, bytes};
        Log("holding answer to %s", m_strRequest.c_str());
        Event("hold " + m_strRequest);
        return;
    }
    if (m_nLateMsNext > 0) {
        // A late answer keeps its own time; answers to later requests go out
        // before it when they are due earlier.
        Pending late{NowUs() + lineUs + m_nLateMsNext * 1000LL, bytes};
        auto at =
            std::upper_bound(m_late.begin(), m_late.end(), late,
                             [](const Pending& a, const Pending& b) { return a.dueUs < b.dueUs; });
        m_late.insert(at, late);
        m_nLateMsNext = 0;
        return;
    }
    if (lineUs > 0 || delayMs > 0 || !m_pending.empty()) {
        m_pending.push_back({NowUs() + lineUs + delayMs * 1000LL, bytes});
        return;
    }
    Send(bytes);
}

long long CSimulator::UsUntilNextAnswer() const {
    long long due = -1;
    for (const std::deque<Pending>* queue : {&m_pending, &m_late})
        if (!queue->empty() && (due < 0 || queue->front().dueUs < due))
            due = queue->front().dueUs;
    if (due < 0)
        return -1;
    long long left = due - NowUs();
    return left > 0 ? left : 0;
}

void CSimulator::SendDueAnswers() {
    for (std::deque<Pending>* queue : {&m_pending, &m_late}) {
        while (!queue->empty() && queue->front().dueUs <= NowUs()) {
            Send(queue->front().bytes);
            queue->pop_front();
        }
    }
}

bool CSimulator::TooSoon(std::size_t requestLength, const char* what) {
    if (m_faults.nMinGapMs <= 0 || m_nLastAnswerEndUs < 0)
        return false;
    // The request is complete when its last byte is in, a line time after
    // the pseudo-terminal handed it over.
    const long long arrivedUs =
        NowUs() + (m_bLineTime ? static_cast<long long>(requestLength * kByteTimeUs) : 0);
    const long long gapUs = arrivedUs - m_nLastAnswerEndUs;
    if (gapUs >= m_faults.nMinGapMs * 1000LL)
        return false;
    Log("ignored %s (%lld us after the last answer)", what, gapUs);
    return true;
}

void CSimulator::Send(const std::vector<unsigned char>& bytes) {
    m_nLastAnswerEndUs = NowUs();
    if (m_nOutFd < 0) {
        m_sent.insert(m_sent.end(), bytes.begin(), bytes.end());
        return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(m_nOutFd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

CSimulator::Outcome CSimulator::Feed(const unsigned char* data, std::size_t count) {
    if (count > 0)
        m_in.insert(m_in.end(), data, data + count);
    while (!m_in.empty() && !g_stop && !WaitingForRelease()) {
        std::size_t consumed = 0;
        Outcome outcome = Handle(consumed);
        if (consumed == 0)
            break; // a request not yet complete
        m_in.erase(m_in.begin(), m_in.begin() + static_cast<long>(consumed));
        if (outcome == kCloseLine)
            return kCloseLine;
    }
    return kGoOn;
}

CSimulator::Outcome CSimulator::Handle(std::size_t& consumed) {
    const unsigned char first = m_in[0];
    switch (first) {
    case 'P': {
        std::size_t have = std::min(m_in.size(), sizeof kProgram);
        if (std::memcmp(m_in.data(), kProgram, have) != 0) {
            consumed = 1;
            Log("? %02X", first);
            return kGoOn;
        }
        if (have < sizeof kProgram)
            return kGoOn;
        consumed = sizeof kProgram;
        if (TooSoon(consumed, "PROGRAM"))
            return kGoOn;
        ReleaseBefore("PROGRAM");
        Log("PROGRAM");
        Event("PROGRAM");
        if (m_faults.bSilentHandshake)
            return kGoOn;
        if (m_faults.bRefuseHandshake) {
            Answer({kNak}, consumed);
            return kGoOn;
        }
        m_bProgramMode = true;
        Answer({kAck}, consumed);
        return kGoOn;
    }
    case 0x02: {
        consumed = 1;
        if (TooSoon(consumed, "IDENT"))
            return kGoOn;
        ReleaseBefore("IDENT");
        Log("IDENT");
        Event("IDENT");
        if (!m_bProgramMode)
            return kGoOn;
        std::vector<unsigned char> identity(8, 0x00);
        for (std::size_t i = 0; i < 6 && i < m_strIdentity.size(); ++i)
            identity[i] = static_cast<unsigned char>(m_strIdentity[i]);
        identity[6] = m_eeprom[6];
        if (m_faults.bShortIdentity)
            identity.resize(5);
        Answer(identity, consumed);
        return kGoOn;
    }
    case kAck:
        consumed = 1;
        if (TooSoon(consumed, "ACK"))
            return kGoOn;
        ReleaseBefore("ACK");
        Log("ACK");
        Event("ACK");
        if (m_bProgramMode)
            Answer({kAck}, consumed);
        return kGoOn;
    case 'R':
    case 'w':
    case 't':
    case 'K': {
        if (m_in.size() < kHeader)
            return kGoOn;
        const long address = (static_cast<long>(m_in[1]) << 8) | m_in[2];
        const std::size_t length = m_in[3];
        const std::size_t dataLength = (first == 'R') ? 0 : length;
        char what[16];
        std::snprintf(what, sizeof what, "%c %04lX", first, address);
        ReleaseBefore(what); // the header is in, the data may follow
        if (m_in.size() < kHeader + dataLength)
            return kGoOn;
        consumed = kHeader + dataLength;
        if (TooSoon(consumed, what))
            return kGoOn;
        m_strRequest = what;
        const Outcome outcome = HandleBlock(first, address, length, m_in.data() + kHeader);
        m_bHoldNext = false; // a request left unanswered holds nothing
        Event(what);
        return outcome;
    }
    default:
        consumed = 1;
        Log("? %02X", first);
        return kGoOn;
    }
}

// The counted faults of the tuning read, the tune write and the live
// adjustment; a refusal is answered here.
CSimulator::ServiceFaultKind CSimulator::ServiceFault(unsigned char command, long address,
                                                      std::size_t requestLength,
                                                      const unsigned char* data) {
    const Faults& f = m_faults;
    if (command == 'R' && address == kTuningAddress) {
        const long n = ++m_nTuningReads;
        if (f.silentTuningRead.Hits(n))
            return kServiceSilent;
        return f.otherTuningRead.Hits(n) ? kServiceOtherValues : kNoServiceFault;
    }
    if (command == 't') {
        const long n = ++m_nTunes;
        if (f.silentTune.Hits(n))
            return kServiceSilent;
        if (f.refuseTune.Hits(n)) {
            Answer({kNak}, requestLength);
            return kServiceRefused;
        }
        return f.tuneWithoutStore.Hits(n) ? kServiceNoStore : kNoServiceFault;
    }
    if (command == 'K') {
        const long n = ++m_nAdjusts;
        // Active flag 0: the OK frame or the cancel frame.
        const bool ends = requestLength > kHeader && data[0] == 0;
        const long end = ends ? ++m_nAdjustEnds : 0;
        if (f.closeAtAdjust.Hits(n))
            return kServiceClose;
        if (f.silentAdjust.Hits(n) || (ends && f.silentAdjustEnd.Hits(end)))
            return kServiceSilent;
        if (f.refuseAdjust.Hits(n)) {
            Answer({kNak}, requestLength);
            return kServiceRefused;
        }
    }
    return kNoServiceFault;
}

CSimulator::Outcome CSimulator::HandleBlock(unsigned char command, long address, std::size_t length,
                                            const unsigned char* data) {
    std::string hex;
    if (command != 'R') {
        char two[3];
        for (std::size_t i = 0; i < length; ++i) {
            std::snprintf(two, sizeof two, "%02X", data[i]);
            hex += two;
        }
    }
    Log("%c %04lX %02zX%s%s", command, address, length, hex.empty() ? "" : " ", hex.c_str());

    const std::size_t requestLength = kHeader + (command == 'R' ? 0 : length);
    const bool inRange = static_cast<std::size_t>(address) + length <= kEepromSize;
    if (!m_bProgramMode || !inRange)
        return kGoOn; // a radio outside programming mode stays silent
    const ServiceFaultKind serviceFault = ServiceFault(command, address, requestLength, data);
    if (serviceFault == kServiceClose)
        return kCloseLine;
    if (serviceFault == kServiceSilent || serviceFault == kServiceRefused)
        return kGoOn;
    if (Hits(m_faults.nCloseAt, address))
        return kCloseLine;
    if (m_faults.nSilentFrom >= 0 && address >= m_faults.nSilentFrom &&
        (command == 'R' || command == 'w'))
        return kGoOn;
    if (Hits(m_faults.nDropAt, address) && m_nDropped < m_faults.nDropCount) {
        ++m_nDropped;
        return kGoOn;
    }
    int delayMs = Hits(m_faults.nSlowAt, address) ? m_faults.nSlowMs : 0;
    if (Hits(m_faults.nStrayByteAt, address) && !m_bStrayDone) {
        m_bStrayDone = true;
        m_bStrayNext = true;
    }
    if (Hits(m_faults.nHoldAt, address) && !m_bHoldDone) {
        m_bHoldDone = true;
        m_bHoldNext = true;
    }
    if (Hits(m_faults.nLateAt, address) && !m_bLateDone) {
        m_bLateDone = true;
        m_nLateMsNext = m_faults.nLateMs;
    }
    if (Hits(m_faults.nLineErrorAt, address)) {
        // A pseudo-terminal cannot carry a break or a framing error; the
        // break is sent for a real line and the answer is replaced by the
        // bytes a UART would deliver for a broken frame.
        if (m_nOutFd >= 0)
            ::tcsendbreak(m_nOutFd, 0);
        std::vector<unsigned char> garbage(command == 'R' ? kHeader + length : 1, 0x00);
        garbage[0] = 0xFF;
        Answer(garbage, requestLength);
        return kGoOn;
    }

    if (command == 'R') {
        std::vector<unsigned char> answer = {'R', static_cast<unsigned char>(address >> 8),
                                             static_cast<unsigned char>(address & 0xFF),
                                             static_cast<unsigned char>(length)};
        answer.insert(answer.end(), m_eeprom.begin() + address,
                      m_eeprom.begin() + address + static_cast<long>(length));
        if (Hits(m_faults.nWrongFirstByteAt, address))
            answer[0] = 0x57;
        if (Hits(m_faults.nWrongEchoAt, address) && m_nWrongEchoes < m_faults.nWrongEchoCount) {
            ++m_nWrongEchoes;
            answer[2] = static_cast<unsigned char>(answer[2] ^ 0x10); // the next block's
        }
        if (Hits(m_faults.nWrongLengthAt, address) &&
            m_nWrongLengths < m_faults.nWrongLengthCount) {
            ++m_nWrongLengths;
            answer[3] = static_cast<unsigned char>(answer[3] ^ 0x18); // 16 becomes 8
        }
        if (serviceFault == kServiceOtherValues)
            for (std::size_t i = kHeader; i < answer.size(); ++i)
                answer[i] = static_cast<unsigned char>(answer[i] + 1);
        if (Hits(m_faults.nShortAnswerAt, address))
            answer.resize(answer.size() / 2);
        Answer(answer, requestLength, delayMs);
        return kGoOn;
    }
    if (command == 'w' && Hits(m_faults.nRefuseWriteAt, address)) {
        Answer({kNak}, requestLength, delayMs);
        return kGoOn;
    }
    // 'w' and 't' store their bytes; 'K' only sets the transmitter live.
    const bool lost = (command == 'w' && Hits(m_faults.nAckWithoutStoreAt, address)) ||
                      serviceFault == kServiceNoStore;
    if (command != 'K' && !lost)
        std::memcpy(m_eeprom.data() + address, data, length);
    // A radio that takes its time to store a block acknowledges it only then.
    if (command == 'w')
        delayMs = std::max(delayMs, m_faults.nStoreMs);
    Answer({kAck}, requestLength, delayMs);
    return kGoOn;
}
