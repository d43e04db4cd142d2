/*
 * Installs itself as the notification area on construction, puts the former one back on
 * destruction, and follows the icons, which their callers own.
 */
#include "tests/comm/TrayIconRecorder.h"

#include "common/MUtility.h"

TrayIconRecorder::TrayIconRecorder() : m_Previous(NotificationArea::installed()) {
    NotificationArea::install(this);
}

TrayIconRecorder::~TrayIconRecorder() {
    NotificationArea::install(m_Previous);
}

std::unique_ptr<QObject> TrayIconRecorder::ShowIcon(QObject* owner, Picture picture, const QString& tip) {
    if (owner == nullptr)
        ApiRaise(6);
    auto icon = std::make_unique<Icon>(picture, tip);
    m_Icons.append(icon.get());
    return icon;
}

TrayIconRecorder::Icon* TrayIconRecorder::shown() const {
    // A QPointer turns null when its icon is deleted, so the search runs back past removed ones.
    for (qsizetype i = m_Icons.size() - 1; i >= 0; --i) {
        if (m_Icons[i])
            return m_Icons[i].data();
    }
    return nullptr;
}
