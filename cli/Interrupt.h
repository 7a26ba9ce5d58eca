#pragma once

#include <atomic>
#include <csignal>

// Ctrl+C goes to target.Cancel() while the guard lives. Cancel is called from
// the signal handler, so it may only set atomic flags. SA_RESETHAND: a second
// Ctrl+C ends the program at once; no SA_RESTART: a waiting poll() wakes up.
template <typename Target> class InterruptGuard {
public:
    explicit InterruptGuard(Target& target) {
        s_target = &target;
        struct sigaction action {};
        action.sa_handler = [](int) {
            if (Target* t = s_target.load())
                t->Cancel();
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptGuard() {
        sigaction(SIGINT, &m_previous, nullptr);
        s_target = nullptr;
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    static inline std::atomic<Target*> s_target{nullptr};
    struct sigaction m_previous {};
};
