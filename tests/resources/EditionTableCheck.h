#pragma once

#include <QByteArray>
#include <QStringList>

// Compares an edition's string table with the English one in the tables' file
// form, escapes as written: the same ids in the same order, per id the same
// placeholders "|n" and the same escapes, the workbook sheet queries unchanged,
// and a text equal to the English one exactly where the edition's list of
// untranslated ids ("id<TAB>reason") names it.
class EditionTableCheck {
public:
    // Every difference found, one line each; empty when the edition is sound.
    static QStringList Problems(const QByteArray& english, const QByteArray& edition,
                                const QByteArray& untranslated);

    // The sheet queries of the event workbook, whose sheet names every edition shares.
    static constexpr int FirstSheetQuery = 560;
    static constexpr int LastSheetQuery = 564;
};
