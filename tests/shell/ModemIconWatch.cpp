/*
 * Puts itself in place of the installed notification area and forwards each request to its own
 * TrayIconArea, logging the outcome as text. Take empties that log, while Shown and Trays look
 * only at icons still alive.
 */
#include "tests/shell/ModemIconWatch.h"

#include "platform/ProgramError.h"

#include <QSystemTrayIcon>

namespace {
QString OwnerName(const QObject* owner) {
    return owner ? QString::fromLatin1(owner->metaObject()->className()) : QStringLiteral("none");
}
} // namespace

ModemIconWatch::ModemIconWatch() : m_Previous(NotificationArea::installed()) {
    NotificationArea::install(this);
}

ModemIconWatch::~ModemIconWatch() {
    // Watches that overlap must end in reverse order, or this reinstalls the wrong area.
    NotificationArea::install(m_Previous);
}

std::unique_ptr<QObject> ModemIconWatch::ShowIcon(QObject* owner, Picture picture, const QString& tip) {
    const QString asked = OwnerName(owner) + u' ' + QString::number(picture);
    try {
        std::unique_ptr<QObject> icon = m_Area.ShowIcon(owner, picture, tip);
        m_Asked << asked;
        // The caller owns the icon; this QPointer turns null once it is destroyed, which Shown and
        // Trays rely on.
        m_Icons << icon.get();
        return icon;
    } catch (const ProgramError& error) {
        m_Asked << QStringLiteral("refused ") + asked + QStringLiteral(": ") + error.description();
        // Rethrown so the caller still meets the refusal.
        throw;
    }
}

QStringList ModemIconWatch::Take() {
    return std::exchange(m_Asked, {});
}

int ModemIconWatch::Shown() const {
    return int(std::count_if(m_Icons.begin(), m_Icons.end(),
                             [](const QPointer<QObject>& icon) { return !icon.isNull(); }));
}

QList<QSystemTrayIcon*> ModemIconWatch::Trays() const {
    QList<QSystemTrayIcon*> trays;
    for (const QPointer<QObject>& icon : m_Icons)
        if (icon)
            trays += icon->findChildren<QSystemTrayIcon*>();
    return trays;
}
