/*
 * Matches a system language to one of the installers on the media and builds the path to it.
 */
#include "setuplauncher/SetupLanguage.h"

#include <QDir>

// The dialog creates its buttons by walking this table and later indexes it by the position of the
// checked one, so the order has to stay the same between the two.
const std::vector<SetupLanguage::Entry>& SetupLanguage::Table() {
    // The first entry is the one for every language not listed.
    static const std::vector<Entry> table = {
        {1001, QStringLiteral("English"), QStringLiteral("Eng"), QLocale::English},
        {1002, QStringLiteral("Italiano"), QStringLiteral("Ita"), QLocale::Italian},
        {1003, QStringLiteral("Espagnol"), QStringLiteral("Esp"), QLocale::Spanish},
        {1004, QStringLiteral("Français"), QStringLiteral("Fra"), QLocale::French},
        {1005, QStringLiteral("Deutsch"), QStringLiteral("Deu"), QLocale::German},
    };
    return table;
}

const SetupLanguage::Entry& SetupLanguage::ForSystemLanguage(QLocale::Language language) {
    for (const Entry& entry : Table())
        if (entry.system == language)
            return entry;
    return Table().front();
}

QString SetupLanguage::InstallerPath(const QString& mediaFolder, const Entry& entry) {
    // With media folder "D:/" and the Italian entry: "D:/Program/WinXP_VISTA/Ita/Setup.exe".
    return QDir(mediaFolder)
        .filePath(QString::fromLatin1(InstallerRoot) + u'/' + entry.folder + u'/' +
                  QString::fromLatin1(InstallerFile));
}
