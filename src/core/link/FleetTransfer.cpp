/*
 * Runs one transfer per device, each on its own thread, and collects every radio's outcome under
 * one mutex. Start prepares a private image and a TransferEngine for each device before any worker
 * starts. Run then drives that engine through connecting, the identity check and the block
 * transfer, reporting each step through Update, which changes the status under the lock and calls
 * the handler outside it. Cancel sets a flag and forwards to each engine. Wait joins the threads,
 * and Statuses, ReadImage and Finished read the shared table at any time.
 */
#include "core/link/FleetTransfer.h"

#include "core/codec/MemoryMap.h"
#include "core/link/RadioIdentity.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"

#include <cstdlib>
#include <cstring>

namespace fleet {

FleetTransfer::FleetTransfer(int mode, const CSettings& settings, std::vector<std::string> devices,
                             const unsigned char* image)
    : m_nMode(mode), m_settings(settings), m_devices(std::move(devices)), m_pImage(image) {
    // Statuses are sized here rather than in Start, so Statuses and Finished work before Start.
    // Each one begins as kWaiting with its device.
    m_statuses.resize(m_devices.size());
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        m_statuses[i].device = m_devices[i];
}

FleetTransfer::~FleetTransfer() {
    // Cancel comes first so the workers are asked to stop before Wait joins them. Both calls do
    // nothing harmful when Start was never called.
    Cancel();
    Wait();
}

bool FleetTransfer::Start() {
    // A second Start returns false and leaves the running workers alone.
    if (m_bStarted)
        return false;
    m_bStarted = true;
    // Every radio's image and engine exist before the first worker runs and
    // live as long as this object, so Cancel can reach them without a lock.
    m_images.assign(m_devices.size(), std::vector<unsigned char>(memmap::kImageSize, 0));
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        if (m_nMode == TransferEngine::kWrite && m_pImage) {
            std::memcpy(m_images[i].data(), m_pImage, memmap::kImageSize);
            // IDs follow device order: firstAniId 11 with three devices gives 11, 12 and 13. Only
            // the copy is changed; the master stays as given.
            if (m_options.firstAniId > 0) {
                const int id = m_options.firstAniId + static_cast<int>(i);
                SetAniId(m_images[i].data(), id);
                m_statuses[i].aniId = id;
            }
        }
        m_engines.push_back(std::make_unique<TransferEngine>(m_nMode, m_images[i].data()));
        if (m_bCancel)
            m_engines.back()->Cancel();
    }
    // Threads start only after every engine exists, so Run's indexing of m_engines and m_images
    // never meets a vector that is still growing.
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        m_threads.emplace_back([this, i] { Run(i); });
    return true;
}

void FleetTransfer::Cancel() {
    m_bCancel = true;
    // Only atomic stores: this may run in a signal handler. Engines are made
    // in Start before any worker runs; one made later sees m_bCancel there.
    for (const auto& engine : m_engines)
        engine->Cancel();
}

bool FleetTransfer::Wait() {
    // Joins every thread, then answers true only if every status succeeded. With no devices the
    // answer is true; before Start, any device makes it false because its status is still waiting.
    for (std::thread& t : m_threads)
        if (t.joinable())
            t.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const RadioStatus& s : m_statuses)
        if (!s.Succeeded())
            return false;
    return true;
}

bool FleetTransfer::Finished() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const RadioStatus& s : m_statuses)
        if (!s.Finished())
            return false;
    return true;
}

std::vector<RadioStatus> FleetTransfer::Statuses() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statuses;
}

std::vector<unsigned char> FleetTransfer::ReadImage(std::size_t index) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Data comes back only from a read whose radio ended as kRead, and the whole image is copied
    // out under the lock.
    if (m_nMode != TransferEngine::kRead || index >= m_statuses.size() ||
        m_statuses[index].outcome != RadioStatus::kRead)
        return {};
    return m_images[index];
}

void FleetTransfer::Update(std::size_t index, const std::function<void(RadioStatus&)>& change,
                           bool tellAlways) {
    RadioStatus copy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        RadioStatus before = m_statuses[index];
        change(m_statuses[index]);
        const RadioStatus& after = m_statuses[index];
        // Progress calls pass tellAlways false, so a block that leaves both the percent and the
        // pass unchanged reports nothing and the handler sees each percent once per pass.
        if (!tellAlways && after.percent == before.percent && after.verifying == before.verifying)
            return;
        copy = after;
    }
    // The handler gets a copy and runs outside the lock, so it can call Statuses or Finished
    // without deadlocking on the non-recursive mutex.
    if (m_handler)
        m_handler(index, copy);
}

void FleetTransfer::Run(std::size_t index) {
    TransferEngine& engine = *m_engines[index];
    const bool write = m_nMode == TransferEngine::kWrite;
    bool anyBlockWritten = false;
    std::string failure; // the engine's text of the event that ended it
    engine.SetVerify(write && m_options.verify);
    engine.SetQuietNoPort(true); // the row says why, not a message box per port
    // This handler captures Run's locals by reference. Block events carry the percent in lParam,
    // completion events change nothing, and every other event leaves its text in failure for the
    // final detail.
    engine.SetEventHandler([&](int message, long lParam) {
        switch (message) {
        case TransferEngine::kMsgBlockRead:
        case TransferEngine::kMsgBlockWritten:
        case TransferEngine::kMsgBlockVerified:
            anyBlockWritten = anyBlockWritten || message == TransferEngine::kMsgBlockWritten;
            Update(
                index,
                [&](RadioStatus& s) {
                    s.percent = static_cast<int>(lParam);
                    s.verifying = message == TransferEngine::kMsgBlockVerified;
                },
                false);
            return;
        case TransferEngine::kMsgReadComplete:
        case TransferEngine::kMsgWriteComplete:
            return;
        default:
            failure = engine.Text(m_settings, message, lParam);
        }
    });
    // The radio keeps its own tuning block, as a single write does unasked.
    engine.SetTuningCheck([](const unsigned char*, const unsigned char*) {
        return TransferEngine::kKeepRadioTuning;
    });

    Update(index, [](RadioStatus& s) { s.outcome = RadioStatus::kRunning; });
    if (m_bCancel) {
        Update(index, [](RadioStatus& s) { s.outcome = RadioStatus::kCancelled; });
        return;
    }
    TransferEngine::Result result = engine.ConnectDevice(m_settings, m_devices[index]);
    // Any result other than kIdle after connecting means there is no usable link. For a missing
    // port, the engine's port note is preferred over the last event text.
    if (result != TransferEngine::kIdle) {
        Update(index, [&](RadioStatus& s) {
            s.outcome = RadioStatus::kFailed;
            s.detail = result == TransferEngine::kNoPort && !engine.NoPortNote().empty()
                           ? engine.NoPortNote()
                           : failure;
        });
        return;
    }
    const std::string identity = radioidentity::Printable(engine.IdentityText());
    Update(index, [&](RadioStatus& s) {
        s.identity = identity;
        s.identityByte = engine.IdentityByte();
    });
    const unsigned char* image = m_images[index].data();
    // Only writes are checked, and force skips the check. A refused radio's link is closed at
    // once, before any block is sent.
    if (write && !m_options.force &&
        !radioidentity::Matches(
            engine.IdentityText(),
            radioidentity::AcceptedModels(m_settings, image, memmap::kImageSize))) {
        engine.Link().Close();
        const std::string model = radioidentity::ModelOfImage(image, memmap::kImageSize);
        Update(index, [&](RadioStatus& s) {
            s.outcome = RadioStatus::kRefused;
            s.detail = "the radio calls itself \"" + identity + "\", the file is for \"" +
                       (model.empty() ? std::string("?") : model) + "\"; nothing was written";
        });
        return;
    }
    // Cancel is checked again after the identity exchange, before any block is moved.
    if (m_bCancel) {
        engine.Link().Close();
        Update(index, [](RadioStatus& s) { s.outcome = RadioStatus::kCancelled; });
        return;
    }
    result = engine.RunBlocks();
    engine.Link().Close();
    const std::string pacing = engine.PacingText(m_settings);
    Update(index, [&](RadioStatus& s) {
        s.pacing = pacing;
        // A complete run is set to 100; any other result keeps the last reported percent, so the
        // row shows where the transfer stopped.
        s.percent = result == TransferEngine::kComplete ? 100 : s.percent;
        switch (result) {
        case TransferEngine::kComplete:
            s.outcome = !write             ? RadioStatus::kRead
                        : m_options.verify ? RadioStatus::kVerified
                                           : RadioStatus::kWritten;
            break;
        case TransferEngine::kCancelled:
            s.outcome = RadioStatus::kCancelled;
            break;
        default:
            s.outcome = RadioStatus::kFailed;
            s.failedAddress = engine.FailedAddress();
            break;
        }
        // partlyWritten is true only for a write that failed or was cancelled after at least one
        // block-written event.
        if (!s.Succeeded()) {
            s.detail = failure;
            s.partlyWritten = write && anyBlockWritten;
        }
    });
}

bool ParseAniRange(const std::string& text, int& first, int& last) {
    // "11-40" splits into 11 and 40, and without a dash both ends are the whole text. Each part
    // must be one or two digits within 1 to 80, and last may not be below first. So "011", "0",
    // "40-11" and "-5" all fail, leaving first and last unchanged.
    const std::size_t dash = text.find('-');
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::atoi(s.c_str());
        return out >= FleetTransfer::kFirstAniId && out <= FleetTransfer::kLastAniId;
    };
    int f = 0;
    int l = 0;
    if (!number(a, f) || !number(b, l) || l < f)
        return false;
    first = f;
    last = l;
    return true;
}

void SetAniId(unsigned char* image, int id) {
    // The tens digit goes in the first byte and the units digit in the second: 37 stores 3, then
    // 7. The byte at kAniIdentity itself is left alone.
    image[memmap::kAniIdentity + 1] = static_cast<unsigned char>(id / 10);
    image[memmap::kAniIdentity + 2] = static_cast<unsigned char>(id % 10);
}

const char* OutcomeName(RadioStatus::Outcome outcome) {
    switch (outcome) {
    case RadioStatus::kWaiting:
        return "waiting";
    case RadioStatus::kRunning:
        return "running";
    case RadioStatus::kVerified:
        return "verified";
    case RadioStatus::kWritten:
        return "written";
    case RadioStatus::kRead:
        return "read";
    case RadioStatus::kRefused:
        return "refused";
    case RadioStatus::kFailed:
        return "failed";
    case RadioStatus::kCancelled:
        return "cancelled";
    }
    // A value outside the enumerators gives "?".
    return "?";
}

} // namespace fleet
