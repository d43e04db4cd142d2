/*
 * Writes a plant's stored groups as one plant file. Bytes builds the whole content in memory: the
 * header, then for each group id its record, the images of its configuration set and the reset
 * list. Group and set are loaded from the archive and converted to device form by the same objects
 * that the import converts back. Write puts the finished bytes on disk in one replacing step.
 */
#include "archive/PlantFileWriter.h"

#include "archive/CGestioneImpianti.h"
#include "archive/EmptiedSet.h"
#include "archive/PlantFileFormat.h"
#include "archive/TraceSuspended.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/MemoryImage.h"
#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"
#include "platform/Windows1252.h"

#include <QSaveFile>
#include <QtEndian>

namespace {

// Fixes the byte order to little-endian, whatever the machine's own is.
void AppendWord(QByteArray& out, qint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Every memory group of the object in order, each as 2 x its words bytes.
void WriteMemoryImage(QByteArray& out, IModuleProgramMemory& object) {
    QByteArray image = MemoryImage::Make();
    for (qint16 g = 0; g < object.TotalAddressGroup(); ++g) {
        object.ConvertUserSetupToMemorySetup(g, image);
        // Only the words in use are written and no length is stored, so a reader has to know each
        // object's size from its kind.
        out.append(image.constData(), 2 * object.TotalWordGroup(g));
    }
}

void WriteGroupRecord(QByteArray& out, CGruppoMaster& group) {
    // The group's own memory has to supply both the names block and the real address, 258 bytes in
    // the layout, because the module codes follow directly.
    WriteMemoryImage(out, group);
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        AppendWord(out, static_cast<qint16>(group.Modulo(i)));
    for (const qint16 value : {group.NetworkAdd(), group.NextNetworkAdd(), group.StartNetworkAdd(),
                               group.TipoImpianto(), group.TipoComunicazione()})
        AppendWord(out, value);
    QByteArray telephone =
        Windows1252::fromUnicode(group.TelephoneNumber()).left(PlantFileFormat::TelephoneLength);
    // The cut above keeps this count from going negative; a number of 10 characters gets 5 blanks.
    telephone.append(PlantFileFormat::TelephoneLength - telephone.size(), ' ');
    out.append(telephone);
}

void WriteParameterImages(QByteArray& out, CGestioneImpianti& set) {
    for (const int slot : PlantFileFormat::ImageOrder) {
        IModuleProgramMemory* object = set.ModuloProgramMemory(static_cast<qint16>(slot));
        // Raising here ends the export while the content is still in memory, before a file is
        // opened.
        if (!object)
            throw ProgramError(
                ErrorNumber::InvalidArgument, QStringLiteral("PlantFileWriter"),
                QStringLiteral("Bus position %1 holds a module code without a kind.").arg(slot));
        WriteMemoryImage(out, *object);
    }
    char bytes[4];
    qToLittleEndian(set.ResetCmd().ListResetCmd(), bytes);
    out.append(bytes, 4);
}

std::vector<qint32> GroupsOf(qint32 IDImpianto) {
    // The blocks follow the order in which the query returns the groups; no rows give an empty
    // list.
    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {IDImpianto});
    std::vector<qint32> groups;
    for (; !rs.Eof(); rs.MoveNext())
        groups.push_back(rs.Field(QStringLiteral("IDGruppo")).toInt());
    return groups;
}

} // namespace

QByteArray PlantFileWriter::Bytes(qint32 IDImpianto, const QString& NomeImpianto, CGestioneImpianti& set) {
    QByteArray out = PlantFileFormat::Header();
    const std::vector<qint32> groups = GroupsOf(IDImpianto);
    // The plant window never offers a plant without groups.
    g_Trace->BugAssert(!groups.empty(), QStringLiteral("Non ci sono gruppi per questo impianto!!!"));
    for (const qint32 IDGruppo : groups) {
        const QString criterion = QStringLiteral("IDGruppo=") + QString::number(IDGruppo);
        CGruppoMaster group;
        group.setNomeImpianto(NomeImpianto);
        group.LoadDataFromADORS(criterion);
        // The record is written and then used to build the set, so it has to be loaded before
        // either step.
        WriteGroupRecord(out, group);
        set.RemoveAll();
        // Destroyed before the group declared above it, at the end of each pass or when an
        // exception leaves it.
        EmptiedSet emptied(set);
        set.Create(group);
        {
            TraceSuspended quiet;
            // The set needs its objects from Create before their parameters can be loaded.
            set.LoadDataFromADORS(criterion);
        }
        WriteParameterImages(out, set);
    }
    return out;
}

void PlantFileWriter::Write(const QString& NomeFile, qint32 IDImpianto, const QString& NomeImpianto,
                            CGestioneImpianti& set) {
    // All database reading and conversion is done before the file is touched, so an error there
    // leaves the disk as it was.
    const QByteArray bytes = Bytes(IDImpianto, NomeImpianto, set);
    QSaveFile file(NomeFile);
    // QSaveFile writes to a temporary file and replaces the target in commit(). The tests run in
    // order, so a failed open or a short write never gets to commit, and the earlier file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ProgramError(ErrorNumber::PathFileAccessError, QStringLiteral("PlantFileWriter"),
                           file.errorString());
}
