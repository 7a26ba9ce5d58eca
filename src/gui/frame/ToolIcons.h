#pragma once

#include <QIcon>

// The program's icons, drawn for it on a 16 x 16 grid and rendered at 16 and
// 32 pixels: the toolbar buttons (by command id) and the application icon.
namespace toolicons {

// The icon of a toolbar command; a null icon for a command without one.
QIcon CommandIcon(int commandId);
// A handheld radio: the window and About box icon.
QIcon AppIcon();

} // namespace toolicons
