#pragma once

#include <QLocale>
#include <QString>
#include <vector>

// The installation languages the media offers, in the order of the dialog's
// buttons, and where each language's installer lies on the media.
class SetupLanguage {
public:
    struct Entry {
        int id;                   // the dialog's button id
        QString caption;          // the button's text
        QString folder;           // the installer's folder under InstallerRoot
        QLocale::Language system; // the system language that pre-selects it
    };

    static const std::vector<Entry>& Table();
    // The entry a system language pre-selects: its own, English for any other.
    static const Entry& ForSystemLanguage(QLocale::Language language);
    // The installer of `entry`, below the media folder.
    static QString InstallerPath(const QString& mediaFolder, const Entry& entry);

    static constexpr const char* InstallerRoot = "Program/WinXP_VISTA";
    static constexpr const char* InstallerFile = "Setup.exe";
};
