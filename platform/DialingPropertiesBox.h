#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The dialling-properties dialog of the link control: the core shows no
// windows itself, the program installs the dialog at start. With none
// installed nothing is shown.
class DialingPropertiesBox {
public:
    // Shows the dialog modally over the window `owner` (null: no owner) with
    // `currentLocation` selected and `number` as it would be dialled.
    using Handler =
        std::function<void(QObject* owner, const QString& currentLocation, const QString& number)>;

    // Replaces the installed handler; an empty one removes it.
    static void install(Handler handler);
    // False when no dialog is installed.
    static bool show(QObject* owner, const QString& currentLocation, const QString& number);
};
