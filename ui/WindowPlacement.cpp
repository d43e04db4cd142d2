/*
 * Computes window positions from plain rectangles: a frame is matched to the screen area it
 * overlaps most and then shifted into it on each axis separately. Centring goes through the same
 * shift, and the areas come from Qt's screens.
 */
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {
qint64 Overlap(const QRect& a, const QRect& b) {
    // The product is taken in 64 bits so that large rectangles cannot overflow an int.
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// The edge that keeps a span of `length` from `start` inside [low, low + room).
int Within(int start, int length, int low, int room) {
    // In a room of 1920 from 0, a span of 400 at 1800 moves to 1520. A span of 2000 gives -80, and
    // the outer max brings it back to 0, so the low edge wins.
    return std::max(low, std::min(start, low + room - length));
}
} // namespace

QRect WindowPlacement::OntoScreen(const QRect& frame, const QList<QRect>& areas) {
    if (areas.isEmpty())
        return frame;
    const QRect* target = &areas.first();
    // The strict comparison keeps the earlier area on a tie, so the order of the list matters.
    for (const QRect& area : areas)
        if (Overlap(area, frame) > Overlap(*target, frame))
            target = &area;
    return QRect(QPoint(Within(frame.left(), frame.width(), target->left(), target->width()),
                        Within(frame.top(), frame.height(), target->top(), target->height())),
                 frame.size());
}

QRect WindowPlacement::Centred(const QSize& size, const QRect& area) {
    const QPoint centred(area.left() + (area.width() - size.width()) / 2,
                         area.top() + (area.height() - size.height()) / 2);
    return OntoScreen(QRect(centred, size), {area});
}

QList<QRect> WindowPlacement::Areas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    // The primary screen is already in the list and is skipped here.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}
