/*
 * Keeps the archive's named SQL statements in one table and runs them by name. Each entry is
 * marked as a query or a command, and Find refuses a name used as the wrong kind. Open and Execute
 * take their SQL from there, while NewPlant and NewGroup use statements of their own because they
 * need the new row's id. RemoveGroup combines several commands in one transaction to keep the bus
 * addresses of a plant without gaps.
 */
#include "model/ArchiveCatalogue.h"

#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"

#include <QHash>

namespace {
struct Entry {
    QString sql;
    bool query;
};

const QHash<QString, Entry>& Catalogue() {
    // Built on the first call and kept for the life of the program, so the references handed out
    // by Find stay valid. Parameters are bound by position: in the updates the new value or the
    // address comes first and the row's or plant's id last.
    static const QHash<QString, Entry> catalogue{
        {ArchiveCatalogue::ListaImpianti,
         {QStringLiteral("SELECT IDImpianto, m_NomeImpianto, m_TipoImpianto FROM CListaImpianti "
                         "ORDER BY IDImpianto"),
          true}},
        {ArchiveCatalogue::ListaImpiantiRS485,
         {QStringLiteral("SELECT IDImpianto, m_NomeImpianto FROM CListaImpianti WHERE m_TipoImpianto = 0 "
                         "ORDER BY IDImpianto"),
          true}},
        {ArchiveCatalogue::ListaImpiantiGSM,
         {QStringLiteral("SELECT IDImpianto, m_NomeImpianto FROM CListaImpianti WHERE m_TipoImpianto IN (1, 2) "
                         "ORDER BY IDImpianto"),
          true}},
        {ArchiveCatalogue::GruppiPerImpianto,
         {QStringLiteral("SELECT IDGruppo, m_NomeGruppo, m_TipoComunicazione, m_NetworkAdd, m_StartNetworkAdd, "
                         "m_TelephoneNumber, m_NextNetworkAdd FROM CGruppoMaster WHERE IDImpianto = ? "
                         "ORDER BY m_NetworkAdd, IDGruppo"),
          true}},
        {ArchiveCatalogue::Rename_Impianto,
         {QStringLiteral("UPDATE CListaImpianti SET m_NomeImpianto = ? WHERE IDImpianto = ?"), false}},
        {ArchiveCatalogue::Rename_Gruppo,
         {QStringLiteral("UPDATE CGruppoMaster SET m_NomeGruppo = ? WHERE IDGruppo = ?"), false}},
        {ArchiveCatalogue::Canc_Impianto, {QStringLiteral("DELETE FROM CListaImpianti WHERE IDImpianto = ?"), false}},
        {ArchiveCatalogue::Canc_Gruppo, {QStringLiteral("DELETE FROM CGruppoMaster WHERE IDGruppo = ?"), false}},
        {ArchiveCatalogue::Update_StartNetworkAdd,
         {QStringLiteral("UPDATE CGruppoMaster SET m_StartNetworkAdd = ? WHERE IDImpianto = ?"), false}},
        {ArchiveCatalogue::Update_NextNetworkAdd,
         {QStringLiteral("UPDATE CGruppoMaster SET m_NextNetworkAdd = ? WHERE IDImpianto = ?"), false}},
        {ArchiveCatalogue::Update_NetworkAdd,
         {QStringLiteral("UPDATE CGruppoMaster SET m_NetworkAdd = m_NetworkAdd - 1 "
                         "WHERE m_NetworkAdd > ? AND IDImpianto = ?"),
          false}},
    };
    return catalogue;
}

const Entry& Find(const QString& name, bool query) {
    const auto it = Catalogue().constFind(name);
    // The kind is tested together with the name, so a DELETE cannot be opened as a query by
    // mistake; both cases raise the same error.
    if (it == Catalogue().constEnd() || it->query != query)
        throw ProgramError(ErrorNumber::ElementNotFound, QStringLiteral("ArchiveCatalogue"),
                           QStringLiteral("The archive has no %1 named '%2'.")
                               .arg(query ? QStringLiteral("query") : QStringLiteral("command"), name));
    return *it;
}

QStringList NamesOf(bool query) {
    QStringList names;
    for (auto it = Catalogue().constBegin(); it != Catalogue().constEnd(); ++it)
        if (it->query == query)
            names.append(it.key());
    // A QHash has no dependable order, so the names are sorted to give callers the same list each
    // time.
    names.sort();
    return names;
}
} // namespace

QStringList ArchiveCatalogue::QueryNames() {
    return NamesOf(true);
}

QStringList ArchiveCatalogue::CommandNames() {
    return NamesOf(false);
}

void ArchiveCatalogue::Open(TableRecordSet& rs, const QString& name, const QVariantList& params) {
    rs.OpenQuery(Find(name, true).sql, params);
}

int ArchiveCatalogue::Execute(DbConnection& connection, const QString& name, const QVariantList& params) {
    return connection.Execute(Find(name, false).sql, params);
}

bool ArchiveCatalogue::PlantHasGroups(DbConnection& connection, qint32 IDImpianto) {
    TableRecordSet rs(connection);
    Open(rs, GruppiPerImpianto, {IDImpianto});
    return rs.RecordCount() > 0;
}

int ArchiveCatalogue::RowCount(DbConnection& connection, const QString& name) {
    TableRecordSet rs(connection);
    // No parameters are passed, so this suits queries without a placeholder, such as
    // ListaImpianti; GruppiPerImpianto needs a plant id.
    Open(rs, name);
    return rs.RecordCount();
}

qint32 ArchiveCatalogue::NewPlant(DbConnection& connection, qint16 kind) {
    connection.Execute(QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES ('', ?)"),
                       {kind});
    // The id must be fetched straight after the insert and on the same connection, before another
    // insert replaces it.
    return static_cast<qint32>(connection.LastInsertId());
}

qint32 ArchiveCatalogue::NewGroup(DbConnection& connection, qint32 IDImpianto) {
    connection.Execute(QStringLiteral("INSERT INTO CGruppoMaster (IDImpianto) VALUES (?)"), {IDImpianto});
    return static_cast<qint32>(connection.LastInsertId());
}

// Deletes a group and closes the gap it leaves. With addresses 1, 2, 3 and next address 4,
// removing address 2 sets the next address to 3 and moves the group at 3 down to 2. NextNetworkAdd
// must be the plant's current value, as it is lowered here and written to all its remaining
// groups.
void ArchiveCatalogue::RemoveGroup(DbConnection& connection, qint32 IDImpianto, qint32 IDGruppo, qint16 NetworkAdd,
                                   qint16 NextNetworkAdd, qint16 TipoComunicazione) {
    // The three changes belong together: a deletion without the renumbering would leave stored
    // addresses that no longer follow one another.
    DbTransaction transaction(connection);
    Execute(connection, Canc_Gruppo, {IDGruppo});
    Execute(connection, Update_NextNetworkAdd, {qint16(NextNetworkAdd - 1), IDImpianto});
    // Groups of kind 0 and 2 share a bus and are numbered in sequence; with kind 1 each group has
    // its own modem, so the other addresses stay as they are.
    if (TipoComunicazione == 0 || TipoComunicazione == 2)
        Execute(connection, Update_NetworkAdd, {NetworkAdd, IDImpianto});
    // Reached only when no statement has thrown, so a partial renumbering is not committed.
    transaction.Commit();
}
