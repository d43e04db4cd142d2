/*
 * Runs the catalogue's named queries and commands against a test archive and checks the rows they
 * leave. AddPlant creates a plant through the catalogue and its groups with plain SQL; the
 * catalogue then removes, renames or lists them. Addresses reads the groups back through the
 * catalogue's own query, one string per group, so that order, address and next free address are
 * compared at once. Each test opens its own TestArchive, which already holds one local plant with
 * a group.
 */
#include "model/ArchiveCatalogue.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"
#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

namespace {

// A plant of the given kind whose groups sit at the given relative addresses,
// every row with start address `start` and next free address `next`.
struct Plant {
    qint32 id = 0;
    QList<qint32> groups;
};

// The plant kind is also stored as the communication type of its groups. Addresses are taken as
// given, so a list may repeat one, as the GSM case below does.
Plant AddPlant(DbConnection& db, qint16 kind, qint16 start, const QList<qint16>& addresses, qint16 next) {
    Plant plant;
    plant.id = ArchiveCatalogue::NewPlant(db, kind);
    for (qint16 address : addresses) {
        db.Execute("INSERT INTO CGruppoMaster (IDImpianto, m_NomeGruppo, m_TipoComunicazione, m_NetworkAdd, "
                   "m_StartNetworkAdd, m_NextNetworkAdd) VALUES (?, ?, ?, ?, ?, ?)",
                   {plant.id, QString("G%1").arg(address), kind, address, start, next});
        const qint32 group = qint32(db.LastInsertId());
        // One child row per group lets the tests see whether a removal takes the dependent rows
        // along.
        db.Execute("INSERT INTO CQdxMMainParameter (IDGruppo) VALUES (?)", {group});
        plant.groups.append(group);
    }
    return plant;
}

// "relative/real/next" of every group of the plant, in the query's order.
QStringList Addresses(DbConnection& db, qint32 plant) {
    TableRecordSet rs(db);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {plant});
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int relative = rs.Field("m_NetworkAdd").toInt();
        // The real address is start + relative - 1: start 10 and relative 2 give "2/11/...".
        rows << QString("%1/%2/%3")
                    .arg(relative)
                    .arg(rs.Field("m_StartNetworkAdd").toInt() + relative - 1)
                    .arg(rs.Field("m_NextNetworkAdd").toInt());
    }
    return rows;
}

} // namespace

TEST(ArchiveCatalogue, RemovingAGroupRenumbersByPlantKind) {
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const Plant local = AddPlant(db, 0, 10, {1, 2, 3, 4}, 5);
    // Removes the group at relative address 2 while 5 is the next free one. Addresses 3 and 4 move
    // down to 2 and 3, and the next free address drops to 4 in the rows that stay.
    ArchiveCatalogue::RemoveGroup(db, local.id, local.groups[1], 2, 5, 0);
    EXPECT_EQ(Addresses(db, local.id), QStringList({"1/10/4", "2/11/4", "3/12/4"}));
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxMMainParameter WHERE IDGruppo = ?", {local.groups[1]}), 0);

    const Plant gsm = AddPlant(db, 1, 1, {1, 1, 1}, 4);
    // GSM groups all keep relative address 1, so only the next free address changes, from 4 to 3.
    ArchiveCatalogue::RemoveGroup(db, gsm.id, gsm.groups[0], 1, 4, 1);
    EXPECT_EQ(Addresses(db, gsm.id), QStringList({"1/1/3", "1/1/3"}));

    // The highest relative address moves nobody.
    const Plant last = AddPlant(db, 2, 20, {1, 2, 3}, 4);
    ArchiveCatalogue::RemoveGroup(db, last.id, last.groups[2], 3, 4, 2);
    EXPECT_EQ(Addresses(db, last.id), QStringList({"1/20/3", "2/21/3"}));
    EXPECT_EQ(Addresses(db, local.id).size(), 3) << "other plants are untouched";
}

TEST(ArchiveCatalogue, AFailedRemovalLeavesEveryRowAsItWas) {
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const Plant plant = AddPlant(db, 0, 10, {1, 2, 3, 4}, 5);
    // The last step of the sequence fails after the first two ran.
    db.Execute("CREATE TRIGGER FailRenumbering BEFORE UPDATE OF m_NetworkAdd ON CGruppoMaster "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The trigger stops the renumbering after the group's rows were deleted, so the rows below are
    // back only if the whole sequence is rolled back.
    EXPECT_THROW(ArchiveCatalogue::RemoveGroup(db, plant.id, plant.groups[1], 2, 5, 0), ProgramError);
    EXPECT_EQ(Addresses(db, plant.id), QStringList({"1/10/5", "2/11/5", "3/12/5", "4/13/5"}));
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxMMainParameter WHERE IDGruppo = ?", {plant.groups[1]}), 1);
    // Level 0 shows that the error path also closed its transaction; one left open would take in
    // whatever the connection does next.
    EXPECT_EQ(db.TransactionLevel(), 0);
}

TEST(ArchiveCatalogue, RemovingAPlantLeavesNoRowOfItsGroups) {
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const Plant plant = AddPlant(db, 0, 1, {1, 2}, 3);
    EXPECT_TRUE(ArchiveCatalogue::PlantHasGroups(db, plant.id));
    // The result 1 counts the plant's own row, not the two groups that go with it.
    EXPECT_EQ(ArchiveCatalogue::Execute(db, ArchiveCatalogue::Canc_Impianto, {plant.id}), 1);

    EXPECT_FALSE(ArchiveCatalogue::PlantHasGroups(db, plant.id));
    EXPECT_FALSE(ArchiveCatalogue::PlantHasGroups(db, 987654)) << "an unknown plant has no groups";
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CGruppoMaster WHERE IDImpianto = ?", {plant.id}), 0);
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxMMainParameter WHERE IDGruppo IN (?, ?)",
                            {plant.groups[0], plant.groups[1]}),
              0);
    TableRecordSet rs(db);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::ListaImpianti);
    EXPECT_FALSE(rs.Find("IDImpianto", plant.id));
}

TEST(ArchiveCatalogue, ListsPlantsByKindAndGroupsByRelativeAddress) {
    TestArchive archive; // holds one local plant already
    DbConnection& db = archive.Connection();
    const Plant gsm = AddPlant(db, 1, 1, {1}, 2);
    // The addresses go in as 3, 1, 2, so that insertion order cannot pass for the order by
    // relative address.
    const Plant remote = AddPlant(db, 2, 5, {3, 1, 2}, 4);
    // Three plants are the archive's own, the GSM one and the remote one; the RS485 list below
    // holds just the first of them.
    EXPECT_EQ(ArchiveCatalogue::RowCount(db, ArchiveCatalogue::ListaImpianti), 3);
    EXPECT_EQ(ArchiveCatalogue::RowCount(db, ArchiveCatalogue::ListaImpiantiRS485), 1);

    TableRecordSet modem(db);
    ArchiveCatalogue::Open(modem, ArchiveCatalogue::ListaImpiantiGSM);
    ASSERT_EQ(modem.RecordCount(), 2);
    EXPECT_EQ(modem.Field("IDImpianto").toInt(), gsm.id);
    modem.MoveNext();
    EXPECT_EQ(modem.Field("IDImpianto").toInt(), remote.id) << "remote RS485 plants are reached by modem";

    EXPECT_EQ(Addresses(db, remote.id), QStringList({"1/5/4", "2/6/4", "3/7/4"}));

    // One start address is written to all groups of the plant, and their real addresses follow:
    // 40, 41 and 42.
    ArchiveCatalogue::Execute(db, ArchiveCatalogue::Update_StartNetworkAdd, {qint16(40), remote.id});
    ArchiveCatalogue::Execute(db, ArchiveCatalogue::Rename_Impianto, {"Roof", remote.id});
    EXPECT_EQ(Addresses(db, remote.id), QStringList({"1/40/4", "2/41/4", "3/42/4"}));
    EXPECT_EQ(archive.Value("SELECT m_NomeImpianto FROM CListaImpianti WHERE IDImpianto = ?", {remote.id}), "Roof");
}

TEST(ArchiveCatalogue, RefusesUnknownNamesAndNeverPastesValues) {
    TestArchive archive;
    DbConnection& db = archive.Connection();
    EXPECT_THROW(ArchiveCatalogue::Execute(db, "DropEverything", {}), ProgramError);
    EXPECT_THROW(ArchiveCatalogue::Execute(db, ArchiveCatalogue::ListaImpianti, {}), ProgramError)
        << "a query is not a command";
    // Pasted into the SQL text, this value would end its literal at the quote. Stored unchanged,
    // it shows that the name is bound as a parameter.
    const QString hostile = "x'; DELETE FROM CGruppoMaster; --";
    ArchiveCatalogue::Execute(db, ArchiveCatalogue::Rename_Gruppo, {hostile, archive.GroupId()});
    EXPECT_EQ(archive.Value("SELECT m_NomeGruppo FROM CGruppoMaster WHERE IDGruppo = ?", {archive.GroupId()}),
              hostile);
    // A query or command added to the catalogue changes these counts, so they must be updated with
    // it.
    EXPECT_EQ(ArchiveCatalogue::QueryNames().size(), 4);
    EXPECT_EQ(ArchiveCatalogue::CommandNames().size(), 8);
}
