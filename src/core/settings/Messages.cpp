/*
 * Keeps one replaceable message handler behind a mutex. When no handler is set, a message goes to
 * standard error with a cautious answer.
 */
#include "core/settings/Messages.h"

#include <cstdio>
#include <mutex>

namespace messages {

namespace {
std::mutex g_mutex;
Handler g_handler;
} // namespace

void SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

int Show(const std::string& text, unsigned type) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    // The handler is called outside the lock, so it may itself call SetHandler or Show.
    if (handler)
        return handler(text, type);
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (type & kButtonMask) {
    case kYesNo:
        return kAnswerNo;
    case kOkCancel:
    case kYesNoCancel:
        return kAnswerCancel;
    default:
        return kAnswerOk;
    }
}

} // namespace messages
