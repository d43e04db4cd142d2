/*
 * Reads and edits an INI file while keeping its comments, blank lines and order. A call parses the
 * file afresh into a list of lines, finds the ranges of the wanted section, and either answers
 * from them or changes the list and writes the whole file back. Nothing is kept between calls, so
 * edits made elsewhere are seen, but a change made between a call's read and its write is
 * overwritten. Names compare without regard to case, and a section may occur several times;
 * lookups take the first matching key, removals take them all.
 */
#include "platform/IniFile.h"

#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

enum class LineKind { Other, Section, Key };

struct Line {
    QString text; // as it stands in the file
    LineKind kind = LineKind::Other;
    QString name; // section or key name, trimmed
    QString value;
};

struct Document {
    QList<Line> lines;
    bool bom = false;
    // Set by a single CRLF anywhere; a write then ends all lines that way, so mixed line ends
    // become uniform.
    bool crlf = false;
    // False when the file is there but cannot be read: writing it back would
    // lose its content.
    bool writable = true;
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Comments, blank lines and lines that are neither sections nor keys.
Line otherLine(const QString& text) {
    return {text, LineKind::Other, QString(), QString()};
}

Line sectionLine(const QString& text, const QString& name) {
    return {text, LineKind::Section, name, QString()};
}

// Builds the text anew, so blanks around "=" in a replaced line are lost.
Line keyLine(const QString& key, const QString& value) {
    return {key + u'=' + value, LineKind::Key, key, value};
}

// Sorts one line without its line end. Within a section " Name = a=b " gives key "Name" and value
// "a=b": the first "=" divides, and both sides are trimmed.
Line parseLine(const QString& text, bool inSection) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return otherLine(text);
    if (trimmed.startsWith(u'[')) {
        // Text after the "]" is ignored here but survives in the line's text. A "[" without "]" is
        // an ordinary line and does not end the section before it.
        const auto close = trimmed.indexOf(u']');
        if (close > 0)
            return sectionLine(text, trimmed.mid(1, close - 1).trimmed());
        return otherLine(text);
    }
    const auto equals = text.indexOf(u'=');
    // Key lines before the first section belong to no section: kept, never read.
    if (!inSection || equals < 0)
        return otherLine(text);
    const QString key = text.left(equals).trimmed();
    if (key.isEmpty())
        return otherLine(text);
    return {text, LineKind::Key, key, text.mid(equals + 1).trimmed()};
}

QString decode(const QByteArray& bytes) {
    // The byte order mark is kept as a character, so that a write puts it back.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The conversion runs at this assignment, so hasError() is meaningful only after it. Stateless
    // makes a sequence cut off at the end count as an error too. One bad sequence sends the whole
    // file through the fallback, not just its line.
    QString text = utf8(bytes);
    // A file written by hand in the old code page still reads, and is
    // written back in UTF-8.
    if (utf8.hasError())
        text = Windows1252::toUnicode(bytes);
    return text;
}

Document readDocument(const QString& path) {
    Document doc;
    QFile file(path);
    // A missing file is an empty, writable document, which is how setValue can create it.
    if (path.isEmpty() || !file.exists())
        return doc;
    if (!file.open(QIODevice::ReadOnly)) {
        doc.writable = false;
        return doc;
    }
    QString text = decode(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
        doc.bom = true;
        text.remove(0, 1);
    }
    doc.crlf = text.contains(QLatin1String("\r\n"));
    QStringList lines = text.split(u'\n');
    // A closing line feed leaves an empty last piece: "a=1\n" splits into "a=1" and "". Kept, it
    // would add a blank line at each write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    bool inSection = false;
    for (QString& lineText : lines) {
        if (lineText.endsWith(u'\r'))
            lineText.chop(1);
        Line line = parseLine(lineText, inSection);
        // Once a section has been seen this stays true, since a section ends only where another
        // begins.
        inSection = inSection || line.kind == LineKind::Section;
        doc.lines.append(std::move(line));
    }
    return doc;
}

// Refuses a document whose file could not be read. Missing folders on the way to the file are
// created.
bool writeDocument(const QString& path, const Document& doc) {
    if (path.isEmpty() || !doc.writable)
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString eol = doc.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    if (doc.bom)
        text += QChar(0xFEFF);
    for (const Line& line : doc.lines)
        text += line.text + eol;
    // The text goes to a temporary file that replaces the old one at commit(), so a failed write
    // leaves the old content in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The lines [first, end) of each section called `section`, in file order;
// `first` is the section line itself.
QList<std::pair<qsizetype, qsizetype>> sectionRanges(const Document& doc, const QString& section) {
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind != LineKind::Section || !sameName(doc.lines[i].name, section))
            continue;
        qsizetype end = i + 1;
        while (end < doc.lines.size() && doc.lines[end].kind != LineKind::Section)
            ++end;
        ranges.append({i, end});
        i = end - 1;
    }
    return ranges;
}

bool isSingleLine(const QString& text) {
    return !text.contains(u'\n') && !text.contains(u'\r');
}

// Accepts names that parseLine would read back unchanged: "a]b" would return as "a", and outer
// blanks would be trimmed away.
bool isWritableSection(const QString& section) {
    return !section.isEmpty() && section == section.trimmed() && isSingleLine(section) &&
           !section.contains(u']');
}

// The same for keys: "a=b" with value 1 would read back as key "a" with value "b=1", and a leading
// "[", ";" or "#" would make the line a section or a comment.
bool isWritableKey(const QString& key) {
    return !key.isEmpty() && key == key.trimmed() && isSingleLine(key) && !key.contains(u'=') &&
           !key.startsWith(u'[') && !key.startsWith(u';') && !key.startsWith(u'#');
}

} // namespace

IniFile::IniFile(QString path) : m_Path(std::move(path)) {}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const Document doc = readDocument(m_Path);
    for (const auto& [first, end] : sectionRanges(doc, section)) {
        for (qsizetype i = first + 1; i < end; ++i) {
            const Line& line = doc.lines[i];
            if (line.kind == LineKind::Key && sameName(line.name, key))
                return line.value;
        }
    }
    return std::nullopt;
}

QStringList IniFile::sectionNames() const {
    QStringList names;
    for (const Line& line : readDocument(m_Path).lines) {
        // A repeated section is listed once, in the spelling of its first occurrence.
        if (line.kind == LineKind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keyNames(const QString& section) const {
    const Document doc = readDocument(m_Path);
    QStringList names;
    for (const auto& [first, end] : sectionRanges(doc, section)) {
        for (qsizetype i = first + 1; i < end; ++i) {
            const Line& line = doc.lines[i];
            if (line.kind == LineKind::Key && !names.contains(line.name, Qt::CaseInsensitive))
                names.append(line.name);
        }
    }
    return names;
}

// An empty path or a missing file counts as readable. This tells an empty store from one that
// exists but cannot be opened, as both look empty to the lookups.
bool IniFile::readable() const {
    QFile file(m_Path);
    return m_Path.isEmpty() || !file.exists() || file.open(QIODevice::ReadOnly);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    if (!isWritableSection(section) || !isWritableKey(key) || !isSingleLine(value))
        return false;
    Document doc = readDocument(m_Path);
    const auto ranges = sectionRanges(doc, section);
    // Changes the first match across all ranges, the same one that value() returns. A later
    // duplicate stays as it is.
    for (const auto& [first, end] : ranges) {
        for (qsizetype i = first + 1; i < end; ++i) {
            Line& line = doc.lines[i];
            if (line.kind != LineKind::Key || !sameName(line.name, key))
                continue;
            // An equal value succeeds without touching the file.
            if (line.value == value)
                return true;
            line = keyLine(line.name, value);
            return writeDocument(m_Path, doc);
        }
    }
    if (!ranges.isEmpty()) {
        // After the section's last key, so that blank lines and comments that
        // lead into the next section stay in front of it.
        const auto [first, end] = ranges.first();
        // Without keys the new line goes right below the section line. With keys at 1 and 2, a
        // blank at 3 and the next section at 4, it goes in at 3.
        qsizetype at = first + 1;
        for (qsizetype i = first + 1; i < end; ++i) {
            if (doc.lines[i].kind == LineKind::Key)
                at = i + 1;
        }
        doc.lines.insert(at, keyLine(key, value));
    } else {
        // A blank line parts the new section from what precedes it, unless the file is empty or
        // already ends with one.
        if (!doc.lines.isEmpty() && !doc.lines.last().text.trimmed().isEmpty())
            doc.lines.append(otherLine(QString()));
        doc.lines.append(sectionLine(u'[' + section + u']', section));
        doc.lines.append(keyLine(key, value));
    }
    return writeDocument(m_Path, doc);
}

bool IniFile::removeKey(const QString& section, const QString& key) {
    Document doc = readDocument(m_Path);
    const auto ranges = sectionRanges(doc, section);
    bool removed = false;
    // From the end, so that the ranges still point at the right lines.
    for (auto r = ranges.crbegin(); r != ranges.crend(); ++r) {
        // Duplicates go as well; one left behind would become the value found next. Stopping above
        // r->first spares the section line, even when no keys remain.
        for (qsizetype i = r->second - 1; i > r->first; --i) {
            if (doc.lines[i].kind == LineKind::Key && sameName(doc.lines[i].name, key)) {
                doc.lines.removeAt(i);
                removed = true;
            }
        }
    }
    // False also when no key matched, in which case nothing is written.
    return removed && writeDocument(m_Path, doc);
}

bool IniFile::removeSection(const QString& section) {
    Document doc = readDocument(m_Path);
    const auto ranges = sectionRanges(doc, section);
    if (ranges.isEmpty())
        return false;
    // Going backwards keeps the earlier ranges valid. Comments and blank lines up to the next
    // section line go too.
    for (auto r = ranges.crbegin(); r != ranges.crend(); ++r)
        doc.lines.remove(r->first, r->second - r->first);
    return writeDocument(m_Path, doc);
}
