#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

QRect WindowPlacement::OntoScreen(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return frame;
    for (const QRect& screen : screens)
        if (screen.intersects(frame))
            return frame;
    const QRect& target = screens.first();
    const int left = std::max(target.left(), std::min(frame.left(), target.right() - frame.width() + 1));
    const int top = std::max(target.top(), std::min(frame.top(), target.bottom() - frame.height() + 1));
    return QRect(QPoint(left, top), frame.size());
}

QRect WindowPlacement::OntoScreen(const QRect& frame) {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return OntoScreen(frame, areas);
}
