/*
 * Holds the one installed area as a plain pointer that owns nothing.
 */
#include "platform/NotificationArea.h"

namespace {
NotificationArea* g_Installed = nullptr;
} // namespace

NotificationArea::~NotificationArea() {
    // An area already replaced must not remove its successor.
    if (g_Installed == this)
        g_Installed = nullptr;
}

void NotificationArea::install(NotificationArea* area) {
    g_Installed = area;
}

NotificationArea* NotificationArea::installed() {
    return g_Installed;
}
