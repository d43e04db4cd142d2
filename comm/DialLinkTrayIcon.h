#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class CTrayIcon;

// The notification-area icon of an open link, with the application title as
// its tip. It is shown once per open and never when the link was bound
// without a window; an icon that cannot be shown is traced and changes
// nothing else.
class DialLinkTrayIcon {
public:
    // The pictures of the two kinds of link.
    static constexpr qint32 SerialPort = 10001;
    static constexpr qint32 TelephoneLine = 10002;

    // The icon object becomes a child of `owner`.
    explicit DialLinkTrayIcon(QObject* owner);
    ~DialLinkTrayIcon();
    DialLinkTrayIcon(const DialLinkTrayIcon&) = delete;
    DialLinkTrayIcon& operator=(const DialLinkTrayIcon&) = delete;

    // Null: no icon is ever shown or removed.
    void setWindow(QWidget* window);
    QWidget* window() const { return m_Window.data(); }

    void show(qint32 id);
    void remove();

private:
    QObject* m_Owner;
    QPointer<QWidget> m_Window;
    bool m_Enabled = false;
    std::unique_ptr<CTrayIcon> m_Icon;
};
