/*
 * Works on plain rectangles: the overload without areas collects those of the present screens and
 * leaves the decision to the other one.
 */
#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {
qint64 Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}
} // namespace

QRect WindowPlacement::OntoScreen(const QRect& frame, int reach, const QList<QRect>& areas) {
    if (areas.isEmpty())
        return frame;
    const QRect strip(frame.topLeft(), QSize(frame.width(), std::clamp(reach, 1, std::max(1, frame.height()))));
    for (const QRect& area : areas)
        if (area.contains(strip))
            return frame;
    const QRect* target = &areas.first();
    for (const QRect& area : areas)
        if (Overlap(area, frame) > Overlap(*target, frame))
            target = &area;
    // The left and top limits are applied last, so a frame larger than the area starts at its
    // corner. QRect's right() is left + width - 1, hence the + 1: with right() 1919 and a width of
    // 800, left is at most 1120.
    const int left = std::max(target->left(), std::min(frame.left(), target->right() - frame.width() + 1));
    const int top = std::max(target->top(), std::min(frame.top(), target->bottom() - frame.height() + 1));
    return QRect(QPoint(left, top), frame.size());
}

QRect WindowPlacement::OntoScreen(const QRect& frame, int reach) {
    QList<QRect> areas;
    // The primary screen goes first because the first area wins when none is overlapped. Its
    // second entry from screens() changes nothing, as only a larger overlap replaces the target.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return OntoScreen(frame, reach, areas);
}
