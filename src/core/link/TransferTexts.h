#pragma once

// Language numbers of a transfer's cancel, its verifying pass and the radio's
// identity check. Messages (S01) carry a printf "%04X" block address where
// noted.
namespace transfertext {

constexpr int kVerifyProgress = 2190; // text: "Verifying... %d%%"
constexpr int kIdentityRadio = 2191;  // text: label of the radio's name in the question
constexpr int kIdentityModel = 2192;  // text: label of the data's model in the question

constexpr int kMsgCancelledUnchanged = 2190; // read, or write before its first block
constexpr int kMsgWriteCancelled = 2191;     // %04X: the first block not written
constexpr int kMsgVerifyFailed = 2192;       // %04X: the first byte that differs
constexpr int kMsgVerifyReadFailed = 2193;   // %04X: the block that could not be read back
constexpr int kMsgVerifyCancelled = 2194;    // written in full, check stopped
constexpr int kMsgIdentityMismatch = 2195;   // Yes/No: the names follow on lines of their own

constexpr int kAllTexts[] = {kVerifyProgress, kIdentityRadio, kIdentityModel};
constexpr int kAllMessages[] = {kMsgCancelledUnchanged, kMsgWriteCancelled,  kMsgVerifyFailed,
                                kMsgVerifyReadFailed,   kMsgVerifyCancelled, kMsgIdentityMismatch};

} // namespace transfertext
