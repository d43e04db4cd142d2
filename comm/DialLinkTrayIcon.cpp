/*
 * Holds at most one notification-area icon for a window: show asks the installed area for it, and
 * remove destroys the object it got. setWindow comes first, because without a window both do
 * nothing.
 */
#include "comm/DialLinkTrayIcon.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/ProgramError.h"

DialLinkTrayIcon::DialLinkTrayIcon() = default;

DialLinkTrayIcon::~DialLinkTrayIcon() = default;

void DialLinkTrayIcon::setWindow(QObject* window) {
    m_Window = window;
    // Kept apart from m_Window, since a QPointer turns null by itself when its object is
    // destroyed.
    m_Enabled = window != nullptr;
}

void DialLinkTrayIcon::show(NotificationArea::Picture id) {
    NotificationArea* area = NotificationArea::installed();
    if (m_Icon || !m_Enabled || area == nullptr)
        return;
    try {
        m_Icon = area->ShowIcon(m_Window.data(), id, ProgramTitle());
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Icona %1 non mostrata nell'area di notifica: %2")
                                .arg(id)
                                .arg(error.description()));
        return;
    }
    if (m_Icon)
        g_Trace->BugMessage(QStringLiteral("Icona %1 nell'area di notifica.").arg(id));
}

void DialLinkTrayIcon::remove() {
    if (m_Enabled)
        m_Icon.reset();
}
