#pragma once

#include <QDialog>
#include <functional>

// A modal dialog of the Device and View commands that tells a hook when it
// first shows: tests work its controls from there instead of waiting on the
// modal loop.
class CShownHookDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(QDialog*)>;

    explicit CShownHookDialog(QWidget* parent = nullptr) : QDialog(parent) {}

    // Every dialog of this kind calls hook once, when it first shows.
    static void SetShownHook(ShownHook hook);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bShownOnce = false;
};
