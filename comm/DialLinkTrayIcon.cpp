#include "comm/DialLinkTrayIcon.h"

#include "common/CTraceCode.h"
#include "common/CTrayIcon.h"
#include "platform/ProgramError.h"

#include <QApplication>
#include <QStyle>

namespace {
const QString ApplicationTitle = QStringLiteral("Ixa-LumenDesk");

QIcon Picture(qint32 id) {
    // Without a widget application there is no style to draw it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    return QApplication::style()->standardIcon(id == DialLinkTrayIcon::SerialPort ? QStyle::SP_ComputerIcon
                                                                                  : QStyle::SP_DriveNetIcon);
}
} // namespace

DialLinkTrayIcon::DialLinkTrayIcon(QObject* owner) : m_Owner(owner) {}

DialLinkTrayIcon::~DialLinkTrayIcon() = default;

void DialLinkTrayIcon::setWindow(QWidget* window) {
    m_Window = window;
    m_Enabled = window != nullptr;
}

void DialLinkTrayIcon::show(qint32 id) {
    if (m_Icon || !m_Enabled)
        return;
    auto icon = std::make_unique<CTrayIcon>(m_Owner);
    try {
        icon->Create(m_Window.data(), Picture(id), ApplicationTitle);
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Icona %1 non mostrata nell'area di notifica: %2")
                                .arg(id)
                                .arg(error.description()));
        return;
    }
    m_Icon = std::move(icon);
    g_Trace->BugMessage(QStringLiteral("Icona %1 nell'area di notifica.").arg(id));
}

void DialLinkTrayIcon::remove() {
    if (m_Enabled)
        m_Icon.reset();
}
