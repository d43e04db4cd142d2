#pragma once

#include "platform/NotificationArea.h"

#include <QList>
#include <QPointer>

// Stands in for the windows' notification area in the link tests while it
// lives: it keeps the icons the link shows and, as the windows' area does,
// refuses an owner that is no window (here: null) with system error 6.
class TrayIconRecorder : public NotificationArea {
public:
    class Icon : public QObject {
    public:
        Icon(Picture picture, const QString& tip) : m_Picture(picture), m_Tip(tip) {}
        Picture picture() const { return m_Picture; }
        QString Tip() const { return m_Tip; }

    private:
        Picture m_Picture;
        QString m_Tip;
    };

    TrayIconRecorder();
    ~TrayIconRecorder() override;

    std::unique_ptr<QObject> ShowIcon(QObject* owner, Picture picture, const QString& tip) override;
    // The icon shown now (the last one shown and not yet removed), or null.
    Icon* shown() const;

private:
    NotificationArea* m_Previous;
    QList<QPointer<Icon>> m_Icons;
};
