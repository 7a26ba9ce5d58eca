#pragma once

// Language numbers of the service dialogs' own texts and messages (the
// dialogs' captions, labels and lists come with their templates).
namespace servicetext {

constexpr int kLoginTemplate = 164;
constexpr int kAdjustTemplate = 157;
constexpr int kTuneParamTemplate = 166;

constexpr int kConnecting = 3140;         // text: the login while it connects
constexpr int kNotAcknowledged = 3141;    // text: beside the value after an unanswered frame
constexpr int kMsgTuneWriteFailed = 3142; // message: the radio did not take the tune write

constexpr int kTexts[] = {kConnecting, kNotAcknowledged};
constexpr int kMessages[] = {kMsgTuneWriteFailed};

} // namespace servicetext
