/*
 * Reads string tables from the source tree's resources/strings, either parsed into a hash for the
 * caller or loaded into StringTable for an object's lifetime.
 */
#include "tests/support/EditionStrings.h"

#include "platform/StringTable.h"

#include <QFile>
#include <gtest/gtest.h>

QHash<int, QString> EditionStrings(const QString& edition, int* badLines) {
    QFile file(QStringLiteral(IXA_SOURCE_DIR "/resources/strings/") + edition + QStringLiteral(".txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << edition.toStdString();
    return StringTable::parse(file.readAll(), badLines);
}

EditionTable::EditionTable(const char* edition) {
    EXPECT_TRUE(StringTable::loadFile(QStringLiteral(IXA_SOURCE_DIR "/resources/strings/") +
                                      QLatin1String(edition) + QStringLiteral(".txt")))
        << edition;
}

EditionTable::~EditionTable() {
    // Loads the compiled table, not whichever was in force before, so nested objects do not
    // restore each other's edition.
    StringTable::loadCompiled();
}
