/*
 * Carries one whole-image read or write between the command line and TransferEngine.
 * TakePortOptions and TakeWriteOptions pull their options out of args into members, and Run reads
 * those members. Run picks a named port or searches for one, connects, prints the radio's
 * identity, checks that identity against the image's model for a write, and then runs the blocks.
 * The engine's event handler draws the bar through ShowProgress and EndProgressLine, which share
 * m_bLineOpen so a later message starts on a fresh line. m_strLastProgress keeps the last step's
 * text for the closing line when no bar was drawn.
 */
#include "CliTransfer.h"
#include "Interrupt.h"

#include "core/link/ComPorts.h"
#include "core/link/RadioIdentity.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Columns between the brackets of the progress bar.
constexpr int kBarWidth = 30;

} // namespace

void CliTransfer::PrintLinkOptions() {
    std::printf("  --port N | --device PATH  the radio's port (default: the stored port, then\n"
                "                            COM1 to COM16)\n"
                "  --pacing answer           send each request as soon as the last answer is in\n"
                "                            (falls back to documented when an answer fails)\n"
                "  --pacing documented       pause 30 ms after each request, for a radio that\n"
                "                            needs it (default: [Link] Pacing, else answer)\n"
                "  --progress                a progress bar also when standard error is not a\n"
                "                            terminal\n");
}

void CliTransfer::ApplyPacing(CSettings& settings) const {
    // Without --pacing the settings keep whatever pacing they already hold.
    if (!m_strPacing.empty())
        ParsePacing(m_strPacing, settings.m_pacing);
}

bool CliTransfer::TakePortOptions(const VerbInfo& verb, std::vector<std::string>& args) {
    std::string port;
    bool bad = false;
    // All four options are taken out of args before any check, and any missing value sets the
    // shared bad.
    bool havePort = TakeOption(args, "--port", port, bad);
    bool haveDevice = TakeOption(args, "--device", m_strDevice, bad);
    const bool havePacing = TakeOption(args, "--pacing", m_strPacing, bad);
    m_bProgress = TakeFlag(args, "--progress");
    if (bad || (haveDevice && m_strDevice.empty())) {
        UsageError(verb);
        return false;
    }
    // A scratch value: it only tests that --pacing parses, and ApplyPacing stores the real choice
    // later in Run.
    CSettings::LinkPacing pacing = CSettings::LinkPacing::Answer;
    if (havePacing && !ParsePacing(m_strPacing, pacing)) {
        Fail("--pacing takes answer or documented, not '" + Escaped(m_strPacing) + "'", kExitUsage);
        return false;
    }
    if (havePort && haveDevice) {
        Fail("give --port or --device, not both");
        return false;
    }
    // strtol with end checked against the terminator: "5" gives 5, "5x" stops at x and is refused,
    // "" is refused by the empty test, and "0" or "17" fall outside 1 to 16.
    if (havePort) {
        char* end = nullptr;
        long n = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || *end != '\0' || n < 1 || n > 16) {
            Fail("--port takes a COM number from 1 to 16, not '" + port + "'");
            return false;
        }
        m_nPort = static_cast<int>(n);
    }
    return true;
}

bool CliTransfer::TakeWriteOptions(const VerbInfo& verb, std::vector<std::string>& args) {
    // Pairs each write flag with the member it sets to true.
    for (auto [flag, value] : {std::pair{"--no-verify", &m_bNoVerify}, {"--force", &m_bForce}}) {
        const auto it = std::find(args.begin(), args.end(), flag);
        if (it != args.end()) {
            *value = true;
            args.erase(it);
        }
    }
    std::string tuning;
    bool bad = false;
    // True both when --tuning was found and when it was last without a value; the inner test tells
    // the two apart. Without --tuning, m_bWriteFileTuning stays false and the radio keeps its
    // tuning.
    if (TakeOption(args, "--tuning", tuning, bad) || bad) {
        if (bad) {
            UsageError(verb);
            return false;
        }
        if (tuning != "keep" && tuning != "file") {
            Fail("--tuning takes keep or file, not '" + Escaped(tuning) + "'", kExitUsage);
            return false;
        }
        m_bWriteFileTuning = tuning == "file";
    }
    return true;
}

void CliTransfer::ShowProgress(const std::string& text, long percent) {
    // Stored even when no bar is drawn, for the closing line Run prints.
    m_strLastProgress = text;
    // A log or a pipe gets no carriage returns.
    if (!m_bProgress)
        return;
    // Example: percent 50 gives 50*30/100 = 15 '#' padded with 15 blanks. A negative percent gives
    // none, and resize cuts anything past 30.
    long filled = percent * kBarWidth / 100;
    std::string bar(static_cast<std::size_t>(filled < 0 ? 0 : filled), '#');
    bar.resize(kBarWidth, ' ');
    // The leading carriage return redraws over the previous bar. The missing newline is why
    // m_bLineOpen records an open line.
    std::fprintf(stderr, "\r[%s] %s", bar.c_str(), text.c_str());
    std::fflush(stderr);
    m_bLineOpen = true;
}

// Ends the bar line at most once; a second call prints nothing.
void CliTransfer::EndProgressLine() {
    if (m_bLineOpen)
        std::fputc('\n', stderr);
    m_bLineOpen = false;
}

bool CliTransfer::Run(CliContext& context, int mode, unsigned char* image) {
    CSettings& settings = context.settings;
    // --port names the one port to use: a search over COM1 to COM16 after it
    // failed could find another radio and write into it.
    const std::string device = m_nPort > 0 ? ComPorts::DevicePath(settings, m_nPort) : m_strDevice;
    ApplyPacing(settings);
    // The bar shows when --progress was given or standard error is a terminal.
    m_bProgress = m_bProgress || ::isatty(STDERR_FILENO) == 1;
    m_strLastProgress.clear();
    TransferEngine engine(mode, image);
    // Only a write verifies, and only without --no-verify and when the settings ask for it.
    engine.SetVerify(mode == TransferEngine::kWrite && !m_bNoVerify &&
                     TransferEngine::VerifyWanted(settings));
    // Ctrl+C reaches engine.Cancel until Run returns and the guard is destroyed.
    InterruptGuard<TransferEngine> interrupt(engine);
    // shown starts at -1 so the first block event always draws.
    long shown = -1;
    int shownMessage = 0;
    bool running = false; // the blocks are under way: the end tells the pacing
    engine.SetEventHandler([&](int message, long lParam) {
        if (message == TransferEngine::kMsgBlockRead ||
            message == TransferEngine::kMsgBlockWritten ||
            message == TransferEngine::kMsgBlockVerified) {
            // The bar is redrawn only when the percentage or the kind of block event changes.
            if (lParam != shown || message != shownMessage) {
                if (message != shownMessage)
                    EndProgressLine(); // the verifying pass gets a bar of its own
                ShowProgress(engine.Text(settings, message, lParam), lParam);
            }
            shown = lParam;
            shownMessage = message;
            return;
        }
        // Any other event ends an open bar first, so its text starts on its own line.
        EndProgressLine();
        // running is set only just before RunBlocks, so a failure while connecting prints no
        // summary line.
        if (running) {
            // How far it came, when no bar showed it, and the pacing that ran.
            const std::string pacing = engine.PacingText(settings);
            // When a bar already showed progress, or no step was recorded, only the pacing is
            // printed. Otherwise the last step and the pacing are joined by "; ".
            if (m_bProgress || m_strLastProgress.empty())
                std::fprintf(stderr, "%s\n", pacing.c_str());
            else
                std::fprintf(stderr, "%s; %s\n", m_strLastProgress.c_str(), pacing.c_str());
        }
        // 1143 has been shown by the port search already.
        if (message != TransferEngine::kMsgNoPort)
            messages::Show(engine.Text(settings, message, lParam));
    });

    // A search runs only when neither --port nor --device was given.
    const bool search = m_nPort == 0 && m_strDevice.empty();
    TransferEngine::Result result =
        search ? engine.Connect(settings) : engine.ConnectDevice(settings, device);
    // Any answer other than kIdle after connecting ends Run with false.
    if (result != TransferEngine::kIdle)
        return false;
    // After a search the port comes from the engine. With --device it is 0, so where shows only
    // the path.
    const int port = search ? engine.PortNumber() : m_nPort;
    std::string where =
        port > 0 ? "COM" + std::to_string(port) + " (" + engine.Link().DevicePath() + ")" : device;
    // Room for "0x", two hex digits and the terminator.
    char variant[8];
    std::snprintf(variant, sizeof variant, "0x%02X", engine.IdentityByte());
    std::fprintf(stderr, "Radio: %s (variant %s) on %s\n",
                 radioidentity::Printable(engine.IdentityText()).c_str(), variant, where.c_str());
    // A write to a radio whose identity matches none of the accepted models is refused before any
    // block moves. --force skips this check.
    if (mode == TransferEngine::kWrite && !m_bForce &&
        !radioidentity::Matches(
            engine.IdentityText(),
            radioidentity::AcceptedModels(settings, image, TransferEngine::kImageSize))) {
        // The port is closed before the message, so the radio is let go even though nothing was
        // written.
        engine.Link().Close();
        const std::string model = radioidentity::ModelOfImage(image, TransferEngine::kImageSize);
        Fail("the radio calls itself \"" + radioidentity::Printable(engine.IdentityText()) +
             "\", but the file is for \"" + (model.empty() ? std::string("?") : model) +
             "\" and ModelList names no match; nothing was written (--force writes anyway)");
        return false;
    }
    if (mode == TransferEngine::kWrite)
        engine.SetTuningCheck([this](const unsigned char*, const unsigned char*) {
            return m_bWriteFileTuning ? TransferEngine::kWriteImageTuning
                                      : TransferEngine::kKeepRadioTuning;
        });
    running = true;
    // Anything other than kComplete, including a Ctrl+C cancel, gives false.
    const bool complete = engine.RunBlocks() == TransferEngine::kComplete;
    // Kept values are kept whatever became of the write; the file's replaced
    // the radio's only when the write completed.
    if (mode == TransferEngine::kWrite && engine.TuningDiffered() &&
        (complete || !engine.ImageTuningWritten())) {
        EndProgressLine();
        // The file's tuning block sits at kTuningAddress in the image being written.
        const unsigned char* fileTuning = image + TransferEngine::kTuningAddress;
        std::fprintf(stderr,
                     "tevcli: note: the radio's own tuning values (0x08E0-0x08EF) differ from "
                     "the file's\n  radio: %s\n  file:  %s\n%s\n",
                     TransferEngine::TuningHex(engine.RadioTuning()).c_str(),
                     TransferEngine::TuningHex(fileTuning).c_str(),
                     engine.ImageTuningWritten()
                         ? "  the file's values were written over the radio's (--tuning file)"
                         : "  the radio kept its own values (--tuning file writes the file's)");
    }
    return complete;
}
