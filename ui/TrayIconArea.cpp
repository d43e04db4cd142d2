#include "ui/TrayIconArea.h"

#include "ui/CTrayIcon.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {
QIcon PictureIcon(NotificationArea::Picture picture) {
    // Without a widget application there is no style to draw it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    return QApplication::style()->standardIcon(
        picture == NotificationArea::SerialPort ? QStyle::SP_ComputerIcon : QStyle::SP_DriveNetIcon);
}
} // namespace

std::unique_ptr<QObject> TrayIconArea::ShowIcon(QObject* owner, Picture picture, const QString& tip) {
    auto icon = std::make_unique<CTrayIcon>();
    // CTrayIcon refuses an owner that is no window and a missing picture.
    icon->Create(qobject_cast<QWidget*>(owner), PictureIcon(picture), tip);
    return icon;
}
