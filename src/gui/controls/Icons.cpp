/*
 * Supplies the program icon from resource PNG files, falling back to a drawn radio when none of
 * them loads. Render paints one drawing on the 16 x 16 grid onto transparent pixmaps at 16 and 32
 * pixels.
 */
#include "gui/controls/Icons.h"

#include <QPainter>
#include <QPixmap>

// Resources of a static library are registered by hand, outside any namespace.
static void InitIconResources() {
    // The function-local static runs Q_INIT_RESOURCE only on the first AppIcon call.
    static const bool registered = [] {
        Q_INIT_RESOURCE(tev);
        return true;
    }();
    (void)registered;
}

namespace icons {

QIcon Render(void (*paint)(QPainter&)) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // Only the 32-pixel copy is antialiased; the 16-pixel copy is drawn without it.
        p.setRenderHint(QPainter::Antialiasing, size > 16);
        // A scale of 1 or 2 lets the drawing keep its 16 x 16 coordinates at both sizes.
        p.scale(size / 16.0, size / 16.0);
        paint(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void DrawRadio(QPainter& p, double x) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(50, 55, 65));
    p.drawRoundedRect(QRectF(x + 0.5, 4.5, 6, 11), 1, 1);
    p.drawRect(QRectF(x + 1.5, 0.5, 1, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 210, 230));
    p.drawRect(QRectF(x + 2, 6, 3, 2.5));
    p.setBrush(QColor(120, 125, 135));
    // Three grille bars, at y 10, 12 and 14.
    for (double y = 10; y < 15; y += 2)
        p.drawRect(QRectF(x + 2, y, 3, 1));
}

QIcon AppIcon() {
    InitIconResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QPixmap pixmap(QStringLiteral(":/icons/tev-%1.png").arg(size));
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    // At x 4.5 the body spans 5 to 11, centred on the 16-pixel grid.
    return icon.isNull() ? Render([](QPainter& p) { DrawRadio(p, 4.5); }) : icon;
}

} // namespace icons
