#pragma once

#include <QObject>
#include <QString>
#include <memory>

// The desktop's notification area as the core sees it. The program installs
// the windows' implementation at start; with none installed no icon is shown.
class NotificationArea {
public:
    // The pictures the core shows: the two kinds of device link.
    enum Picture : qint32 { SerialPort = 10001, TelephoneLine = 10002 };

    virtual ~NotificationArea();

    // Shows `picture` with the tip `tip`
    // for the window `owner`; the icon stays until the returned object is
    // deleted or the window goes. Raises ProgramError when `owner` is no
    // window or the picture cannot be drawn.
    virtual std::unique_ptr<QObject> ShowIcon(QObject* owner, Picture picture, const QString& tip) = 0;

    // The caller keeps `area` alive while it is installed; null removes it.
    static void install(NotificationArea* area);
    static NotificationArea* installed();
};
