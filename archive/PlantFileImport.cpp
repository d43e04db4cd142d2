/*
 * Turns the parsed blocks of a plant file into archive rows. For each block Store fills a group
 * record, builds the configuration set from it, feeds the 19 device images into the set's objects
 * and saves both under a new group id. The caller's set is emptied and reused from block to block,
 * so nothing of one group may be needed after the next begins. Any error is raised as an
 * exception, which leaves Store before its Commit.
 */
#include "archive/PlantFileImport.h"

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
#include "platform/DbTransaction.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

namespace {

// Takes the object's memory groups back from its image, group by group.
void ReadMemoryImage(IModuleProgramMemory& object, const QByteArray& bytes) {
    // The groups lie back to back in the file, while the object expects each at the start of the
    // image: groups of 10 and 6 words are taken from bytes 0 to 19 and 20 to 31.
    qsizetype offset = 0;
    QByteArray image = MemoryImage::Make();
    for (qint16 g = 0; g < object.TotalAddressGroup(); ++g) {
        const qsizetype size = 2 * object.TotalWordGroup(g);
        if (offset + size > bytes.size())
            break;
        // Equal lengths are exchanged, so the image keeps its size; bytes beyond this group may
        // still be those of an earlier one.
        image.replace(qsizetype{0}, size, QByteArrayView(bytes.constData() + offset, size));
        object.ConvertMemorySetupToUserSetup(g, image);
        offset += size;
    }
    // Bytes left over after the last group mean that the image does not fit the object.
    if (offset != bytes.size())
        throw ProgramError(ErrorNumber::InvalidArgument, QStringLiteral("PlantFileImport"),
                           QStringLiteral("The image of %1 has %2 bytes instead of %3.")
                               .arg(object.ClassName())
                               .arg(bytes.size())
                               .arg(offset));
}

void ReadGroupRecord(const PlantFileGroup& in, CGruppoMaster& group) {
    QByteArray names = MemoryImage::Make();
    names.replace(qsizetype{0}, in.namesBlock.size(), in.namesBlock);
    group.ConvertMemorySetupToUserSetup(0, names);
    // The names are cut after the conversion, when they are text and no longer device words.
    group.setNomeImpianto(group.NomeImpianto().left(CGruppoMaster::NameLength));
    group.setNomeGruppo(group.NomeGruppo().left(CGruppoMaster::NameLength));
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        group.setModulo(i, in.modules[static_cast<size_t>(i)]);
    group.setNetworkAdd(in.networkAdd);
    group.setNextNetworkAdd(in.nextNetworkAdd);
    group.setStartNetworkAdd(in.startNetworkAdd);
    group.setTipoImpianto(in.tipoImpianto);
    group.setTipoComunicazione(in.tipoComunicazione);
    group.setTelephoneNumber(in.telephoneNumber);
}

} // namespace

void PlantFileImport::Store(const PlantFileContent& content, qint32 IDImpianto, CGestioneImpianti& set,
                            QString& NomeImpianto) {
    DbTransaction transaction(*g_Connection);
    for (const PlantFileGroup& in : content.groups) {
        CGruppoMaster group;
        ReadGroupRecord(in, group);
        // Compares addresses, not contents, so it is true for the first block alone.
        if (&in == &content.groups.front())
            NomeImpianto = group.NomeImpianto();

        set.RemoveAll();
        // Declared after the group, so its destructor runs while the group still exists, also when
        // an exception leaves the loop.
        EmptiedSet emptied(set);
        g_Trace->BugMessage(
            QStringLiteral("Creo un record vuoto per il primo gruppo nella tabella CGruppoMaster"));
        const qint32 IDGruppo = ArchiveCatalogue::NewGroup(*g_Connection, IDImpianto);
        // Needs the module codes that ReadGroupRecord has put in the record, and has to come
        // before the slots are asked for their objects.
        set.Create(group);
        for (const int slot : PlantFileFormat::ImageOrder) {
            IModuleProgramMemory* object = set.ModuloProgramMemory(static_cast<qint16>(slot));
            if (!object)
                throw ProgramError(ErrorNumber::InvalidArgument, QStringLiteral("PlantFileImport"),
                                   QStringLiteral("No object for slot %1.").arg(slot));
            ReadMemoryImage(*object, in.images[static_cast<size_t>(slot)]);
        }
        // Worked out once all the images are in the set and before it is saved, so the saved rows
        // agree with the imported parameters.
        set.AggiornaLinkAlarm();
        set.ResetCmd().setListResetCmd(in.resetList);
        // Lasts to the end of this pass, covering both saves; the next group's message comes after
        // it has gone.
        TraceSuspended quiet;
        group.SaveDataInADORS(QStringLiteral("IDGruppo=") + QString::number(IDGruppo));
        set.SaveDataInADORS(QVariant(IDGruppo));
    }
    transaction.Commit();
}
