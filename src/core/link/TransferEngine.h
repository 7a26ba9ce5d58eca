#pragma once

#include "core/link/RadioLink.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CSettings;

// Moves the whole 8192-byte memory image between the PC and the radio in 512
// blocks of 16 bytes, in address order. It reports by events that carry the
// transfer message numbers (1134 to 1139) and their lParam, so a dialog can
// show them as they come. It runs on the caller's thread (Execute) or on a
// worker of its own (Start); each event is delivered on the thread that runs
// the transfer and the next block waits until the handler returned.
//
// A read fills a buffer of its own; the caller's image receives it only when
// all 512 blocks arrived, so a failed or cancelled read leaves it untouched.
// A write can verify: after its last block it reads the radio back and
// compares, block by block, so a block the radio acknowledged without storing
// it is found.
class TransferEngine {
public:
    enum Mode { kRead = 0, kWrite = 1 };
    enum Result {
        kIdle,            // nothing run yet, or running
        kComplete,        // every block moved
        kNoPort,          // no COM port opened (message 1143 was shown)
        kHandshakeFailed, // the radio did not enter programming mode
        kModelRejected,   // the model check refused the radio
        kBlockFailed,     // a block failed; FailedAddress() says which
        kCancelled,       // Cancel() stopped it between two blocks
        kVerifyFailed,    // written, but the radio read back differs (or did not answer)
    };

    // Event numbers; they double as language message numbers.
    static constexpr int kMsgBlockRead = 1134;    // lParam: percent
    static constexpr int kMsgBlockWritten = 1135; // lParam: percent
    static constexpr int kMsgReadComplete = 1136;
    static constexpr int kMsgWriteComplete = 1137;
    static constexpr int kMsgReadFailed = 1138;  // lParam: block address
    static constexpr int kMsgWriteFailed = 1139; // lParam: block address
    static constexpr int kMsgNoPort = 1143;      // already shown to the user
    static constexpr int kMsgHandshakeFailed = 1146;
    // Cancel and verify (see core/link/TransferTexts.h): the read-back's
    // progress (lParam: percent) and its ends; the cancel of a read, or of a
    // write before its first block, and of a write under way (lParam: the
    // first block not written).
    static constexpr int kMsgBlockVerified = 2196;
    static constexpr int kMsgCancelled = 2190;
    static constexpr int kMsgWriteCancelled = 2191;
    static constexpr int kMsgVerifyFailed = 2192;     // lParam: first address that differs
    static constexpr int kMsgVerifyReadFailed = 2193; // lParam: block address
    static constexpr int kMsgVerifyCancelled = 2194;

    static constexpr std::size_t kImageSize = 8192;
    static constexpr std::size_t kBlockCount = kImageSize / RadioLink::kBlockSize;
    static constexpr long kLastBlockAddress = kImageSize - RadioLink::kBlockSize; // 0x1FF0

    using EventHandler = std::function<void(int message, long lParam)>;
    // Called after the handshake with the mode, the identity text, 0 and the
    // identity byte; false stops the transfer (the hook tells the user why).
    using ModelCheck = std::function<bool(int mode, const std::string& identityText, int reserved,
                                          unsigned char identityByte)>;

    // image: 8192 bytes, the destination of a read or the source of a write;
    // it must live as long as the engine.
    TransferEngine(int mode, unsigned char* image);
    // Cancels a running transfer and waits for its worker; closes the port.
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    void SetEventHandler(EventHandler handler) { m_handler = std::move(handler); }
    void SetModelCheck(ModelCheck check) { m_modelCheck = std::move(check); }
    // Whether a write reads the radio back and compares (off until set).
    void SetVerify(bool verify) { m_bVerify = verify; }
    // What the user chose: VerifyWrite of section Setting in Settings.ini,
    // on unless it is 0.
    static bool VerifyWanted(const CSettings& settings);

    // Opens the radio's port (the settings' m_nComPort first, then COM1 to
    // COM16), stores the port that opened in m_nComPort, enters programming
    // mode and runs the model check. ConnectDevice does the same on a device
    // named by its path and leaves m_nComPort alone.
    Result Connect(CSettings& settings);
    Result ConnectDevice(const std::string& device);
    // The block loop on a connected link.
    Result RunBlocks();
    // Connect, then RunBlocks.
    Result Execute(CSettings& settings);

    // The same two on a worker thread; false while a worker is running. After
    // a failure a new Start tries the whole transfer again. Settings are
    // touched by the worker (m_nComPort) only while it connects, and the port
    // search shows message 1143 through messages::Show on the worker, so the
    // desktop's message handler has to hand it to the user-interface thread.
    bool Start(CSettings& settings);
    bool StartBlocks();
    // Asks a running transfer to stop before its next block; safe from a
    // signal handler. ClearCancel takes a request back before a new attempt.
    void Cancel() { m_bCancel = true; }
    void ClearCancel() { m_bCancel = false; }
    // Waits for the worker to end; answers its result.
    Result Wait();

    // What the user reads for an event: the progress line of 1134 and 1135
    // (language texts 1604 and 1605 with the percentage), the language
    // message of the others (1138 and 1139 with the block address; 1146
    // followed by the port when one is given; for 1139 at block 0x0000 that
    // the radio refused, message 2047: nothing was written).
    static std::string EventText(const CSettings& settings, int message, long lParam,
                                 const std::string& port = std::string(), bool refused = false);
    // The same with the port this engine opened and whether the radio
    // refused the block that failed.
    std::string Text(const CSettings& settings, int message, long lParam) const {
        return EventText(settings, message, lParam, m_strPortName, m_bRefused);
    }

    static int ReadPercent(long address) { return static_cast<int>(address * 100 / 8176); }
    static int WritePercent(std::size_t block) {
        return static_cast<int>((block + 1) * 100 / kBlockCount);
    }

    int Mode() const { return m_nMode; }
    Result LastResult() const { return m_result; }
    long FailedAddress() const { return m_nFailedAddress; }
    int PortNumber() const { return m_nPort; }
    // "COM3 (/dev/ttyUSB0)", or the device path given to ConnectDevice.
    const std::string& PortName() const { return m_strPortName; }
    const std::string& IdentityText() const { return m_strIdentity; }
    unsigned char IdentityByte() const { return m_chIdentityByte; }
    RadioLink& Link() { return m_link; }

private:
    Result Handshake();
    Result Verify();
    Result Stop(Result result, int message, long lParam);
    void Send(int message, long lParam);
    void Join();
    bool Launch(std::function<void()> work);

    const int m_nMode;
    unsigned char* const m_pImage;
    RadioLink m_link;
    std::vector<unsigned char> m_readBuffer;
    EventHandler m_handler;
    ModelCheck m_modelCheck;
    std::thread m_worker;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bRunning{false};
    bool m_bVerify = false;
    Result m_result = kIdle;
    long m_nFailedAddress = -1;
    int m_nPort = 0;
    std::string m_strPortName;
    bool m_bRefused = false; // the failed block was refused, not unanswered
    std::string m_strIdentity;
    unsigned char m_chIdentityByte = 0;
};
