#pragma once

#include <QByteArray>
#include <QString>

class CGestioneImpianti;

// Writes a plant of the archive into a plant file: the header, then per group
// of the plant (in the order of its relative addresses) the group record
// part, the device images of the 19 memory objects and the reset list, with
// `NomeImpianto` in every names block. The file is written beside the target
// and renamed into place, so a failed export leaves an earlier file as it
// was; a failure raises ProgramError with the file system's reason.
class PlantFileWriter {
public:
    static void Write(const QString& NomeFile, qint32 IDImpianto, const QString& NomeImpianto,
                      CGestioneImpianti& set);
    // The bytes of the file, as Write would put them on disk.
    static QByteArray Bytes(qint32 IDImpianto, const QString& NomeImpianto, CGestioneImpianti& set);
};
