/*
 * Maps an edition code to a language and installs Qt's own translation for it; an unknown edition
 * yields an empty language, which Install treats as nothing to do rather than as a failure.
 */
#include "shell/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

QString QtTranslation::LanguageOf(const QString& edition) {
    static const struct {
        const char* edition;
        const char* language;
    } languages[] = {{"DEU", "de"}, {"ITA", "it"}, {"ESP", "es"}, {"FRA", "fr"}};
    for (const auto& entry : languages)
        if (edition == QLatin1String(entry.edition))
            return QString::fromLatin1(entry.language);
    return {};
}

QString QtTranslation::Folder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The caller must keep the returned translator alive, because destroying it removes it from the
// application. Null with `failure` untouched means no language was asked for; "de" looks for
// qtbase_de.qm in `folder`.
std::unique_ptr<QTranslator> QtTranslation::Install(const QString& language, const QString& folder,
                                                    QString* failure) {
    if (language.isEmpty())
        return nullptr;
    // The widgets, the print dialog and the pickers are all Qt Base's.
    const QString path = QDir(folder).filePath(QStringLiteral("qtbase_") + language + QStringLiteral(".qm"));
    if (!QFileInfo::exists(path)) {
        if (failure)
            *failure = path + QStringLiteral(": file not found");
        return nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    // Loading precedes installing, and if either fails the translator is deleted on return.
    if (!translator->load(path) || !QCoreApplication::installTranslator(translator.get())) {
        if (failure)
            *failure = path + QStringLiteral(": not a translation that can be read");
        return nullptr;
    }
    return translator;
}
