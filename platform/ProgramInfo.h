#pragma once

#include <QString>

// Where the running program lives: its folder holds every data file it reads
// and writes (trace, archive, templates). Tests point it at a folder of their own.
class ProgramInfo {
public:
    // The folder of the executable, or the folder set by setProgramFolder.
    static QString programFolder();
    // The executable's file name without its extension, e.g. "Ixa-LumenDeskENG".
    static QString programFileName();

    static void setProgramFolder(const QString& folder);
    static void setProgramFileName(const QString& name);
};
