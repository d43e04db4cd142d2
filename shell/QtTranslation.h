#pragma once

#include <QString>
#include <memory>

class QTranslator;

// Qt's own texts (the buttons of message boxes, the print dialog, the file and
// folder pickers Qt draws) in an edition's language, from the translations
// installed with Qt. English needs none: it is the texts' own language.
class QtTranslation {
public:
    // Qt's language of an edition ("DEU" gives "de"); empty for the English
    // edition and for a name that is no edition.
    static QString LanguageOf(const QString& edition);
    // Where Qt's translations are installed.
    static QString Folder();
    // Installs Qt's translation of `language` from `folder` into the
    // application until the returned translator ends. Null when `language` is
    // empty, or when the translation is missing or cannot be read: the texts
    // then stay English and `failure` says which file and why.
    static std::unique_ptr<QTranslator> Install(const QString& language, const QString& folder,
                                                QString* failure);
};
