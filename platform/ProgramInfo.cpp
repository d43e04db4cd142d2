/*
 * Tells the program's folder and name, from an override when one is set, otherwise from
 * QCoreApplication, which must exist by then. Setting an empty string brings the application's own
 * value back.
 */
#include "platform/ProgramInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString& folderOverride() {
    static QString folder;
    return folder;
}
QString& nameOverride() {
    static QString name;
    return name;
}
} // namespace

QString ProgramInfo::programFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

QString ProgramInfo::programFileName() {
    if (!nameOverride().isEmpty())
        return nameOverride();
    // Only the last suffix is cut: "a.b.exe" gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ProgramInfo::setProgramFolder(const QString& folder) {
    folderOverride() = folder;
}

void ProgramInfo::setProgramFileName(const QString& name) {
    nameOverride() = name;
}
