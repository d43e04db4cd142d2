#pragma once

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

class QWidget;

// One icon with a tooltip in the notification area, from Create until Destroy
// or the end of the object; mouse activity on it becomes TrayMessage.
// A desktop without a notification area makes nothing fail: the icon is then
// kept but not shown, and the trace says so.
class CTrayIcon : public QObject {
    Q_OBJECT
public:
    // Window message numbers of the mouse activity TrayMessage reports.
    enum MouseMessage : qint32 {
        LeftButtonUp = 514,     // a click (QSystemTrayIcon::Trigger)
        LeftButtonDouble = 515, // a double-click
        RightButtonUp = 517,    // a context-menu request
        MiddleButtonUp = 520,   // a middle click
    };
    // The tip holds this many Windows-1252 bytes; the last one is the end
    // mark, so at most one byte less is shown.
    static constexpr int TipBytes = 64;

    explicit CTrayIcon(QObject* parent = nullptr);
    ~CTrayIcon() override;

    // Raises system error 6 for a null window and 13 for a null icon.
    void Create(QWidget* hWndA, const QIcon& picIconA, const QString& sTip);
    // Removes the icon; afterwards Tip and Icon change nothing.
    void Destroy();
    // A number of this object's own, zero until Create; both are the same.
    qint32 Message() const { return m_Message; }
    qint32 ID() const { return m_Message; }
    qint32 OldProc() const { return 0; }
    // The tip as shown: at most TipBytes - 1 bytes of Windows-1252.
    QString Tip() const;
    void setTip(const QString& sTip);
    QIcon Icon() const { return m_Icon; }
    // A null icon is ignored.
    void setIcon(const QIcon& picIcon);

signals:
    void TrayMessage(qint32 Message, qint32 ID);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    static QByteArray TipField(const QString& text);

    QPointer<QWidget> m_Window;
    QSystemTrayIcon* m_Tray = nullptr;
    QIcon m_Icon;
    QByteArray m_TipField;
    qint32 m_Message = 0;
};
