/*
 * Checks, shortens and creates slash-separated paths. Both validity checks start from the same
 * common rules, and the file check then adds its own conditions on the name and its folder. Disk
 * queries go through g_FileSystem; where a ProgramError is caught, it decides the returned bool
 * instead of reaching the caller. CompactPath and AddPathSeparator work on the text alone.
 */
#include "common/PathRules.h"

#include "common/CSystem.h"
#include "common/CTraceCode.h"
#include "platform/ErrorNumber.h"
#include "platform/FileSystemObject.h"
#include "platform/ProgramError.h"

#include <QStringList>
#include <climits>

namespace {

constexpr QChar Separator = QLatin1Char('/');

bool HasControlCharacter(const QString& path) {
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// The rules a folder path and a file path share: length, characters, and the
// existing part of the absolute form must be a folder.
bool PassesCommonRules(const QString& path) {
    if (path.size() >= PathRules::MaxPathLength() || HasControlCharacter(path))
        return false;
    try {
        // Called only for the exception it may raise; the result is dropped. DeviceUnavailable
        // refuses the path, while another ProgramError leaves it accepted.
        g_FileSystem.GetDrive(g_FileSystem.GetDriveName(g_FileSystem.GetAbsolutePathName(path)));
    } catch (const ProgramError& error) {
        if (error.number() == ErrorNumber::DeviceUnavailable)
            return false;
    }
    return true;
}

} // namespace

qint32 PathRules::MaxPathLength() {
    return PATH_MAX;
}

QString CompactPath(const QString& text, quint16 maximum) {
    QString result = text;
    while (result.size() > maximum) {
        const qsizetype p1 = result.indexOf(Separator);
        const qsizetype p2 = p1 < 0 ? -1 : result.indexOf(Separator, p1 + 1);
        if (p2 < 0)
            break;
        // The folder between the first two separators goes together with its closing separator,
        // and three dots come in, so a pass gains the name's length less two. The 24 characters of
        // "/Programs/Data/Measures/" become 18.
        QString shorter = result.left(p1 + 1) + QStringLiteral("...") + result.mid(p2 + 1);
        // Dropping a folder of one character and adding "..." makes no progress.
        if (shorter.size() >= result.size())
            break;
        result = shorter;
    }
    return result;
}

// An empty or all-blank text becomes "/".
void AddPathSeparator(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    if (!text.endsWith(Separator))
        text.append(Separator);
}

QString GetSystemDir() {
    QString dir = CSystem().SystemDir();
    AddPathSeparator(dir);
    return dir;
}

bool IsValidPath(const QString& path) {
    return PassesCommonRules(path);
}

bool IsValidFilePath(const QString& path) {
    if (!PassesCommonRules(path) || path.endsWith(Separator))
        return false;
    const QString name = g_FileSystem.GetFileName(path);
    // A bare name leaves an empty folder part and is accepted without a folder test.
    const QString folder = path.left(path.size() - name.size());
    if (folder.isEmpty())
        return true;
    return g_FileSystem.FolderExists(folder);
}

bool CreatePath(const QString& path) {
    // An absolute path starts at the root; a relative one at its first folder.
    const QStringList pieces = path.split(Separator);
    const bool absolute = path.startsWith(Separator);
    QString level = absolute ? QString(Separator) : QString();
    // "/a/b/f.txt" splits into "", "a", "b" and "f.txt": the loop starts past the empty piece,
    // handles "/a/" and "/a/b/", and leaves out the last piece.
    for (qsizetype i = absolute ? 1 : 0; i < pieces.size() - 1; ++i) {
        level += pieces.at(i) + Separator;
        if (g_FileSystem.FolderExists(level))
            continue;
        try {
            g_FileSystem.CreateFolder(level);
        } catch (const ProgramError& error) {
            g_Trace->BugMessage(QStringLiteral("CreatePath: ") + error.description());
            return false;
        }
    }
    return true;
}
