#pragma once

#include <QHash>
#include <QString>

// The string table of an edition ("ENG", "DEU", ...) as it is edited in
// resources/strings, for tests that show texts of every edition; a malformed
// line is skipped and counted in `badLines`.
QHash<int, QString> EditionStrings(const QString& edition, int* badLines = nullptr);
