#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSettings;
class TransferEngine;

// One memory image written into several radios at once, or several radios
// read at once: one worker per serial device, each with a transfer engine and
// a port of its own, so a radio that fails or hangs never holds up the others.
// The workers share nothing but the master image (read only) and the
// settings (read only); each radio's image is a copy of its own.
//
// What stays each radio's own on a write: its tuning block (the engine reads
// it before the first block and writes it back unchanged), and, when a range
// of ANI IDs is given, its ANI ID: the radios get the IDs of the range in the
// order of the devices.
namespace fleet {

struct RadioStatus {
    enum Outcome {
        kWaiting,   // not started
        kRunning,   // connecting, writing, verifying or reading
        kVerified,  // written and read back equal
        kWritten,   // written, not verified (verify switched off)
        kRead,      // read whole
        kRefused,   // the radio names another model; nothing was written
        kFailed,    // no port, no answer, a block or the verify failed
        kCancelled, // stopped by Cancel
    };
    std::string device;
    Outcome outcome = kWaiting;
    int percent = 0;        // of the pass under way
    bool verifying = false; // the read-back pass of a write
    std::string identity;   // the radio's identity text, printable
    unsigned char identityByte = 0;
    int aniId = 0;           // the ANI ID written (0: the master's own)
    long failedAddress = -1; // the block that failed, or where the verify differed
    // A write that ended after its first block reached the radio: the radio
    // holds part of the new image and part of its old one.
    bool partlyWritten = false;
    std::string detail; // what went wrong, as the single transfer says it
    std::string pacing; // the pacing that ran ("Pacing: answer-paced", ...)

    bool Finished() const { return outcome != kWaiting && outcome != kRunning; }
    // Verified, or written without a verify, or read whole.
    bool Succeeded() const {
        return outcome == kVerified || outcome == kWritten || outcome == kRead;
    }
};

struct Options {
    bool verify = true; // a write reads each radio back and compares
    bool force = false; // write into a radio that names another model
    int firstAniId = 0; // ANI IDs firstAniId, firstAniId + 1, ... (0: none)
};

class FleetTransfer {
public:
    // Called on a worker whenever a radio's status changed (its percent at
    // most once per percent); the handler copies what it needs and returns.
    using UpdateHandler = std::function<void(std::size_t index, const RadioStatus& status)>;

    // mode: TransferEngine::kRead or kWrite; image: the master of a write
    // (8192 bytes, kept unchanged; it must live as long as the transfer).
    FleetTransfer(int mode, const CSettings& settings, std::vector<std::string> devices,
                  const unsigned char* image = nullptr);
    // Cancels what still runs and waits for every worker.
    ~FleetTransfer();
    FleetTransfer(const FleetTransfer&) = delete;
    FleetTransfer& operator=(const FleetTransfer&) = delete;

    void SetOptions(const Options& options) { m_options = options; }
    void SetUpdateHandler(UpdateHandler handler) { m_handler = std::move(handler); }

    // One worker per device; false when already started.
    bool Start();
    // Asks every worker to stop before its next block; safe from a signal
    // handler and from any thread.
    void Cancel();
    // Waits for every worker; answers whether every radio succeeded.
    bool Wait();
    bool Finished() const;

    std::size_t Count() const { return m_devices.size(); }
    const std::vector<std::string>& Devices() const { return m_devices; }
    std::vector<RadioStatus> Statuses() const;
    // A radio's image after a read that succeeded (8192 bytes), else empty.
    std::vector<unsigned char> ReadImage(std::size_t index) const;

    // The ANI IDs a radio can hold.
    static constexpr int kFirstAniId = 1;
    static constexpr int kLastAniId = 80;

private:
    void Run(std::size_t index);
    void Update(std::size_t index, const std::function<void(RadioStatus&)>& change,
                bool tellAlways = true);

    const int m_nMode;
    const CSettings& m_settings;
    const std::vector<std::string> m_devices;
    const unsigned char* const m_pImage;
    Options m_options;
    UpdateHandler m_handler;
    mutable std::mutex m_mutex; // guards m_statuses, m_images and the engines' list
    std::vector<RadioStatus> m_statuses;
    std::vector<std::vector<unsigned char>> m_images;
    std::vector<std::unique_ptr<TransferEngine>> m_engines; // made in Start, for Cancel
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_bCancel{false};
    bool m_bStarted = false;
};

// "11-40" or "11": the first and last ANI ID of a range within 01 to 80;
// false for anything else.
bool ParseAniRange(const std::string& text, int& first, int& last);
// Stores an ANI ID (1 to 80) in an image: its two decimal digits, one per
// byte, at 0x08B1 and 0x08B2.
void SetAniId(unsigned char* image, int id);
// "verified", "refused", ... in English, for scripts.
const char* OutcomeName(RadioStatus::Outcome outcome);

} // namespace fleet
