#pragma once

// Language numbers of a transfer's cancel, its verifying pass and the radio's
// identity check. Messages (S01) carry a printf "%04X" block address where
// noted; the identity question carries two "%s": the radio's name, then the
// model of the data being written.
namespace transfertext {

constexpr int kVerifyProgress = 2190; // text: "Verifying... %d%%"

constexpr int kMsgCancelledUnchanged = 2190; // read, or write before its first block
constexpr int kMsgWriteCancelled = 2191;     // %04X: the first block not written
constexpr int kMsgVerifyFailed = 2192;       // %04X: the first byte that differs
constexpr int kMsgVerifyReadFailed = 2193;   // %04X: the block that could not be read back
constexpr int kMsgVerifyCancelled = 2194;    // written in full, check stopped
constexpr int kMsgIdentityMismatch = 2195;   // Yes/No: %s radio, %s model

constexpr int kAllTexts[] = {kVerifyProgress};
constexpr int kAllMessages[] = {kMsgCancelledUnchanged, kMsgWriteCancelled,  kMsgVerifyFailed,
                                kMsgVerifyReadFailed,   kMsgVerifyCancelled, kMsgIdentityMismatch};

} // namespace transfertext
