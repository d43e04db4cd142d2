/*
 * Paints the toolbar and program icons with QPainter when they are asked for. A key selects a
 * lambda, and Drawn runs it on an empty square of 32 by 32 pixels, so the coordinates in the
 * lambdas are pixels of that square. The lambdas build on the shared shapes Arrow, Clock, Panel
 * and Sun. These leave their pen and brush set on the painter, so a step after them has to choose
 * its own.
 */
#include "shell/ToolbarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {
constexpr int Size = 32;
const QColor Ink(40, 40, 40);
const QColor Blue(30, 90, 170);
const QColor Green(40, 140, 60);
const QColor Orange(230, 140, 20);
const QColor Red(190, 30, 30);

QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap picture(Size, Size);
    // A new pixmap has undefined pixels; the fill clears them and keeps the background
    // see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(picture);
}

// The arrow points down: tip is its lowest point and length its whole height. Tip (24, 30) with
// length 16 gives a shaft from y 14 to 28 and a head from y 23 to 30.
void Arrow(QPainter& p, QPointF tip, qreal length, const QColor& colour) {
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    // The shaft stops 2 above the tip, so its round cap, 1.5 long, does not blunt the point.
    p.drawLine(QPointF(tip.x(), tip.y() - length), QPointF(tip.x(), tip.y() - 2));
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() - 6, tip.y() - 7);
    head.lineTo(tip.x() + 6, tip.y() - 7);
    head.closeSubpath();
    p.fillPath(head, colour);
}

void Clock(QPainter& p, QRectF face, const QColor& rim) {
    p.setPen(QPen(rim, 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(face);
    const QPointF c = face.center();
    p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
    // One hand points up and one right: a face at (3, 3) of size 22 has its centre at (14, 14) and
    // hands ending at (14, 7) and (20, 14).
    p.drawLine(c, QPointF(c.x(), face.top() + 4));
    p.drawLine(c, QPointF(face.right() - 5, c.y()));
}

void Panel(QPainter& p, QRectF area) {
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Blue);
    p.drawRect(area);
    p.setPen(QPen(QColor(180, 210, 250), 1));
    // Lines at one and two thirds of the width: an area from x 6, 24 wide, is divided at 14 and
    // 22.
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(area.left() + area.width() * i / 3, area.top()),
                   QPointF(area.left() + area.width() * i / 3, area.bottom()));
    p.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
}

void Sun(QPainter& p, QPointF centre, qreal radius) {
    p.setPen(QPen(Orange, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        // Each ray starts from the unturned painter; without save and restore the shifts and turns
        // would add up from ray to ray.
        p.save();
        p.translate(centre);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(radius + 2, 0), QPointF(radius + 5, 0));
        p.restore();
    }
    p.setBrush(Orange);
    p.drawEllipse(centre, radius, radius);
}
} // namespace

// Keys are compared exactly, case included, and the picture is painted anew at each call.
QIcon ToolbarPictures::Picture(const QString& key) {
    if (key == QLatin1String("ViewInstrData"))
        // A display with a live curve.
        return Drawn([](QPainter& p) {
            p.setPen(QPen(Ink, 2));
            p.setBrush(QColor(20, 40, 30));
            p.drawRoundedRect(QRectF(3, 5, 26, 19), 2, 2);
            p.drawLine(QPointF(16, 24), QPointF(16, 28));
            p.drawLine(QPointF(10, 28), QPointF(22, 28));
            p.setPen(QPen(QColor(90, 230, 110), 2));
            p.drawPolyline(QPolygonF({{6, 18}, {11, 12}, {15, 16}, {20, 9}, {26, 14}}));
        });
    if (key == QLatin1String("ActivateControl"))
        // A clock with a green start mark.
        return Drawn([](QPainter& p) {
            Clock(p, QRectF(3, 3, 22, 22), Ink);
            QPainterPath play;
            play.moveTo(20, 18);
            play.lineTo(31, 24.5);
            play.lineTo(20, 31);
            play.closeSubpath();
            p.fillPath(play, Green);
        });
    if (key == QLatin1String("AutomaticDataDownload"))
        // A clock and a download arrow.
        return Drawn([](QPainter& p) {
            Clock(p, QRectF(2, 2, 18, 18), Blue);
            Arrow(p, QPointF(24, 30), 16, Green);
        });
    if (key == QLatin1String("ManualDataDownload"))
        // A download arrow into a tray.
        return Drawn([](QPainter& p) {
            Arrow(p, QPointF(16, 22), 19, Green);
            p.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({{4, 20}, {4, 28}, {28, 28}, {28, 20}}));
        });
    if (key == QLatin1String("InstrConfig"))
        // A plant: a sun over a panel.
        return Drawn([](QPainter& p) {
            Sun(p, QPointF(9, 9), 4);
            Panel(p, QRectF(6, 16, 24, 13));
        });
    if (key == QLatin1String("ResetCmd"))
        // A turning arrow.
        return Drawn([](QPainter& p) {
            p.setPen(QPen(Red, 3.5, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The arc runs from 60 to 350 degrees, and the head sits at its start, beside the gap.
            p.drawArc(QRectF(5, 5, 22, 22), 60 * 16, 290 * 16);
            QPainterPath head;
            head.moveTo(27, 3);
            head.lineTo(27, 13);
            head.lineTo(17, 9);
            head.closeSubpath();
            p.fillPath(head, Red);
        });
    if (key == QLatin1String("About"))
        // An "i" in a circle.
        return Drawn([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Blue);
            p.drawEllipse(QRectF(3, 3, 26, 26));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
            p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
        });
    return QIcon();
}

QIcon ToolbarPictures::ProgramIcon() {
    return Drawn([](QPainter& p) {
        // The sun comes first, so that the panel covers its lowest ray, which runs from y 15 to
        // 18.
        Sun(p, QPointF(23, 8), 5);
        Panel(p, QRectF(2, 14, 24, 15));
    });
}
