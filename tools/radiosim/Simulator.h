#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

// The radio's side of the programming protocol on one end of a line. It takes
// the bytes the PC sent, answers each complete request from its EEPROM and
// plays the faults it was asked for. Addresses of the faults are those of the
// block requests ('R' and 'w'); -1 switches a fault off.
class CSimulator {
public:
    static constexpr std::size_t kEepromSize = 8192;
    static constexpr int kByteTimeUs = 260; // ten bit times at 38400 baud

    struct Faults {
        bool bSilentHandshake = false; // no answer to "PROGRAM"
        bool bRefuseHandshake = false; // 0x15 instead of 0x06 to "PROGRAM"
        bool bShortIdentity = false;   // 5 of the 8 identity bytes
        long nSilentFrom = -1;         // no answer to blocks at or above this address
        long nDropAt = -1;             // drop the first nDropCount answers at this address
        int nDropCount = 1;
        long nWrongFirstByteAt = -1; // read answer starting with 0x57 instead of 'R'
        long nShortAnswerAt = -1;    // read answer cut to half its length
        long nRefuseWriteAt = -1;    // 0x15 instead of 0x06 to a write
        long nSlowAt = -1;           // answer only after nSlowMs
        int nSlowMs = 900;
        long nCloseAt = -1;           // the line closes when this block is asked for
        long nLineErrorAt = -1;       // a break and garbage instead of the answer
        long nAckWithoutStoreAt = -1; // 0x06 to the write at this address, bytes not stored
        long nStrayByteAt = -1;       // one more 0x06 right behind the first answer here
        // Service commands, counted from 1 in the order they arrive (every
        // attempt counts): requests nFrom to nFrom + nCount - 1 are hit, all
        // from nFrom on when nCount is 0; nFrom -1 is off.
        struct Count {
            long nFrom = -1;
            int nCount = 1;
            bool Hits(long n) const {
                return nFrom > 0 && n >= nFrom && (nCount <= 0 || n < nFrom + nCount);
            }
        };
        Count silentTuningRead;          // 'R' at 0x08E0: no answer
        Count silentTune;                // 't': no answer
        Count refuseTune;                // 't': 0x15 instead of 0x06
        Count silentAdjust;              // 'K': no answer
        Count refuseAdjust;              // 'K': 0x15 instead of 0x06
        Count silentAdjustEnd;           // 'K' that ends the adjustment (first data byte 0):
                                         // no answer; counted among those frames alone
        Count closeAtAdjust;             // 'K': the line closes when it arrives
        Count tuneWithoutStore;          // 't': 0x06, the bytes not stored
        Count otherTuningRead;           // 'R' at 0x08E0: every data byte one higher
        long nLateAt = -1;               // the first answer to this block comes nLateMs late,
        int nLateMs = 140;               // while later requests are answered at once
        long nWrongEchoAt = -1;          // read answer header echoes another address,
        int nWrongEchoCount = 1000000;   // for the first nWrongEchoCount answers
        long nWrongLengthAt = -1;        // read answer header gives another length (the
        int nWrongLengthCount = 1000000; // data stays whole), first nWrongLengthCount answers
        // A slow radio: a request whose last byte arrives sooner than this
        // after the last answer ended is ignored (0: off).
        int nMinGapMs = 0;
        // A block write is acknowledged this long after it arrived (0: at once).
        int nStoreMs = 0;
        // The first answer to this block is held back until holdUntil.
        long nHoldAt = -1;
        enum HoldUntil {
            kUntilNextRequest,  // the next request's header came in; sent before its answer
            kUntilOtherRequest, // the same for the next request that is no repeat
            kUntilEvent,        // Release() is called (a line on --control)
        } holdUntil = kUntilNextRequest;
    };

    // What to do after the bytes were taken in.
    enum Outcome { kGoOn, kCloseLine };

    CSimulator(const std::vector<unsigned char>& eeprom, const Faults& faults);

    void SetIdentity(const std::string& text) { m_strIdentity = text; }
    void SetLineTime(bool on) { m_bLineTime = on; }
    void SetLog(std::FILE* log) { m_pLog = log; }
    // Where answers go (the pty master); -1 collects them in Sent() instead.
    void SetOutput(int fd) { m_nOutFd = fd; }

    // Called from a signal handler: pending sleeps end and Feed stops.
    static void RequestStop();

    // Takes bytes from the PC and answers every request they complete.
    Outcome Feed(const unsigned char* data, std::size_t count);

    // Microseconds until a delayed answer is due (-1: none waiting), and
    // sending those that are due.
    long long UsUntilNextAnswer() const;
    void SendDueAnswers();

    // Where a line goes for every request handled and every answer held
    // (-1: nowhere).
    void SetEvents(int fd) { m_nEventFd = fd; }
    // An answer is held until Release(): no request is taken in meanwhile.
    bool WaitingForRelease() const {
        return m_held.active && m_faults.holdUntil == Faults::kUntilEvent;
    }
    // Sends the held answer, then handles the requests that came in behind it.
    Outcome Release(const std::string& event);

    const std::vector<unsigned char>& Eeprom() const { return m_eeprom; }
    const std::vector<unsigned char>& Sent() const { return m_sent; }

private:
    Outcome Handle(std::size_t& consumed);
    Outcome HandleBlock(unsigned char command, long address, std::size_t length,
                        const unsigned char* data);
    enum ServiceFaultKind {
        kNoServiceFault,
        kServiceSilent,
        kServiceRefused,
        kServiceClose,
        kServiceNoStore,
        kServiceOtherValues,
    };
    ServiceFaultKind ServiceFault(unsigned char command, long address, std::size_t requestLength,
                                  const unsigned char* data);
    void Answer(const std::vector<unsigned char>& bytes, std::size_t requestLength,
                int delayMs = 0);
    void Send(const std::vector<unsigned char>& bytes);
    void Log(const char* format, ...);
    void Event(const std::string& line);
    // Sends a held answer when the request just identified ends its hold.
    void ReleaseBefore(const std::string& request);
    bool Hits(long faultAddress, long address) const { return faultAddress == address; }
    // Whether a complete request of requestLength bytes came too soon after
    // the last answer (--min-gap); such a request is logged and ignored.
    bool TooSoon(std::size_t requestLength, const char* what);

    std::vector<unsigned char> m_eeprom;
    Faults m_faults;
    std::vector<unsigned char> m_in;
    std::vector<unsigned char> m_sent;
    struct Pending {
        long long dueUs;
        std::vector<unsigned char> bytes;
    };
    std::deque<Pending> m_pending; // in due order: one delay for all
    std::deque<Pending> m_late;    // late answers, each on its own time
    int m_nLateMsNext = 0;         // the answer being built comes this late
    bool m_bStrayNext = false;     // the next answer gets a stray byte behind it
    bool m_bStrayDone = false;
    bool m_bLateDone = false;
    bool m_bHoldNext = false; // the answer being built is held
    bool m_bHoldDone = false;
    struct Held {
        bool active = false;
        std::string request; // "R 0130"
        std::vector<unsigned char> bytes;
    } m_held;
    std::string m_strRequest; // the request being handled, as in the log
    int m_nEventFd = -1;
    int m_nWrongEchoes = 0;
    int m_nWrongLengths = 0;
    std::string m_strIdentity;
    bool m_bProgramMode = false;
    bool m_bLineTime = false;
    int m_nDropped = 0;
    long m_nTuningReads = 0; // 'R' requests at 0x08E0 so far
    long m_nTunes = 0;       // 't' requests so far
    long m_nAdjusts = 0;     // 'K' requests so far
    long m_nAdjustEnds = 0;  // those of them that end the adjustment
    int m_nOutFd = -1;
    std::FILE* m_pLog = nullptr;
    long long m_nLastAnswerEndUs = -1; // when the last answer's last byte went out
};
