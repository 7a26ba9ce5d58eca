#pragma once

#include <QIcon>

// The toolbar buttons' icons, drawn for them on a 16 x 16 grid and rendered at
// 16 and 32 pixels (the program icon is icons::AppIcon).
namespace toolicons {

// The icon of a toolbar command; a null icon for a command without one.
QIcon CommandIcon(int commandId);

} // namespace toolicons
