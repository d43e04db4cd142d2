/*
 * Supplies the parts of the plant file layout that depend on a module code or on the running
 * program's name, shared by the code that writes files and the code that reads them.
 */
#include "archive/PlantFileFormat.h"

#include "model/CGruppoMaster.h"
#include "platform/ProgramInfo.h"
#include "platform/Windows1252.h"

#include <QtEndian>

int PlantFileFormat::BusImageSize(qint32 code) {
    switch (code) {
    case CGruppoMaster::NoModule:
        // An empty bus position still takes 2 bytes in the file, hence the 15 * 2 in
        // SmallestBlock.
        return 2;
    case CGruppoMaster::QdxS:
    case CGruppoMaster::QdxSC:
        return 52;
    case CGruppoMaster::QdxO:
    case CGruppoMaster::QdxOB:
    case CGruppoMaster::QdxOA:
        return 26;
    case CGruppoMaster::QdxPA:
    case CGruppoMaster::QdxPB:
        return 56;
    default:
        return -1;
    }
}

QByteArray PlantFileFormat::ProgramNameField() {
    return Windows1252::fromUnicode(ProgramInfo::programFileName()).left(NameFieldLength);
}

qint16 PlantFileFormat::EditionNumber() {
    // The comparison is case-sensitive: a name ending in "DEU" gives 3, one ending in "deu" falls
    // through to 1.
    const QString edition = ProgramInfo::programFileName().right(3);
    static const QString editions[] = {QStringLiteral("ITA"), QStringLiteral("ENG"), QStringLiteral("ESP"),
                                       QStringLiteral("DEU"), QStringLiteral("FRA")};
    for (qint16 i = 0; i < 5; ++i)
        if (edition == editions[i])
            return i;
    return 1;
}

QByteArray PlantFileFormat::Header() {
    QByteArray header = ProgramNameField();
    // ProgramNameField is cut to 50 bytes, so the count is never negative; with three 2-byte
    // numbers the header comes to 56.
    header.append(NameFieldLength - header.size(), ' ');
    for (const qint16 value : {MajorVersion, MinorVersion, EditionNumber()}) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        header.append(bytes, 2);
    }
    return header;
}
