#pragma once

#include <functional>
#include <string>

// The program's one message routine. The desktop program installs its message
// box here (CTEVApp::DoMessageBox); without a handler a message is a line on
// standard error, which is what the command-line tool shows.
namespace messages {

// Button sets and icons, combined in a type as the message box takes them.
enum : unsigned {
    kOk = 0x0,
    kOkCancel = 0x1,
    kYesNoCancel = 0x3,
    kYesNo = 0x4,
    kButtonMask = 0xF,
    kIconError = 0x10,
    kIconQuestion = 0x20,
    kIconExclamation = 0x30,
    kIconInformation = 0x40,
    kIconMask = 0xF0,
    kDefaultSecond = 0x100, // the second button (No, Cancel) is the default
};

// Answers.
enum : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

using Handler = std::function<int(const std::string& text, unsigned type)>;

void SetHandler(Handler handler);

// Shows text; answers the button chosen. On standard error the answer is OK
// for an OK box and No or Cancel for a question, so nothing is done unasked.
int Show(const std::string& text, unsigned type = kOk);

} // namespace messages
