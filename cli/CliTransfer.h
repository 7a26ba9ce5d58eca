#pragma once

#include "Verb.h"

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
class CliTransfer {
public:
    // Takes --port and --device out of args; false after printing the error.
    bool TakePortOptions(const VerbInfo& verb, std::vector<std::string>& args);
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
    int m_nPort = 0;
    bool m_bLineOpen = false;
    bool m_bNoVerify = false;
    bool m_bForce = false;
    bool m_bWriteFileTuning = false; // --tuning file
};
