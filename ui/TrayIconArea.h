#pragma once

#include "platform/NotificationArea.h"

// The notification area of the windows: every icon is a CTrayIcon owned by
// a widget, with a standard picture of the style for each picture number.
class TrayIconArea : public NotificationArea {
public:
    // A computer for a serial port, a network drive for a telephone line.
    std::unique_ptr<QObject> ShowIcon(QObject* owner, Picture picture, const QString& tip) override;
};
