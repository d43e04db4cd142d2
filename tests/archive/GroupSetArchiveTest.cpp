// A group's configuration set against the archive: saved and loaded as one
// unit, copied as a new group of its plant, and the master's main settings
// handed from group to group.
#include "archive/CGestioneImpianti.h"
#include "model/CGruppoMaster.h"
#include "platform/ProgramError.h"
#include "tests/archive/GroupFixture.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestTrace.h"

#include <gtest/gtest.h>

using namespace GroupFixture;

namespace {

qint64 PlantOf(TestArchive& archive, qint32 IDGruppo) {
    return archive
        .Value(QStringLiteral("SELECT IDImpianto FROM CGruppoMaster WHERE IDGruppo = ?"), {IDGruppo})
        .toLongLong();
}

// A group row of the plant carrying the record, with every parameter row of a filled set.
qint32 SavedGroup(TestArchive& archive, qint64 plant, CGruppoMaster& group) {
    // The group's own row comes first because its id keys the parameter rows. Create must precede
    // FillValues, since it builds the objects that are to be filled.
    const qint32 id = AddGroupRow(archive.Connection(), plant, group);
    CGestioneImpianti set;
    set.Create(group);
    FillValues(set);
    set.SaveDataInADORS(id);
    return id;
}

// Compares through the getters, output by output, so that a failure names the position and output
// that differ. The link totals are compared too, because two tables can agree on output types and
// still differ in what is linked to them.
void ExpectEqualTables(const CLinkAlarm& a, const CLinkAlarm& b) {
    for (qint16 q = 0; q < CLinkAlarm::PositionCount; ++q)
        for (qint16 c = 0; c < CLinkAlarm::OutputCount; ++c) {
            SCOPED_TRACE(testing::Message() << "output " << q << "," << c);
            EXPECT_EQ(a.TypeDigOut(q, c), b.TypeDigOut(q, c));
            EXPECT_EQ(a.InitialOutState(q, c), b.InitialOutState(q, c));
            EXPECT_EQ(a.TotalLinkAlarm(q, c), b.TotalLinkAlarm(q, c));
            EXPECT_EQ(a.TotalLinkError(q, c), b.TotalLinkError(q, c));
        }
    for (qint16 c = 0; c < CLinkAlarm::MaskCount; ++c)
        EXPECT_EQ(a.DigInUseBitMask(c), b.DigInUseBitMask(c));
}

// A set loaded from the group's rows.
struct LoadedSet {
    // The record is loaded before Create, which chooses the object for each bus position from the
    // record's module codes. Only then are there objects of the right kind to receive the
    // parameter rows.
    explicit LoadedSet(qint32 id) {
        group.LoadDataFromADORS(criterion(id));
        set.Create(group);
        set.LoadDataFromADORS(criterion(id));
    }
    // Declared before the set and so destroyed after it. The set works on the record given to
    // Create, as CopyGruppo shows by changing that record, so the record has to outlive it.
    CGruppoMaster group;
    CGestioneImpianti set;
};

// ABORT undoes only the refused insert; rows written earlier in the same transaction stay until it
// is rolled back. Tests that find no rows afterwards therefore prove the rollback. The trigger has
// a fixed name and lasts as long as the archive, so call this once per archive and after any save
// that must succeed.
void BlockInsertsInto(TestArchive& archive, const QString& table) {
    archive.Connection().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                                     .arg(table));
}

} // namespace

TEST(GroupSetArchiveTest, SaveAddsOneRowPerTableAndAFreshSetLoadsEqualObjects) {
    TestTrace trace;
    TestArchive archive;
    const qint32 id = archive.GroupId();
    CGruppoMaster group;
    SetFifteenModules(group);
    // The fixture's group row already exists, so the record is written over it by criterion
    // instead of being added as a new row.
    group.SaveDataInADORS(criterion(id));
    // A second, equally filled group of the same plant. Its row counts show whether saving the
    // first group touches rows that are not its own.
    const qint32 other = SavedGroup(archive, PlantOf(archive, id), group);

    CGestioneImpianti set;
    set.Create(group);
    FillValues(set);
    // Saving by id inserts a new row in each table, while saving by criterion, below, overwrites
    // the rows that are there. Mixing them up would leave a group with two rows per table or none.
    set.SaveDataInADORS(id);
    EXPECT_EQ(RowsPerTable(archive.Connection(), id), std::vector<int>(21, 1));
    set.SaveDataInADORS(criterion(id));
    EXPECT_EQ(RowsPerTable(archive.Connection(), id), std::vector<int>(21, 1)) << "an overwrite adds no row";
    EXPECT_EQ(RowsPerTable(archive.Connection(), other), std::vector<int>(21, 1));

    LoadedSet loaded(id);
    // Comparing memory images covers all 19 slots, whatever module class each holds. The reset
    // commands and the alarm-link table have no slot and are checked separately below.
    for (qint16 i = 0; i < CGestioneImpianti::SlotCount; ++i) {
        SCOPED_TRACE(set.ModuloProgramMemory(i)->ClassName().toStdString());
        EXPECT_EQ(Images(*loaded.set.ModuloProgramMemory(i)), Images(*set.ModuloProgramMemory(i)));
    }
    // Fixed numbers, so that the test does not pass merely because both sets hold the same
    // unfilled values.
    EXPECT_EQ(loaded.set.ResetCmd().ListResetCmd(), 0x15);
    EXPECT_EQ(loaded.set.QdxMPVParameter().PVPRef(), 194);
    // The I/O objects rebuild the shared table; the stored table is the set's copy.
    EXPECT_EQ(loaded.set.SharedLinkAlarm()->TypeDigOut(0, 0), CLinkAlarm::AlarmOutput);
    EXPECT_EQ(loaded.set.SharedLinkAlarm()->TypeDigOut(1, 1), CLinkAlarm::AlarmOutput);
    CLinkAlarm stored;
    stored.CustomLoadDataFromADORS(criterion(id));
    ExpectEqualTables(stored, set.LinkAlarm());
    // The set's own copy follows the shared table only when it is brought up to date, so this call
    // has to come before the comparison.
    loaded.set.AggiornaLinkAlarm();
    ExpectEqualTables(loaded.set.LinkAlarm(), set.LinkAlarm());
    // Without at least one link, the comparisons above could pass on two empty tables.
    EXPECT_GT(set.LinkAlarm().TotalLinkAlarm(0, 0), 0);
}

TEST(GroupSetArchiveTest, AFailedSaveLeavesNoRowOfTheGroup) {
    TestArchive archive;
    const qint32 id = archive.GroupId();
    CGruppoMaster group;
    SetFifteenModules(group);
    CGestioneImpianti set;
    set.Create(group);
    FillValues(set);
    // The last bus position's row is refused after every other row was written.
    BlockInsertsInto(archive, QStringLiteral("CQdxModulo15"));
    EXPECT_THROW(set.SaveDataInADORS(id), ProgramError);
    // Zero in all 21 tables, including those whose insert had succeeded before position 15 was
    // refused.
    EXPECT_EQ(RowsPerTable(archive.Connection(), id), std::vector<int>(21, 0));
    // The failed save must also close its transaction, or later work on this connection would run
    // inside it.
    EXPECT_EQ(archive.Connection().TransactionLevel(), 0);
}

TEST(GroupSetArchiveTest, CopyNamesAndAddressesTheNewGroupByPlantKind) {
    TestTrace trace;
    TestArchive archive;
    const QString long48 = QString(48, QLatin1Char('x'));
    // An RS485 copy takes the source's next address, so next 4 gives address 4, while a GSM copy
    // gets address 1 although next is 6. In all three kinds next rises by one. For the long name,
    // the prefix's 8 characters and 48 more make 56, which are cut to 50, leaving 42 of the name.
    // BOS efficiency survives only in the GSM copy.
    const struct {
        const char* kind;
        qint16 tipoComunicazione;
        qint16 next;
        QString name;
        QString copyName;
        qint16 networkAdd;
        qint16 dcacEfficiency;
    } cases[] = {
        {"local RS485", CGruppoMaster::LocalRs485, 4, QStringLiteral("Roof east"),
         QStringLiteral("Copy of Roof east"), 4, 0},
        {"remote RS485", CGruppoMaster::RemoteRs485, 3, long48,
         (QStringLiteral("Copy of ") + long48).left(50), 3, 0},
        {"GSM", CGruppoMaster::Gsm, 6, QStringLiteral("Shed"), QStringLiteral("Copy of Shed"), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const qint64 plant = PlantOf(archive, archive.AddGroup());
        CGruppoMaster source;
        SetFifteenModules(source);
        source.setNomeGruppo(c.name);
        source.setTipoComunicazione(c.tipoComunicazione);
        source.setStartNetworkAdd(20);
        source.setNextNetworkAdd(c.next);
        source.setTelephoneNumber(QStringLiteral("0123456"));
        const qint32 sourceId = SavedGroup(archive, plant, source);
        // The destination's group row has to exist before the copy. CopyGruppo overwrites this
        // blank row and adds the parameter rows.
        CGruppoMaster blank;
        const qint32 destId = AddGroupRow(archive.Connection(), plant, blank);

        // Loaded with a record of its own, because CopyGruppo changes the one given to its set.
        // This one stays as the reference for the comparison.
        LoadedSet original(sourceId);
        CGruppoMaster record;
        record.LoadDataFromADORS(criterion(sourceId));
        CGestioneImpianti set;
        set.Create(record);
        // The record given to Create becomes the new group's: its name and addresses are changed
        // in memory and stored under destId, while the source's rows stay as they are.
        set.CopyGruppo(sourceId, destId);
        EXPECT_EQ(record.NomeGruppo(), c.copyName);
        EXPECT_EQ(record.NetworkAdd(), c.networkAdd);
        EXPECT_EQ(record.NextNetworkAdd(), c.next + 1);

        EXPECT_EQ(RowsPerTable(archive.Connection(), destId), std::vector<int>(21, 1));
        LoadedSet copy(destId);
        EXPECT_EQ(copy.group.NomeGruppo(), c.copyName);
        EXPECT_EQ(copy.group.NetworkAdd(), c.networkAdd);
        EXPECT_EQ(copy.group.NextNetworkAdd(), c.next + 1);
        EXPECT_EQ(copy.group.StartNetworkAdd(), 20);
        EXPECT_EQ(copy.group.TipoComunicazione(), c.tipoComunicazione);
        EXPECT_EQ(copy.group.TelephoneNumber(), QStringLiteral("0123456"));
        for (qint16 p = 0; p < CGruppoMaster::PositionCount; ++p)
            EXPECT_EQ(copy.group.Modulo(p), source.Modulo(p));
        EXPECT_EQ(copy.set.QdxMMainParameter().DCACEfficiencyEnable(), c.dcacEfficiency);
        EXPECT_EQ(copy.set.QdxMMainParameter().Password(), 4321);
        // Starts at 1 because slot 0, the main settings, may differ from the source in BOS
        // efficiency and is checked by value above.
        for (qint16 i = 1; i < CGestioneImpianti::SlotCount; ++i)
            EXPECT_EQ(Images(*copy.set.ModuloProgramMemory(i)), Images(*original.set.ModuloProgramMemory(i)))
                << i;
        EXPECT_EQ(copy.set.ResetCmd().ListResetCmd(), 0x15);
        // Read straight from the rows, since the alarm-link table has no slot and the loop above
        // does not reach it.
        CLinkAlarm copied, kept;
        copied.CustomLoadDataFromADORS(criterion(destId));
        kept.CustomLoadDataFromADORS(criterion(sourceId));
        ExpectEqualTables(copied, kept);
    }
}

TEST(GroupSetArchiveTest, AFailedCopyWritesNothingAndKeepsTheRecord) {
    TestArchive archive;
    const qint64 plant = PlantOf(archive, archive.GroupId());
    CGruppoMaster source;
    SetFifteenModules(source);
    source.setNomeGruppo(QStringLiteral("Roof east"));
    source.setNextNetworkAdd(4);
    const qint32 sourceId = SavedGroup(archive, plant, source);
    CGruppoMaster blank;
    blank.setNomeGruppo(QStringLiteral("placeholder"));
    const qint32 destId = AddGroupRow(archive.Connection(), plant, blank);
    // Set up only after the source was saved, because that save also inserts into this table.
    BlockInsertsInto(archive, QStringLiteral("CQdxModulo15"));

    CGestioneImpianti set;
    set.Create(source);
    EXPECT_THROW(set.CopyGruppo(sourceId, destId), ProgramError);
    // The caller goes on using this record after the exception, so it must not keep the copy's
    // values: no name prefix, address 1 and not 4, next address 4 and not 5.
    EXPECT_EQ(source.NomeGruppo(), QStringLiteral("Roof east"));
    EXPECT_EQ(source.NetworkAdd(), 1);
    EXPECT_EQ(source.NextNetworkAdd(), 4);
    EXPECT_EQ(RowsPerTable(archive.Connection(), destId), std::vector<int>(21, 0));
    CGruppoMaster dest;
    dest.LoadDataFromADORS(criterion(destId));
    // The placeholder name would be gone if the update of the destination's group row had outlived
    // the failed copy.
    EXPECT_EQ(dest.NomeGruppo(), QStringLiteral("placeholder"));
    EXPECT_EQ(dest.NetworkAdd(), 1);
}

TEST(GroupSetArchiveTest, ANewGroupTakesTheMainSettingsWithoutBosEfficiencyAndErrorLinks) {
    TestArchive archive;
    CGruppoMaster source;
    SetFifteenModules(source);
    const qint32 sourceId = SavedGroup(archive, PlantOf(archive, archive.GroupId()), source);
    {
        LoadedSet stored(sourceId);
        // A link that is certainly stored in the source, so that the 0 expected in the new group
        // shows it was dropped and not just absent.
        stored.set.QdxMMainParameter().setAlarmLinkModuleError(0, 7);
        stored.set.QdxMMainParameter().SaveDataInADORS(criterion(sourceId));
    }
    CGruppoMaster fresh;
    CGestioneImpianti set;
    set.Create(fresh);
    // Takes the main settings from another group's row into a set built for an empty record.
    // Password, logging interval and string control come across; BOS efficiency and the error
    // links, which point at outputs of the source group, are cleared.
    set.CaricaQdxMMainParameter(sourceId);
    const CQdxMMainParameter& main = set.QdxMMainParameter();
    EXPECT_EQ(main.AlarmLinkModuleError(0), 0);
    EXPECT_EQ(main.AlarmLinkModuleError(1), 0);
    EXPECT_EQ(main.DCACEfficiencyEnable(), 0);
    EXPECT_EQ(main.Password(), 4321);
    EXPECT_EQ(main.DataLogTimeInt(), 3);
    EXPECT_EQ(main.StringControlFunction(), 1);
}

TEST(GroupSetArchiveTest, TheFirstGroupsMainSettingsReachEveryOtherGroupOfThePlant) {
    TestArchive archive;
    const qint64 plant = PlantOf(archive, archive.GroupId());
    std::vector<qint32> ids;
    for (qint16 relative = 1; relative <= 3; ++relative) {
        CGruppoMaster group;
        group.setNetworkAdd(relative);
        group.setNextNetworkAdd(4);
        const qint32 id = AddGroupRow(archive.Connection(), plant, group);
        CGestioneImpianti set;
        set.Create(group);
        set.SaveDataInADORS(id);
        ids.push_back(id);
    }
    LoadedSet first(ids[0]);
    // A reference to the live object in the set, so the checks below see what the updates leave in
    // memory as well as in the rows.
    CQdxMMainParameter& main = first.set.QdxMMainParameter();
    main.setPassword(2468);
    main.setDCACEfficiencyEnable(1);
    main.setAlarmLinkModuleError(0, 9);
    main.setAlarmLinkModuleError(1, 11);
    // The first group's row is written before its settings are handed on. It therefore keeps BOS
    // efficiency 1 and links 9 and 11, which the other groups must not receive.
    first.set.SaveDataInADORS(criterion(ids[0]));
    for (size_t i = 1; i < ids.size(); ++i)
        first.set.AggiornaQdxMMainParameter(ids[i]);

    EXPECT_EQ(main.AlarmLinkModuleError(0), 9);
    EXPECT_EQ(main.AlarmLinkModuleError(1), 11);
    // After the updates the object in memory still has its links but its BOS efficiency is 0,
    // although the first group's row holds 1. Whoever needs that value afterwards must load it
    // from the row again.
    EXPECT_EQ(main.DCACEfficiencyEnable(), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i + 1);
        CQdxMMainParameter stored;
        stored.LoadDataFromADORS(criterion(ids[i]));
        EXPECT_EQ(stored.Password(), 2468);
        EXPECT_EQ(stored.AlarmLinkModuleError(0), i == 0 ? 9 : 0);
        EXPECT_EQ(stored.AlarmLinkModuleError(1), i == 0 ? 11 : 0);
        EXPECT_EQ(stored.DCACEfficiencyEnable(), i == 0 ? 1 : 0);
    }
}
