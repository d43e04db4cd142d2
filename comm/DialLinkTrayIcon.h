#pragma once

#include "platform/NotificationArea.h"

#include <QObject>
#include <QPointer>
#include <memory>

// The notification-area icon of an open link, with the application title as
// its tip, shown through the notification area the program installed
// (NotificationArea; none installed: nothing is shown). It is shown once per
// open and never when the link was bound without a window; an icon that
// cannot be shown is traced and changes nothing else.
class DialLinkTrayIcon {
public:
    // The pictures of the two kinds of link.
    static constexpr NotificationArea::Picture SerialPort = NotificationArea::SerialPort;
    static constexpr NotificationArea::Picture TelephoneLine = NotificationArea::TelephoneLine;

    DialLinkTrayIcon();
    ~DialLinkTrayIcon();
    DialLinkTrayIcon(const DialLinkTrayIcon&) = delete;
    DialLinkTrayIcon& operator=(const DialLinkTrayIcon&) = delete;

    // The window that owns the icon. Null: no icon is ever shown or removed.
    void setWindow(QObject* window);
    QObject* window() const { return m_Window.data(); }

    void show(NotificationArea::Picture id);
    void remove();

private:
    QPointer<QObject> m_Window;
    bool m_Enabled = false;
    std::unique_ptr<QObject> m_Icon;
};
