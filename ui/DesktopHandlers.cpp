/*
 * Registers the window-based handlers with the platform classes, which call them when needed.
 */
#include "ui/DesktopHandlers.h"

#include "platform/AssertionBox.h"
#include "platform/DialingPropertiesBox.h"
#include "ui/DialingLocationDialog.h"
#include "ui/TrayIconArea.h"

#include <QMessageBox>
#include <QWidget>

void DesktopHandlers::install() {
    AssertionBox::install([](const QString& title, const QString& text) {
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    });
    // Static because its address is handed out and must stay valid after install returns.
    static TrayIconArea area;
    NotificationArea::install(&area);
    DialingPropertiesBox::install([](QObject* owner, const QString& currentLocation, const QString& number) {
        // An owner that is no widget casts to null, and the dialog then opens without a parent.
        DialingLocationDialog dialog(qobject_cast<QWidget*>(owner), currentLocation, number);
        dialog.exec();
    });
}
