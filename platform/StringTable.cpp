/*
 * Keeps one map from id to text for the whole process, fills it from tab-separated lines, and
 * builds messages from it. A load reads the file in full, splits it into rows, resolves their
 * escapes and then replaces the map in one assignment. To make a message, format() looks the id up
 * and lets fill() put the arguments in. Until a load has succeeded the map is empty, so lookups
 * give nothing and format() falls back to the bare id and arguments.
 */
#include "platform/StringTable.h"

#include <QFile>

QHash<int, QString>& StringTable::table() {
    static QHash<int, QString> strings;
    return strings;
}

bool StringTable::loadCompiled() {
    return loadFile(QStringLiteral(":/strings/table.txt"));
}

bool StringTable::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Replaces the whole map, so ids found only in an earlier file are gone afterwards.
    table() = parse(file.readAll());
    return true;
}

namespace {
QString unescape(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A backslash at the very end has no partner and is copied, which also keeps the read of
        // the next character in range.
        if (c != u'\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        // Both characters are consumed together, so the second of two backslashes cannot start
        // another escape: two backslashes and an n give one backslash and an n, not a line break.
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            // Unknown escape: keep both characters as they stand.
            out += c;
            out += next;
        }
    }
    return out;
}
} // namespace

QList<StringTable::Row> StringTable::rows(const QByteArray& source, int* badLines) {
    QList<Row> rows;
    int bad = 0;
    const QString all = QString::fromUtf8(source);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // A missing tab (-1) and an empty id (0) leave ok false, as does an id that is no number,
        // so one test catches all three.
        const int id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (!ok) {
            ++bad;
            continue;
        }
        rows.append({id, line.mid(tab + 1).toString()});
    }
    if (badLines)
        *badLines = bad;
    return rows;
}

QHash<int, QString> StringTable::parse(const QByteArray& source, int* badLines) {
    QHash<int, QString> strings;
    // Where an id occurs twice, the later line wins.
    for (const Row& row : rows(source, badLines))
        strings.insert(row.id, unescape(row.text));
    return strings;
}

std::optional<QString> StringTable::text(int id) {
    const auto it = table().constFind(id);
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

int StringTable::size() {
    return static_cast<int>(table().size());
}

QString StringTable::fill(const QString& text, const QStringList& arguments) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        qsizetype digitsEnd = i + 1;
        // digitsEnd moves only for a bar followed by digits. In "a|12b" it goes from 2 to 4 at i =
        // 1, which makes k 12.
        while (c == u'|' && digitsEnd < text.size() && text.at(digitsEnd) >= u'0' &&
               text.at(digitsEnd) <= u'9')
            ++digitsEnd;
        if (digitsEnd == i + 1) {
            out += c;
            ++i;
            continue;
        }
        bool ok = false;
        const qsizetype k = QStringView(text).mid(i + 1, digitsEnd - i - 1).toLongLong(&ok);
        // "|0" and numbers too large to convert are copied as they stand, like those beyond the
        // last argument.
        if (ok && k >= 1 && k <= arguments.size())
            out += arguments.at(k - 1);
        else
            out += QStringView(text).mid(i, digitsEnd - i);
        i = digitsEnd;
    }
    return out;
}

QString StringTable::format(int id, const QStringList& arguments) {
    if (const std::optional<QString> found = text(id))
        return fill(*found, arguments);
    // With no text for id 7, the arguments "a" and "b" give "7: a, b".
    return arguments.isEmpty()
               ? QString::number(id)
               : QString::number(id) + QStringLiteral(": ") + arguments.join(QStringLiteral(", "));
}
