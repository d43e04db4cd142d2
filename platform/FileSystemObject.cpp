/*
 * Answers path questions over QDir and QFileInfo and raises ProgramError on failure. GetDriveName
 * yields the existing part of a path, or an empty text that GetDrive then refuses.
 */
#include "platform/FileSystemObject.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QDir>
#include <QFileInfo>

FileSystemObject g_FileSystem;

QString FileSystemObject::GetAbsolutePathName(const QString& path) const {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString FileSystemObject::GetDriveName(const QString& absolutePath) const {
    QString part = QDir::cleanPath(absolutePath);
    // Drops one component at a time: with only "/mnt" present, "/mnt/a/b" becomes "/mnt/a", then
    // "/mnt". A cut at 0 keeps "/" instead of an empty text; a relative name with no "/" left
    // gives empty.
    while (!part.isEmpty() && !QFileInfo::exists(part)) {
        const qsizetype cut = part.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            return QString();
        part = cut == 0 ? QStringLiteral("/") : part.left(cut);
    }
    return part;
}

void FileSystemObject::GetDrive(const QString& driveName) const {
    const QFileInfo info(driveName);
    if (driveName.isEmpty() || !info.isDir() || !info.isExecutable())
        throw ProgramError(ErrorNumber::DeviceUnavailable, QStringLiteral("FileSystemObject"),
                           QStringLiteral("Device unavailable: %1").arg(driveName));
}

QString FileSystemObject::GetFileName(const QString& path) const {
    // Without a "/" lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool FileSystemObject::FolderExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void FileSystemObject::CreateFolder(const QString& path) const {
    // Cleaning drops a closing "/", which would leave fileName() empty. mkdir also fails for a
    // folder that already exists, so that raises PathNotFound too.
    QDir parent(QFileInfo(QDir::cleanPath(path)).absolutePath());
    if (!parent.exists() || !parent.mkdir(QFileInfo(QDir::cleanPath(path)).fileName()))
        throw ProgramError(ErrorNumber::PathNotFound, QStringLiteral("FileSystemObject"),
                           QStringLiteral("Path not found: %1").arg(path));
}
