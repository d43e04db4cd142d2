#pragma once

#include "platform/NotificationArea.h"
#include "ui/TrayIconArea.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QSystemTrayIcon;

// The windows' notification area, installed while it lives, noting each icon
// the link asks for: the window that owns it and the picture, or why the area
// refused it. The icons themselves are the program's (CTrayIcon).
class ModemIconWatch : public NotificationArea {
public:
    ModemIconWatch();
    ~ModemIconWatch() override;

    std::unique_ptr<QObject> ShowIcon(QObject* owner, Picture picture, const QString& tip) override;

    // "<owner's class> <picture>" for each icon shown since the last call,
    // "refused <owner's class> <picture>: <reason>" for each one refused.
    QStringList Take();
    // The icons shown and not yet removed.
    int Shown() const;
    // The notification-area entries of the icons shown now.
    QList<QSystemTrayIcon*> Trays() const;

private:
    TrayIconArea m_Area;
    NotificationArea* m_Previous;
    QStringList m_Asked;
    QList<QPointer<QObject>> m_Icons;
};
