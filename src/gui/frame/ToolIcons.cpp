/*
 * Draws the toolbar icons on a small grid with QPainter and hands them out by command id. Each
 * painter function draws one picture, and Render from the shared icon helpers turns it into a
 * QIcon. CommandIcon searches kCommandIcons for the command and renders its painter again on every
 * call. Read and Write both use DrawRadio plus the shared Arrow, so the two differ only in arrow
 * colour, direction and Write's dot.
 */
#include "gui/frame/ToolIcons.h"

#include "gui/controls/Icons.h"
#include "gui/frame/CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace toolicons {

namespace {

using Painter = void (*)(QPainter&);
using icons::kOutline;
using icons::Render;

void Page(QPainter& p) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(220, 220, 225));
    p.drawPolygon(QPolygonF({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}));
    p.setPen(QPen(QColor(150, 170, 200), 1));
    for (double y = 7.5; y < 13; y += 2)
        p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
}

// The back of the folder is drawn first and the lighter front flap over it. The flap's right edge
// reaches 15.5 and slants in, so it reads as opened forward.
void Folder(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(235, 190, 70));
    p.drawPolygon(
        QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {7.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {1.5, 13.5}}));
    p.setBrush(QColor(250, 215, 110));
    p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
}

// Before the label and shutter the pen is cleared, so those rectangles get no outline over the
// blue body.
void Floppy(QPainter& p) {
    p.setPen(QPen(QColor(30, 50, 100), 1));
    p.setBrush(QColor(60, 100, 180));
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 8, 5));
    p.setBrush(QColor(40, 40, 50));
    p.drawRect(QRectF(4, 10, 8, 4.5));
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(9, 11, 2, 3));
}

// Paper in, printer body, then paper out are drawn in that order, so each covers the one before.
// The green light is last.
void Printer(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(160, 160, 170));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 180, 80));
    p.drawRect(QRectF(12, 8, 1.5, 1.5));
}

// Mirroring maps x to 9.5 − x, so the tip at 9.0 moves to 0.5 and the tail at 0.5 moves to 9.0.
// The arrow keeps the same horizontal span whichever way it points.
void Arrow(QPainter& p, const QColor& colour, bool pointsRight) {
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    QPolygonF arrow(
        {{0.5, 6.5}, {4.5, 6.5}, {4.5, 3.5}, {9.0, 8.5}, {4.5, 13.5}, {4.5, 10.5}, {0.5, 10.5}});
    if (!pointsRight) {
        for (QPointF& pt : arrow)
            pt.setX(9.5 - pt.x());
    }
    p.drawPolygon(arrow);
}

// The arrow points left, out of the radio.
void Read(QPainter& p) {
    icons::DrawRadio(p, 9);
    Arrow(p, QColor(40, 170, 70), false);
}

// Write: a red arrow into the radio with a red dot, so it is not taken for
// Read (green, out of the radio) or for the port beside it.
void Write(QPainter& p) {
    icons::DrawRadio(p, 9);
    Arrow(p, QColor(215, 45, 40), true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 45, 40));
    p.drawEllipse(QPointF(12, 2.5), 2, 2);
}

// Port: a blue serial plug seen from above with its cable, no radio in it.
void Port(QPainter& p) {
    // The cable is drawn first so that the plug body covers its upper end.
    p.setPen(QPen(QColor(40, 40, 50), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable(QPointF(8, 11));
    cable.cubicTo(QPointF(8, 15), QPointF(3, 13), QPointF(1.5, 15.5));
    p.drawPath(cable);
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(QColor(70, 130, 215));
    p.drawRoundedRect(QRectF(4.5, 6.5, 7, 5), 1, 1);
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {14.5, 1.5}, {12.5, 6.5}, {3.5, 6.5}}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The rows hold four and three pins, 2.3 apart. The lower row starts 1.1 further right (5.6
    // against 4.5), so its pins sit between the upper ones.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(4.5 + i * 2.3, 3.2), 0.7, 0.7);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(5.6 + i * 2.3, 5.0), 0.7, 0.7);
}

// A blue disc with a white dot and stem forming an "i".
void About(QPainter& p) {
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(QColor(50, 110, 200));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.8), 1.2, 1.2);
    p.drawRect(QRectF(7, 7, 2, 5.5));
}

// A curved arrow turning back to the left; Redo is its mirror image.
void UndoArrow(QPainter& p) {
    p.setPen(QPen(QColor(40, 90, 160), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(4.5, 6.5);
    arc.cubicTo(9.0, 3.0, 15.0, 5.0, 13.5, 10.5);
    arc.cubicTo(12.8, 12.5, 11.0, 13.5, 9.0, 13.5);
    p.drawPath(arc);
    p.setPen(QPen(QColor(40, 90, 160), 1));
    p.setBrush(QColor(40, 90, 160));
    p.drawPolygon(QPolygonF({{1.5, 7.5}, {6.5, 2.5}, {7.5, 9.5}}));
}

// The transform maps x to 16 − x, so the arrowhead point at 1.5 lands at 14.5. The transform stays
// on the painter after the call returns.
void RedoArrow(QPainter& p) {
    p.translate(16, 0);
    p.scale(-1, 1);
    UndoArrow(p);
}

struct CommandPainter {
    int commandId;
    Painter paint;
};

// Pairs each command id with its painter; commands not listed here have no icon.
const CommandPainter kCommandIcons[] = {
    {commandid::kFileNew, Page},       {commandid::kFileOpen, Folder},
    {commandid::kFileSave, Floppy},    {commandid::kFilePrint, Printer},
    {commandid::kDeviceRead, Read},    {commandid::kComPort, Port},
    {commandid::kDeviceWrite, Write},  {commandid::kHelpAbout, About},
    {commandid::kEditUndo, UndoArrow}, {commandid::kEditRedo, RedoArrow},
};

} // namespace

// The first matching entry wins. An id not in the table gives a null QIcon.
QIcon CommandIcon(int commandId) {
    for (const CommandPainter& c : kCommandIcons)
        if (c.commandId == commandId)
            return Render(c.paint);
    return QIcon();
}

} // namespace toolicons
