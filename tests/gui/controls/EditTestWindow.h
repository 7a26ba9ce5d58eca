#pragma once

#include "gui/controls/FilteredEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

// Counts the beeps of the filtered edit family while it lives.
class BeepCounter {
public:
    BeepCounter() : m_pfnPrevious(FilteredEdit::SetBeepHook(&Count)) { s_nBeeps = 0; }
    ~BeepCounter() { FilteredEdit::SetBeepHook(m_pfnPrevious); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int Beeps() const { return s_nBeeps; }

private:
    static void Count() { ++s_nBeeps; }
    static inline int s_nBeeps = 0;
    FilteredEdit::BeepHook m_pfnPrevious;
};

// A shown, active window holding the edit under test and a plain field that
// takes the focus away from it. args go to the edit's constructor before its
// parent.
template <class Edit> class EditTestWindow {
public:
    template <class... Args> explicit EditTestWindow(Args&&... args) {
        auto* layout = new QVBoxLayout(&m_window);
        m_pEdit = new Edit(std::forward<Args>(args)..., &m_window);
        m_pOther = new QLineEdit(&m_window);
        layout->addWidget(m_pEdit);
        layout->addWidget(m_pOther);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
    }

    bool Activate() { return QTest::qWaitForWindowActive(&m_window); }
    Edit* edit() const { return m_pEdit; }
    QLineEdit* other() const { return m_pOther; }

    // Focus into the edit, type, and move the focus to the other field.
    void TypeAndLeave(const QString& typed) {
        Enter();
        QTest::keyClicks(m_pEdit, typed);
        Leave();
    }
    void Enter() { m_pEdit->setFocus(Qt::TabFocusReason); }
    void Leave() { m_pOther->setFocus(Qt::TabFocusReason); }

private:
    QWidget m_window;
    Edit* m_pEdit = nullptr;
    QLineEdit* m_pOther = nullptr;
};
