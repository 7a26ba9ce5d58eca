/*
 * Keeps one hook for the whole process and calls it from each dialog's first show event, after the
 * base class has handled that event.
 */
#include "gui/dialogs/ShownHookDialog.h"

namespace {
CShownHookDialog::ShownHook g_shownHook;
} // namespace

void CShownHookDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

void CShownHookDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (g_shownHook)
            g_shownHook(this);
    }
}
