#pragma once

#include <QColor>
#include <QIcon>

class QPainter;

// The program's icon and the drawing its pictures share with the toolbar
// buttons: a 16 x 16 grid rendered at 16 and 32 pixels.
namespace icons {

// The outline of every drawn icon.
inline const QColor kOutline(60, 60, 70);

// A drawing on the 16 x 16 grid, rendered at 16 and 32 pixels.
QIcon Render(void (*paint)(QPainter&));

// A handheld radio with its left edge at x: the program icon's drawing, and
// the Read and Write buttons'.
void DrawRadio(QPainter& p, double x);

// A handheld radio: the window and About box icon, as the desktop shows it
// (res/linux/icons); the drawn radio stands in should the pictures be missing.
QIcon AppIcon();

} // namespace icons
