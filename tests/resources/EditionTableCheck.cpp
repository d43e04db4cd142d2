/*
 * Compares an edition's string table with the English one and collects the differences as lines of
 * text. Problems parses the three inputs through Rows, checks the ids and their order with
 * CompareIdOrder, then goes through the English ids and compares the texts, and last checks the
 * list of untranslated ids itself. All steps append to the same list, so the order of the steps is
 * the order of the report, which callers may compare as a whole.
 */
#include "tests/resources/EditionTableCheck.h"

#include "platform/StringTable.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// "|1", "|2", ... sorted, so that a translation may reorder them.
QStringList Placeholders(const QString& text) {
    // Takes all digits that follow, so "|12" is one placeholder and not "|1" with a 2 after it.
    // Repeats are kept: a placeholder used twice in English must stand twice in the edition.
    static const QRegularExpression placeholder(QStringLiteral("\\|\\d+"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

// Every backslash with the character after it, in order: line breaks must stay
// where the English text has them, and an unknown escape shows as well.
QStringList Escapes(const QString& text) {
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\\')
            continue;
        found.append(text.mid(i, 2));
        // Steps over the escaped character, so that two backslashes followed by an n count as one
        // escaped backslash and not also as a line break. A single backslash at the end of the
        // text is recorded alone, as mid() stops at the end.
        ++i;
    }
    return found;
}

// The arg() overload that fills several places at once takes strings, not numbers. It fills them
// in one pass, so a "%1" inside a table text is left as it is.
QString Id(int id) {
    return QString::number(id);
}

QString Quoted(const QStringList& items) {
    return u'[' + items.join(u' ') + u']';
}

void CompareIdOrder(const QList<int>& english, const QList<int>& edition, QStringList& problems) {
    const QSet<int> englishSet(english.begin(), english.end());
    const QSet<int> editionSet(edition.begin(), edition.end());
    for (int id : english)
        if (!editionSet.contains(id))
            problems.append(QStringLiteral("id %1 is missing").arg(id));
    for (int id : edition)
        if (!englishSet.contains(id))
            problems.append(QStringLiteral("id %1 is not an English id").arg(id));
    // The order is looked at once both sides have the same ids; otherwise a single missing id
    // would be reported a second time as a shift of those after it.
    if (englishSet != editionSet || english == edition)
        return;
    const auto differ = std::mismatch(english.begin(), english.end(), edition.begin(), edition.end());
    problems.append(differ.second == edition.end() ? QStringLiteral("ids repeated after the last English id")
                                                   : QStringLiteral("id %1 stands where English has id %2")
                                                         .arg(Id(*differ.second), Id(*differ.first)));
}

// The rows of a table or list in file order; a line that is not "id<TAB>text"
// is a problem of the file.
QList<StringTable::Row> Rows(const QByteArray& file, const char* name, QStringList& problems) {
    // Bad lines are counted, not fatal: the good rows are still returned and compared.
    int bad = 0;
    const QList<StringTable::Row> rows = StringTable::rows(file, &bad);
    if (bad > 0)
        problems.append(QStringLiteral("%1: %2 line(s) not id<TAB>text").arg(QLatin1String(name)).arg(bad));
    return rows;
}

} // namespace

QStringList EditionTableCheck::Problems(const QByteArray& english, const QByteArray& edition,
                                        const QByteArray& untranslated) {
    QStringList problems;
    QList<int> englishIds, editionIds;
    // When an id is repeated, the hash keeps its last text, while the id lists keep every
    // occurrence for the order check.
    QHash<int, QString> englishText, editionText;
    for (const StringTable::Row& row : Rows(english, "English table", problems)) {
        englishIds.append(row.id);
        englishText.insert(row.id, row.text);
    }
    for (const StringTable::Row& row : Rows(edition, "edition", problems)) {
        editionIds.append(row.id);
        editionText.insert(row.id, row.text);
    }
    const QList<StringTable::Row> listed = Rows(untranslated, "untranslated list", problems);
    QSet<int> listedIds;
    for (const StringTable::Row& row : listed)
        listedIds.insert(row.id);
    CompareIdOrder(englishIds, editionIds, problems);

    for (int id : englishIds) {
        // CompareIdOrder has already reported this id as missing.
        if (!editionText.contains(id))
            continue;
        const QString& theirs = editionText.value(id);
        const QString& ours = englishText.value(id);
        if (Placeholders(theirs) != Placeholders(ours))
            problems.append(QStringLiteral("id %1 has placeholders %2 where English has %3")
                                .arg(Id(id), Quoted(Placeholders(theirs)), Quoted(Placeholders(ours))));
        if (Escapes(theirs) != Escapes(ours))
            problems.append(QStringLiteral("id %1 has escapes %2 where English has %3")
                                .arg(Id(id), Quoted(Escapes(theirs)), Quoted(Escapes(ours))));
        const bool equal = theirs == ours;
        // A sheet query is tested first, so a changed one gives a single report even if it is
        // listed. An unchanged one falls through to the next test and must be listed like any
        // other text equal to the English.
        const bool sheetQuery = id >= FirstSheetQuery && id <= LastSheetQuery;
        if (sheetQuery && !equal)
            problems.append(QStringLiteral("id %1 is a sheet query and must stay \"%2\"").arg(Id(id), ours));
        else if (equal && !listedIds.contains(id))
            problems.append(
                QStringLiteral("id %1 is left in English and not listed: \"%2\"").arg(Id(id), ours));
        else if (!equal && listedIds.contains(id))
            problems.append(QStringLiteral("id %1 is listed as untranslated but is translated").arg(id));
    }
    // The loop above follows the English ids and cannot meet a listed id that is unknown there. In
    // this list the text of a row is the reason, and blanks alone do not count as one.
    for (const StringTable::Row& row : listed) {
        if (!englishText.contains(row.id))
            problems.append(QStringLiteral("listed id %1 is not an English id").arg(row.id));
        if (row.text.trimmed().isEmpty())
            problems.append(QStringLiteral("listed id %1 gives no reason").arg(row.id));
    }
    return problems;
}
