#pragma once

#include <functional>

class QWidget;

// Radio talk for the service dialogs. A job runs on a worker thread while the
// user-interface thread waits for it in a local event loop: windows repaint,
// message boxes the job asks for (the port search's 1143) are shown, but the
// user's clicks and keys wait until the job has ended, so the dialog's state
// cannot change under the radio. The wait cursor shows meanwhile. A job that
// lasts longer than a moment calls slow (when given) on the user-interface
// thread, so the window can say that it is working. A job that answers true
// is an exchange the radio confirmed: the status bar's note that the radio
// may still be in adjustment mode goes then.
namespace linkjob {

bool Run(const std::function<bool()>& job, const std::function<void()>& slow = {});

// True while a job runs. A window system's close request can still arrive
// meanwhile; the dialogs refuse it then, and Run itself refuses (answers
// false without running) a second job, so one link never has two users.
bool Busy();

// Milliseconds after which a running job counts as slow.
constexpr int kSlowAfterMs = 300;

} // namespace linkjob
