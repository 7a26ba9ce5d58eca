#pragma once

// Helpers for the dialogs of the Device and View commands: a command run with
// its modal dialog worked from the shown hook, and clicks on grid cells.
#include "gui/controls/TextTable.h"
#include "gui/dialogs/ShownHookDialog.h"
#include "gui/frame/MainFrame.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>
#include <functional>

namespace dialogdriver {

// Arms the shown hook: work gets the dialog once its modal loop runs, and the
// dialog is closed with Cancel afterwards unless work closed it.
inline void ArmShownHook(bool& shown, const std::function<void(QDialog*)>& work) {
    CShownHookDialog::SetShownHook([&shown, work](QDialog* dialog) {
        shown = true;
        QPointer<QDialog> guard(dialog);
        QMetaObject::invokeMethod(
            dialog,
            [guard, work] {
                if (guard && work)
                    work(guard);
                if (guard && guard->isVisible())
                    guard->reject();
            },
            Qt::QueuedConnection);
    });
}

// Runs command id on the frame with its dialog worked as above; answers
// whether a dialog showed.
inline bool RunCommand(CMainFrame* frame, int id, const std::function<void(QDialog*)>& work) {
    bool shown = false;
    ArmShownHook(shown, work);
    frame->OnCommand(id);
    CShownHookDialog::SetShownHook(nullptr);
    return shown;
}

// The same, with the command reached through a key of the main window.
inline bool PressKey(CMainFrame* frame, Qt::Key key, const std::function<void(QDialog*)>& work) {
    bool shown = false;
    ArmShownHook(shown, work);
    QTest::keyClick(frame, key);
    CShownHookDialog::SetShownHook(nullptr);
    return shown;
}

inline QPoint CellCenter(CTextTable* grid, int row, int col) {
    if (row == 0)
        return QPoint(grid->CellRect(0, col).center());
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

// A click where the cell is: the header row is clicked on the header.
inline void ClickCell(CTextTable* grid, int row, int col) {
    grid->scrollToItem(row > 0 ? grid->item(row - 1, col) : nullptr);
    if (row == 0) {
        // The header is a sibling of the viewport; the grid sees its clicks
        // as clicks outside the cells.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(CellCenter(grid, 1, col).x(), -2));
        return;
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, row, col));
}

// Shows a dialog and makes it the active window, as a modal one would be.
inline bool ShowActive(QDialog* dialog) {
    dialog->show();
    QApplication::setActiveWindow(dialog);
    return QTest::qWaitForWindowActive(dialog);
}

} // namespace dialogdriver
