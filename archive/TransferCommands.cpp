/*
 * Fills the transfer window with action, key and connection settings and blocks until it is
 * closed. Sending hands nothing back to its caller. Reading creates the plant row beforehand,
 * because the window is given its number, and keeps that row only when the window reports success.
 */
#include "archive/TransferCommands.h"

#include "archive/FCommProgSetup.h"
#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "model/CListRemotePhoneNumber.h"
#include "platform/DbTransaction.h"

void TransferCommands::SendConfiguration(qint32 Action, qint32 key, const QString& plantName,
                                         std::shared_ptr<CCommConfig> settings, QWidget* parent) {
    FCommProgSetup window(parent);
    window.setNomeImpianto(plantName);
    window.setAction(Action);
    window.setIDImpianto(key);
    window.Create(std::move(settings));
    window.ShowModal();
}

qint16 TransferCommands::PlantKind(const CCommConfig& settings, const CListRemotePhoneNumber& remote) {
    // PlantRS485 is decided first, without regard to the remote entry; for every other interface
    // remote type 0 gives 2 and the rest give 1.
    if (settings.InterfaceType() == CCommConfig::PlantRS485)
        return 0;
    return remote.TypeRemotePlant() == 0 ? 2 : 1;
}

std::optional<TransferCommands::NewPlant> TransferCommands::ReadPlant(std::shared_ptr<CCommConfig> settings,
                                                                      const CListRemotePhoneNumber& remote,
                                                                      QWidget* parent) {
    DbTransaction transaction(*g_Connection);
    // Worked out before settings is moved into the window below; the pointer must not be used
    // after that move.
    const qint16 kind = PlantKind(*settings, remote);
    const qint32 id = ArchiveCatalogue::NewPlant(*g_Connection, kind);
    FCommProgSetup window(parent);
    window.setAction(ConfigTransfer::AcquirePlant);
    window.setIDImpianto(id);
    window.Create(std::move(settings), &remote);
    window.ShowModal();
    if (!window.ReturnValue()) {
        g_Trace->BugMessage(QStringLiteral("Annullata lettura nuovo impianto"));
        return std::nullopt; // the transaction's end removes the plant row
    }
    g_Trace->BugMessage(QStringLiteral("Letto un nuovo impianto; aggiornamento lista impianti"));
    // Name and next address are known only after the read, so they are updates to the row made
    // above. Commit comes last, so the row and both updates become visible together.
    ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Rename_Impianto, {window.NomeImpianto(), id});
    ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Update_NextNetworkAdd,
                              {window.NextNetworkAdd(), id});
    transaction.Commit();
    return NewPlant{id, window.NomeImpianto(), kind};
}
