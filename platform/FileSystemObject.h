#pragma once

#include <QString>

// The file-system object of the program: the few folder and path questions the
// path rules ask, over QFileInfo and QDir. Failures are raised as ProgramError.
class FileSystemObject {
public:
    // The path made absolute against the current folder, cleaned of "." and
    // "..", without a closing separator (the root stays "/").
    QString GetAbsolutePathName(const QString& path) const;
    // The part of an absolute path that exists: the path itself, or the
    // nearest existing folder above it. On Linux this is what a drive was: the
    // place where the path is rooted in something real.
    QString GetDriveName(const QString& absolutePath) const;
    // Checks that the existing part is a folder one can enter; raises
    // ProgramError DeviceUnavailable (68) when it is not (a file in the way,
    // a folder without search permission, nothing at all).
    void GetDrive(const QString& driveName) const;
    // The last component of the path (after the last "/"), empty for a path
    // that ends with "/".
    QString GetFileName(const QString& path) const;
    bool FolderExists(const QString& path) const;
    // Creates one folder whose parent exists; raises ProgramError
    // PathNotFound (76) when it cannot.
    void CreateFolder(const QString& path) const;
};

// The program-wide file-system object. It keeps no state, so one object made at
// start serves every caller.
extern FileSystemObject g_FileSystem;
