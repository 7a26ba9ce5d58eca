#pragma once

#include "Verb.h"

#include "core/settings/Settings.h"

#include <string>
#include <vector>

// The part that tevcli read and tevcli write share: the port options
// (--port N | --device PATH), one whole-image transfer with a progress bar on
// standard error, the radio's identity and the messages of a failure. A write
// verifies (unless --no-verify or VerifyWrite=0), refuses a radio whose
// identity names another model (unless --force) and keeps the radio's own
// tuning block unless --tuning file says to write the file's (a note on
// standard error when the two differed). Ctrl+C stops the transfer between
// two blocks and lets the port go.
//
// --pacing answer|documented chooses how the link waits for the radio (over
// [Link] Pacing); the pacing that ran is told at the end. The progress bar
// (carriage returns) shows only when standard error is a terminal or
// --progress is given; otherwise one line tells how far the transfer came.
class CliTransfer {
public:
    // Takes --port, --device, --pacing and --progress out of args; false
    // after printing the error (the caller answers kExitUsage).
    bool TakePortOptions(const VerbInfo& verb, std::vector<std::string>& args);
    // The --port, --device, --pacing and --progress lines of a verb's --help.
    static void PrintLinkOptions();
    // Puts the pacing --pacing named into the settings (for this run only:
    // the key is never written back).
    void ApplyPacing(CSettings& settings) const;
    // What they named: a COM number (0 for none) or a device path (empty).
    int Port() const { return m_nPort; }
    const std::string& Device() const { return m_strDevice; }
    // Takes --no-verify, --force and --tuning keep|file out of args; false
    // after printing the error.
    bool TakeWriteOptions(const VerbInfo& verb, std::vector<std::string>& args);
    // Runs the transfer on image (8192 bytes); true when every block moved.
    bool Run(CliContext& context, int mode, unsigned char* image);

private:
    void ShowProgress(const std::string& text, long percent);
    void EndProgressLine();

    std::string m_strDevice;
    std::string m_strPacing;  // as given to --pacing, empty when not
    bool m_bProgress = false; // --progress
    std::string m_strLastProgress;
    int m_nPort = 0;
    bool m_bLineOpen = false;
    bool m_bNoVerify = false;
    bool m_bForce = false;
    bool m_bWriteFileTuning = false; // --tuning file
};
