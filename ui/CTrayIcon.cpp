/*
 * Keeps one notification-area icon and turns Qt's activation reasons into mouse message numbers.
 * Create replaces an icon already there and ties the new one to a window, whose end calls Destroy;
 * the tip passes through a fixed-size byte field, so what is shown is what that field can hold.
 * The object's number is drawn once, at the first Create, and goes out with each TrayMessage.
 */
#include "ui/CTrayIcon.h"

#include "common/CTraceCode.h"
#include "common/MUtility.h"
#include "platform/Windows1252.h"

#include <QWidget>

namespace {
// Numbers of their own for the icons, in the range of registered messages.
constexpr qint32 FirstMessage = 0xC000;
constexpr qint32 LastMessage = 0xFFFF;

qint32 NextMessage() {
    // Shared by all icons. After 16384 numbers, 0xC000 to 0xFFFF, the count starts over.
    static qint32 next = FirstMessage;
    const qint32 number = next;
    next = next == LastMessage ? FirstMessage : next + 1;
    return number;
}
} // namespace

CTrayIcon::CTrayIcon(QObject* parent) : QObject(parent) {}

CTrayIcon::~CTrayIcon() {
    Destroy();
}

void CTrayIcon::Create(QWidget* hWndA, const QIcon& picIconA, const QString& sTip) {
    // Both arguments are checked before Destroy, so a refused call leaves the present icon in
    // place.
    if (hWndA == nullptr)
        ApiRaise(6);
    if (picIconA.isNull())
        ApiRaise(13);
    Destroy();
    // The number survives Destroy and a further Create, so receivers can go on recognising the
    // object by it.
    if (m_Message == 0)
        m_Message = NextMessage();
    m_Window = hWndA;
    m_Icon = picIconA;
    m_TipField = TipField(sTip);
    m_Tray = new QSystemTrayIcon(m_Icon, this);
    m_Tray->setToolTip(Tip());
    connect(m_Tray, &QSystemTrayIcon::activated, this, &CTrayIcon::onActivated);
    // A window that goes takes its icon along.
    connect(hWndA, &QObject::destroyed, this, &CTrayIcon::Destroy);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_Tray->show();
    else
        g_Trace->BugMessage(
            QStringLiteral("CTrayIcon: area di notifica non disponibile, icona non mostrata."));
}

void CTrayIcon::Destroy() {
    if (m_Tray == nullptr)
        return;
    // Without this, the end of a former window would remove an icon created later for another one.
    if (m_Window)
        disconnect(m_Window, &QObject::destroyed, this, &CTrayIcon::Destroy);
    m_Tray->hide();
    delete m_Tray;
    m_Tray = nullptr;
    m_Window = nullptr;
}

QByteArray CTrayIcon::TipField(const QString& text) {
    // Longer text is cut at 64 bytes and shorter text filled up with zeros: a tip of 4 bytes gets
    // 60 of them.
    QByteArray field = Windows1252::fromUnicode(text).left(TipBytes);
    field.append(TipBytes - field.size(), '\0');
    return field;
}

QString CTrayIcon::Tip() const {
    // The last byte is left out even when it holds text, so a tip of 70 bytes is stored as 64 and
    // shown as 63. A zero byte within the text ends the tip early.
    QByteArray shown = m_TipField.left(TipBytes - 1);
    const qsizetype end = shown.indexOf('\0');
    if (end >= 0)
        shown.truncate(end);
    return Windows1252::toUnicode(shown);
}

void CTrayIcon::setTip(const QString& sTip) {
    if (m_Tray == nullptr)
        return;
    m_TipField = TipField(sTip);
    m_Tray->setToolTip(Tip());
}

void CTrayIcon::setIcon(const QIcon& picIcon) {
    if (m_Tray == nullptr || picIcon.isNull())
        return;
    m_Icon = picIcon;
    m_Tray->setIcon(m_Icon);
}

void CTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    qint32 message = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        message = LeftButtonUp;
        break;
    case QSystemTrayIcon::DoubleClick:
        message = LeftButtonDouble;
        break;
    case QSystemTrayIcon::Context:
        message = RightButtonUp;
        break;
    case QSystemTrayIcon::MiddleClick:
        message = MiddleButtonUp;
        break;
    default:
        // An activation of unknown kind is no mouse message.
        return;
    }
    emit TrayMessage(message, m_Message);
}
