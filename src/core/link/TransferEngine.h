#pragma once

#include "core/codec/MemoryMap.h"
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
// the transfer and the next block waits until the handler returned. Progress
// comes at most once per percent of each pass.
//
// Engines share nothing: several can run at once, each on its own port and
// worker (only the serial trace file is common, and it is locked).
//
// A read fills a buffer of its own; the caller's image receives it only when
// all 512 blocks arrived, so a failed or cancelled read leaves it untouched.
// A write can verify: after its last block it reads the radio back and
// compares, block by block, so a block the radio acknowledged without storing
// it is found.
//
// A write keeps the radio's own tuning block (its power and tuning
// calibration, 16 bytes at 0x08E0 that service staff set for each radio):
// before the first block it reads the radio's tuning bytes, and when the
// image holds others the tuning check chooses; without a check the radio's
// own values stay. What is sent (and verified) is then the image with the
// radio's tuning bytes in that block; the caller's image never changes.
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
    // The radio's tuning block could not be read before a write; nothing was
    // written (lParam: its address).
    static constexpr int kMsgTuningReadFailed = 2241;

    static constexpr std::size_t kImageSize = 8192;
    static constexpr std::size_t kBlockCount = kImageSize / RadioLink::kBlockSize;
    static constexpr long kLastBlockAddress = kImageSize - RadioLink::kBlockSize; // 0x1FF0

    using EventHandler = std::function<void(int message, long lParam)>;
    // Called after the handshake with the mode, the identity text, 0 and the
    // identity byte; false stops the transfer (the hook tells the user why).
    using ModelCheck = std::function<bool(int mode, const std::string& identityText, int reserved,
                                          unsigned char identityByte)>;

    // The radio's own tuning block: the part of the image that the service
    // functions set for each radio.
    static constexpr long kTuningAddress = memmap::kTuning; // 0x08E0
    static constexpr std::size_t kTuningSize = memmap::kTuningRadioBytes;
    enum TuningChoice {
        kKeepRadioTuning,  // write the radio's own tuning bytes back unchanged
        kWriteImageTuning, // write the image's tuning bytes over the radio's
        kStopWrite,        // write nothing (the write ends as cancelled)
    };
    // Asked on a write when the radio's tuning bytes differ from the image's,
    // with both (16 bytes each), after the model check and before the first
    // block.
    using TuningCheck = std::function<TuningChoice(const unsigned char* radioTuning,
                                                   const unsigned char* imageTuning)>;

    // image: 8192 bytes, the destination of a read or the source of a write;
    // it must live as long as the engine.
    TransferEngine(int mode, unsigned char* image);
    // Cancels a running transfer and waits for its worker; closes the port.
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    void SetEventHandler(EventHandler handler) { m_handler = std::move(handler); }
    void SetModelCheck(ModelCheck check) { m_modelCheck = std::move(check); }
    void SetTuningCheck(TuningCheck check) { m_tuningCheck = std::move(check); }
    // A device ConnectDevice cannot open is shown to the user (message 1143
    // and why); a caller that reports each port itself (several radios at
    // once) switches that off and reads NoPortNote.
    void SetQuietNoPort(bool quiet) { m_bQuietNoPort = quiet; }
    const std::string& NoPortNote() const { return m_strNoPortNote; }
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
    Result ConnectDevice(const CSettings& settings, const std::string& device);
    // The block loop on a connected link (a write reads the radio's tuning
    // bytes first).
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
    // the radio refused, message 2047: nothing was written; 2241 with the
    // address of the tuning block).
    static std::string EventText(const CSettings& settings, int message, long lParam,
                                 const std::string& port = std::string(), bool refused = false);
    // The same with the port this engine opened and whether the radio
    // refused the block that failed.
    std::string Text(const CSettings& settings, int message, long lParam) const {
        return EventText(settings, message, lParam, m_strPortName, m_bRefused);
    }

    // Which pacing the last transfer ran ([Link] Pacing, taken by Connect):
    // "Pacing: answer-paced", "Pacing: documented", or the address where it
    // fell back to the documented pacing (language texts 2340 to 2342).
    std::string PacingText(const CSettings& settings) const;
    RadioLink::Pacing Pacing() const { return m_nPacing; }
    // Sets the pacing of the next transfer (Connect sets the settings' own).
    void SetPacing(RadioLink::Pacing pacing) { m_nPacing = pacing; }
    // The block whose answer made the last transfer fall back, -1 for none.
    long FallBackAddress() const { return m_link.FallBackAddress(); }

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

    // After a write got past its tuning read: whether the radio's tuning
    // bytes differed from the image's, the radio's bytes as read, and
    // whether the image's bytes were written over them.
    bool TuningDiffered() const { return m_bTuningDiffered; }
    const unsigned char* RadioTuning() const { return m_radioTuning; }
    bool ImageTuningWritten() const { return m_bImageTuningWritten; }

    // The question of a tuning check: message 2240 and what its answers do
    // (text 2243), then the radio's and the image's bytes in hexadecimal on
    // lines of their own after their labels.
    static std::string TuningQuestion(const CSettings& settings, const unsigned char* radioTuning,
                                      const unsigned char* imageTuning);
    // "10 11 12 ..." for 16 tuning bytes.
    static std::string TuningHex(const unsigned char* tuning);

private:
    Result Handshake();
    // A write's image as it goes to the radio, tuning choice made; false
    // when the write ended (tuning read failed, stopped, cancelled).
    bool PrepareWrite();
    Result Verify();
    Result Stop(Result result, int message, long lParam);
    void Send(int message, long lParam);
    // A progress event, sent only when its percentage changed.
    void SendProgress(int message, int percent);
    void Join();
    bool Launch(std::function<void()> work);

    const int m_nMode;
    unsigned char* const m_pImage;
    RadioLink m_link;
    std::vector<unsigned char> m_readBuffer;
    std::vector<unsigned char> m_writeImage; // what a write sends and verifies
    EventHandler m_handler;
    ModelCheck m_modelCheck;
    TuningCheck m_tuningCheck;
    unsigned char m_radioTuning[kTuningSize] = {};
    bool m_bTuningDiffered = false;
    bool m_bImageTuningWritten = false;
    std::thread m_worker;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bRunning{false};
    bool m_bVerify = false;
    bool m_bQuietNoPort = false;
    std::string m_strNoPortNote; // why ConnectDevice's device did not open
    RadioLink::Pacing m_nPacing = RadioLink::kPaceByAnswer;
    int m_nProgressMessage = 0; // the last progress event sent, and its percentage
    int m_nProgressPercent = -1;
    Result m_result = kIdle;
    long m_nFailedAddress = -1;
    int m_nPort = 0;
    std::string m_strPortName;
    bool m_bRefused = false; // the failed block was refused, not unanswered
    std::string m_strIdentity;
    unsigned char m_chIdentityByte = 0;
};
