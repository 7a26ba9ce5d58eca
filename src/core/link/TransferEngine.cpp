/*
 * Runs one whole-image transfer over a RadioLink of its own. Connect or ConnectDevice opens the
 * port and handshakes, then RunBlocks moves the blocks, with PrepareWrite settling the tuning
 * block before a write and Verify reading the radio back after it. Each step stores its outcome in
 * m_result and reports through Send to the event handler, and Stop is the common exit for cancels
 * and verify failures. Start and StartBlocks run the same steps on a worker through Launch, while
 * Cancel sets an atomic flag that the loops test before each block.
 */
#include "core/link/TransferEngine.h"

#include "core/link/ComPorts.h"
#include "core/link/TransferTexts.h"
#include "core/platform/Profile.h"
#include "core/settings/Messages.h"
#include "core/settings/NumberFormat.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <cstdio>
#include <cstring>

TransferEngine::TransferEngine(int mode, unsigned char* image)
    : m_nMode(mode == kWrite ? kWrite : kRead), m_pImage(image) {}

TransferEngine::~TransferEngine() {
    // Cancel comes first so that a running worker leaves its loop at the next block; the wait then
    // keeps the worker from using members that die with this object.
    Cancel();
    Join();
}

void TransferEngine::Send(int message, long lParam) {
    // Without a handler the events are dropped and the transfer runs the same.
    if (m_handler)
        m_handler(message, lParam);
}

void TransferEngine::SendProgress(int message, int percent) {
    // RunBlocks resets the message to 0 and the percentage to -1, so the first progress event of
    // each run always goes out.
    if (message == m_nProgressMessage && percent == m_nProgressPercent)
        return;
    m_nProgressMessage = message;
    m_nProgressPercent = percent;
    Send(message, percent);
}

std::string TransferEngine::PacingText(const CSettings& settings) const {
    // Three cases: documented pacing all along, answer pacing that held (fall-back address -1), or
    // the address where it fell back.
    if (m_nPacing == RadioLink::kPaceDocumented)
        return settings.GetText(textid::kPacingDocumented);
    const long address = m_link.FallBackAddress();
    if (address < 0)
        return settings.GetText(textid::kPacingAnswer);
    return FormatWithNumber(settings.GetText(textid::kPacingFellBack), address);
}

bool TransferEngine::VerifyWanted(const CSettings& settings) {
    // A missing key reads as 1, so verifying is on by default.
    return Profile::GetInt(settings.m_strIniPath, "Setting", "VerifyWrite", 1) != 0;
}

std::string TransferEngine::EventText(const CSettings& settings, int message, long lParam,
                                      const std::string& port, bool refused) {
    switch (message) {
    case kMsgBlockRead:
    case kMsgBlockWritten:
    case kMsgBlockVerified: {
        const int text = message == kMsgBlockRead      ? textid::kTransferReadProgress
                         : message == kMsgBlockWritten ? textid::kTransferWriteProgress
                                                       : transfertext::kVerifyProgress;
        std::string line = FormatWithNumber(settings.GetText(text), lParam);
        // The percent sign follows the number, unless the text brought its own.
        if (line.empty() || line.back() != '%')
            line += '%';
        return line;
    }
    case kMsgWriteFailed:
        // A refusal of the very first block: nothing reached the radio.
        if (refused && (lParam & 0xFFFF) == 0)
            return FormatWithNumber(settings.GetMessage(textid::kMsgFirstBlockRefused), 0);
        [[fallthrough]];
    case kMsgWriteCancelled:
    case kMsgVerifyFailed:
    case kMsgVerifyReadFailed:
        return FormatWithNumber(settings.GetMessage(message), lParam & 0xFFFF);
    case kMsgReadFailed:
    case kMsgTuningReadFailed:
        return FormatWithNumber(settings.GetMessage(message), lParam & 0xFFFF);
    case kMsgHandshakeFailed:
        if (port.empty())
            return settings.GetMessage(message);
        return settings.GetMessage(message) + "\n" + settings.GetMessage(textid::kMsgPortUsed) +
               " " + port;
    default:
        return settings.GetMessage(message);
    }
}

TransferEngine::Result TransferEngine::Handshake() {
    std::string identity;
    unsigned char identityByte = 0;
    // A failed handshake closes the port and sends 1146. A model refusal also closes it but sends
    // no event.
    if (!m_link.EnterProgramMode(identity, identityByte)) {
        m_link.Close();
        Send(kMsgHandshakeFailed, 0);
        return m_result = kHandshakeFailed;
    }
    m_strIdentity = identity;
    m_chIdentityByte = identityByte;
    if (m_modelCheck && !m_modelCheck(m_nMode, identity, 0, identityByte)) {
        m_link.Close();
        return m_result = kModelRejected;
    }
    // kIdle here means connected and ready for RunBlocks.
    return m_result = kIdle;
}

TransferEngine::Result TransferEngine::Connect(CSettings& settings) {
    m_nPacing = RadioLink::PacingOf(settings);
    m_nPort = m_link.OpenRadioPort(settings);
    // The name is built before the test, so PortName is set even after a failed search.
    m_strPortName = ComPorts::PortName(m_nPort, m_link.DevicePath());
    if (m_nPort == 0) {
        Send(kMsgNoPort, 0);
        return m_result = kNoPort;
    }
    // The port that opened is kept even when the radio does not answer.
    settings.m_nComPort = m_nPort;
    return Handshake();
}

TransferEngine::Result TransferEngine::ConnectDevice(const CSettings& settings,
                                                     const std::string& device) {
    m_nPacing = RadioLink::PacingOf(settings);
    m_nPort = 0;
    // For a device path m_nPort stays 0 and the path itself serves as the port name.
    m_strPortName = device;
    if (!m_link.OpenDevice(device, SerialPort::kRadioBaud, SerialPort::kRadioByteSize,
                           SerialPort::kNoParity, SerialPort::kOneStopBit,
                           SerialPort::kRadioReadTimeoutMs)) {
        m_strNoPortNote =
            ComPorts::FailureNote(settings, 0, device, m_link.LastFailure(), m_link.LastError());
        if (!m_bQuietNoPort)
            messages::Show(ComPorts::NoPortMessage(settings, m_strNoPortNote));
        Send(kMsgNoPort, 0);
        return m_result = kNoPort;
    }
    return Handshake();
}

std::string TransferEngine::TuningHex(const unsigned char* tuning) {
    std::string text;
    char two[4];
    for (std::size_t k = 0; k < kTuningSize; ++k) {
        // two holds a space, two hex digits and the terminator. Example: bytes 0x10 and 0x0A give
        // "10 0A".
        std::snprintf(two, sizeof two, k == 0 ? "%02X" : " %02X", tuning[k]);
        text += two;
    }
    return text;
}

std::string TransferEngine::TuningQuestion(const CSettings& settings,
                                           const unsigned char* radioTuning,
                                           const unsigned char* imageTuning) {
    return settings.GetMessage(textid::kMsgTuningDiffers) + "\n" +
           settings.GetText(textid::kTuningAnswers) + "\n\n" +
           settings.GetText(textid::kTuningRadioValues) + "\n" + TuningHex(radioTuning) + "\n" +
           settings.GetText(textid::kTuningDataValues) + "\n" + TuningHex(imageTuning);
}

bool TransferEngine::PrepareWrite() {
    // Cleared first so that the tuning flags describe this write only, even when it ends early.
    m_bTuningDiffered = false;
    m_bImageTuningWritten = false;
    m_writeImage.assign(m_pImage, m_pImage + kImageSize);
    if (m_bCancel) {
        Stop(kCancelled, kMsgCancelled, 0);
        return false;
    }
    if (!m_link.ReadBlock(static_cast<std::uint16_t>(kTuningAddress), kTuningSize, m_radioTuning)) {
        // No Stop here: the port stays open, and the event carries the tuning address rather than
        // a block address.
        m_nFailedAddress = kTuningAddress;
        m_result = kBlockFailed;
        Send(kMsgTuningReadFailed, kTuningAddress);
        return false;
    }
    unsigned char* imageTuning = m_writeImage.data() + kTuningAddress;
    m_bTuningDiffered = std::memcmp(m_radioTuning, imageTuning, kTuningSize) != 0;
    if (!m_bTuningDiffered)
        return true;
    const TuningChoice choice =
        m_tuningCheck ? m_tuningCheck(m_radioTuning, imageTuning) : kKeepRadioTuning;
    switch (choice) {
    case kWriteImageTuning:
        m_bImageTuningWritten = true;
        return true;
    case kStopWrite:
        Stop(kCancelled, kMsgCancelled, 0);
        return false;
    // kKeepRadioTuning, and any other value, copies the radio's bytes into the write image, so
    // they are both sent and verified.
    default:
        std::memcpy(imageTuning, m_radioTuning, kTuningSize);
        return true;
    }
}

TransferEngine::Result TransferEngine::RunBlocks() {
    // This early return sends no event.
    if (!m_pImage || !m_link.IsOpen())
        return m_result = kNoPort;
    m_nFailedAddress = -1;
    m_bRefused = false;
    m_nProgressMessage = 0;
    m_nProgressPercent = -1;
    m_link.SetPacing(m_nPacing); // a transfer starts at its own pacing
    if (m_nMode == kRead)
        m_readBuffer.assign(kImageSize, 0);
    else if (!PrepareWrite())
        return m_result;
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        // Block i starts at i times the block size: block 0 at 0, block 511 at 0x1FF0.
        const long address = static_cast<long>(i * RadioLink::kBlockSize);
        if (m_bCancel) {
            // A write stopped after its first block has left the radio
            // holding part of the new image and part of the old one.
            if (m_nMode == kWrite && i > 0)
                return Stop(kCancelled, kMsgWriteCancelled, address);
            return Stop(kCancelled, kMsgCancelled, 0);
        }
        const auto blockAddress = static_cast<std::uint16_t>(address);
        if (m_nMode == kRead) {
            if (!m_link.ReadBlock(blockAddress, RadioLink::kBlockSize,
                                  m_readBuffer.data() + address)) {
                m_nFailedAddress = address;
                m_result = kBlockFailed;
                // A failed block sends its event directly, without Stop, so the port is left open.
                Send(kMsgReadFailed, address);
                return m_result;
            }
            // ReadPercent divides by 8176, the last block address, so 0x1FF0 gives 100 and 0x0FF0
            // (4080) gives 49.
            SendProgress(kMsgBlockRead, ReadPercent(address));
        } else {
            if (!m_link.WriteBlock(blockAddress, RadioLink::kBlockSize,
                                   m_writeImage.data() + address)) {
                m_nFailedAddress = address;
                m_result = kBlockFailed;
                m_bRefused = m_link.LastCommandRefused();
                Send(kMsgWriteFailed, address);
                return m_result;
            }
            // WritePercent counts finished blocks: block 0 gives 0, block 5 gives 1 (600 / 512)
            // and block 511 gives 100.
            SendProgress(kMsgBlockWritten, WritePercent(i));
        }
    }
    if (m_nMode == kRead)
        std::memcpy(m_pImage, m_readBuffer.data(), kImageSize);
    if (m_nMode == kWrite && m_bVerify && Verify() != kComplete)
        return m_result;
    m_result = kComplete;
    Send(m_nMode == kRead ? kMsgReadComplete : kMsgWriteComplete, 0);
    return m_result;
}

TransferEngine::Result TransferEngine::Stop(Result result, int message, long lParam) {
    // The result is stored before the event, so a handler that reads LastResult sees it.
    m_result = result;
    // A cancelled transfer lets the port go at once.
    if (result == kCancelled)
        m_link.Close();
    // Only for these results is lParam the failing address; a cancel leaves m_nFailedAddress as it
    // was.
    if (result == kBlockFailed || result == kVerifyFailed)
        m_nFailedAddress = lParam;
    Send(message, lParam);
    return m_result;
}

// Reads the radio back after a write and compares it with what was sent
// (the radio's own tuning bytes where they were kept),
// block by block in address order, so the first difference found is the
// lowest address that differs.
TransferEngine::Result TransferEngine::Verify() {
    unsigned char block[RadioLink::kBlockSize];
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        if (m_bCancel)
            return Stop(kCancelled, kMsgVerifyCancelled, 0);
        const long address = static_cast<long>(i * RadioLink::kBlockSize);
        if (!m_link.ReadBlock(static_cast<std::uint16_t>(address), RadioLink::kBlockSize, block))
            return Stop(kVerifyFailed, kMsgVerifyReadFailed, address);
        for (std::size_t b = 0; b < RadioLink::kBlockSize; ++b) {
            // The reported address is the exact byte: byte 5 of the block at 0x0100 reports
            // 0x0105.
            if (block[b] != m_writeImage[static_cast<std::size_t>(address) + b])
                return Stop(kVerifyFailed, kMsgVerifyFailed, address + static_cast<long>(b));
        }
        // The verified event differs from the written one, so its 0% is not held back by the
        // write's last 100%.
        SendProgress(kMsgBlockVerified, WritePercent(i));
    }
    return m_result = kComplete;
}

TransferEngine::Result TransferEngine::Execute(CSettings& settings) {
    // Connect answers kIdle once connected; any other result has already been stored and reported.
    if (Connect(settings) != kIdle)
        return m_result;
    // A cancel asked for while the port was searched ends here.
    if (m_bCancel)
        return Stop(kCancelled, kMsgCancelled, 0);
    return RunBlocks();
}

bool TransferEngine::Start(CSettings& settings) {
    // settings is held by reference and must outlive the worker.
    return Launch([this, &settings] { Execute(settings); });
}

bool TransferEngine::StartBlocks() {
    return Launch([this] { RunBlocks(); });
}

bool TransferEngine::Launch(std::function<void()> work) {
    if (m_bRunning)
        return false;
    // Assigning over a std::thread that can still be joined calls std::terminate, so the old
    // worker is joined first.
    Join(); // a finished worker; a new start retries the whole transfer
    // A cancel left over from an earlier run would otherwise stop the new one at once.
    m_bCancel = false;
    m_bRunning = true;
    m_worker = std::thread([this, work] {
        work();
        // Cleared only after the work returned, so Launch refuses a new start until then.
        m_bRunning = false;
    });
    return true;
}

void TransferEngine::Join() {
    if (!m_worker.joinable())
        return;
    // An event handler that destroys the engine runs on the worker itself.
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach();
    else
        m_worker.join();
}

TransferEngine::Result TransferEngine::Wait() {
    // After the join, m_result holds the worker's final result; with no worker it holds the last
    // result stored.
    Join();
    return m_result;
}
