// The configuration set of one group as it is built: page order by module
// layout, the 19 memory slots, the one shared alarm-link table, a second
// group on the same set, and positions whose code names no module.
#include "archive/CGestioneImpianti.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxNoModuleParameter.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxPParameter.h"
#include "model/CQdxSParameter.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "tests/archive/GroupFixture.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardTabs.h"
#include "wizard/FWLinkAlarm.h"
#include "wizard/FWQdxNoModuleParameter.h"

#include <algorithm>
#include <gtest/gtest.h>

using GroupFixture::SetModules;

namespace {

// The collection counts from 1 and keeps page order. The closing page has an empty key, so it is
// given a readable name for the expected lists.
QStringList Keys(CGestioneImpianti& set) {
    QStringList keys;
    WizardData& data = *set.CollData();
    for (qint32 i = 1; i <= data.Count(); ++i)
        keys << (data.Key(i).isEmpty() ? QStringLiteral("closing") : data.Key(i));
    return keys;
}

// The position is padded to two digits: position 7 with NoModule gives CQdxModulo07_NoModule.
QString Bus(int position, const char* kind) {
    return QStringLiteral("CQdxModulo%1_%2").arg(position, 2, 10, QLatin1Char('0')).arg(QLatin1String(kind));
}

// Both ends are included, so Empties(6, 15) gives ten keys.
QStringList Empties(int from, int to) {
    QStringList keys;
    for (int p = from; p <= to; ++p)
        keys << Bus(p, "NoModule");
    return keys;
}

// The set holds these five pages for every group, even those the wizard will pass over, such as
// the SMS page of a local plant.
const QStringList MasterKeys{QStringLiteral("CQdxMMainParameter"), QStringLiteral("CQdxMPVParameter"),
                             QStringLiteral("CLinkAlarm"), QStringLiteral("CQdxMTempParameter"),
                             QStringLiteral("CQdxMSMSModem")};
const QStringList Tail{QStringLiteral("CResetCmd"), QStringLiteral("closing")};

// The first code belongs to bus position 1. Positions beyond the listed codes are expected as
// empty ones, which still have an object and a page.
struct LayoutCase {
    const char* name;
    std::vector<qint32> codes;
    QStringList pages;
    qint16 totalQdxS;
    qint16 qdxPPresent;
    // Positions whose slot stays empty.
    std::vector<int> emptySlots;
};

} // namespace

TEST(GroupSetTest, CreateOrdersPagesAndFillsSlotsByModuleLayout) {
    TestTrace trace;
    // Pages of codes 4 and 7 move ahead of the master's pages, in position order, while everything
    // else follows the master in position order. In {2, 7, 2, 6, 3} only position 2 moves;
    // position 4 also has an output object, but code 6 stays in place. In {5, 4, 8, 0, 4, 7}
    // positions 2, 5 and 6 move.
    const std::vector<LayoutCase> cases = {
        {"all positions empty", {}, MasterKeys + Empties(1, 15) + Tail, 0, 0, {}},
        {"string, QDX-OA, string, QDX-OB, QDX-PA",
         {2, 7, 2, 6, 3},
         QStringList{Bus(2, "QdxO")} + MasterKeys +
             QStringList{Bus(1, "QdxS"), Bus(3, "QdxS"), Bus(4, "QdxO"), Bus(5, "QdxP")} + Empties(6, 15) +
             Tail,
         2,
         1,
         {}},
        {"output modules first in position order, QDX-SC and QDX-PB in place",
         {5, 4, 8, 0, 4, 7},
         QStringList{Bus(2, "QdxO"), Bus(5, "QdxO"), Bus(6, "QdxO")} + MasterKeys +
             QStringList{Bus(1, "QdxS"), Bus(3, "QdxP"), Bus(4, "NoModule")} + Empties(7, 15) + Tail,
         1,
         1,
         {}},
        {"codes 1 and 9 get no object and no page",
         {2, 1, 9, 2},
         MasterKeys + QStringList{Bus(1, "QdxS"), Bus(4, "QdxS")} + Empties(5, 15) + Tail,
         2,
         0,
         {2, 3}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGruppoMaster group;
        SetModules(group, c.codes);
        // Values other than zero, to show that Create hands plant kind, communication and address
        // on to the main settings.
        group.setTipoComunicazione(CGruppoMaster::Gsm);
        group.setTipoImpianto(CGruppoMaster::ComplexPlant);
        group.setNetworkAdd(3);
        CGestioneImpianti set;
        set.Create(group);
        EXPECT_EQ(Keys(set), c.pages);
        EXPECT_EQ(set.QdxMMainParameter().TotalQdxS(), c.totalQdxS);
        EXPECT_EQ(set.QdxMMainParameter().QdxPPresent(), c.qdxPPresent);
        EXPECT_EQ(set.QdxMMainParameter().TipoComunicazione(), CGruppoMaster::Gsm);
        EXPECT_EQ(set.QdxMMainParameter().TipoImpianto(), CGruppoMaster::ComplexPlant);
        EXPECT_EQ(set.QdxMMainParameter().NetworkAdd(), 3);

        // Slot 0 is the main settings and 16 to 18 the master's other objects, which leaves 1 to
        // 15 equal to the bus positions.
        EXPECT_EQ(set.ModuloProgramMemory(0), &set.QdxMMainParameter());
        EXPECT_EQ(set.ModuloProgramMemory(16), &set.QdxMPVParameter());
        EXPECT_EQ(set.ModuloProgramMemory(17), &set.QdxMTempParameter());
        EXPECT_EQ(set.ModuloProgramMemory(18), &set.QdxMSMSModem());
        // Marks the next string module met as the first one. Only the lowest string position may
        // carry the flag, and every later one must not.
        bool firstString = true;
        for (qint16 p = 1; p <= 15; ++p) {
            SCOPED_TRACE(p);
            IModuleProgramMemory* slot = set.ModuloProgramMemory(p);
            if (std::find(c.emptySlots.begin(), c.emptySlots.end(), p) != c.emptySlots.end()) {
                // An unusable code leaves a null slot, unlike an empty position, whose slot holds
                // a NoModule object. Code that walks the slots has to allow for null.
                EXPECT_EQ(slot, nullptr);
                continue;
            }
            ASSERT_NE(slot, nullptr);
            EXPECT_TRUE(slot->ClassName().startsWith(
                QStringLiteral("CQdxModulo%1_").arg(p, 2, 10, QLatin1Char('0'))));
            // The slot and the data collection reach the same object through different interfaces,
            // so the pointer is cast across before it is compared.
            EXPECT_EQ(set.CollData()->Item(slot->ClassName()), dynamic_cast<ICopyClass*>(slot));
            if (auto* string = dynamic_cast<CQdxSParameter*>(slot)) {
                EXPECT_EQ(string->FirstQdxS(), firstString);
                // Slots count positions from 1 and the record counts them from 0. Codes 2 and 5
                // share a class, so the stored type is what tells them apart.
                EXPECT_EQ(string->ModuleType(), group.Modulo(static_cast<qint16>(p - 1)));
                firstString = false;
            }
        }
        // Each page edits the object it is paired with.
        WizardPages& pages = *set.CollTab();
        ASSERT_EQ(pages.Count(), c.pages.size());
        for (qint32 i = 1; i <= pages.Count(); ++i) {
            const QString kind = set.CollData()->Key(i);
            IWizardPage* page = pages.Item(i);
            const char* expected = kind.endsWith(QLatin1String("_QdxS"))       ? "FWQdxSParameter"
                                   : kind.endsWith(QLatin1String("_QdxO"))     ? "FWQdxOParameter"
                                   : kind.endsWith(QLatin1String("_QdxP"))     ? "FWQdxPParameter"
                                   : kind.endsWith(QLatin1String("_NoModule")) ? "FWQdxNoModuleParameter"
                                                                               : nullptr;
            if (expected) {
                auto* object = dynamic_cast<QObject*>(page);
                ASSERT_NE(object, nullptr);
                EXPECT_STREQ(object->metaObject()->className(), expected) << kind.toStdString();
            }
        }
    }
    // The trace runs through all the cases, so this also shows that no other case reports code 9.
    EXPECT_TRUE(
        trace.lines().filter(QStringLiteral("Codifica modulo 9 non prevista in posizione 3")).size() == 1);
}

TEST(GroupSetTest, OneAlarmLinkTableIsSharedAndTheSetKeepsItsOwnCopy) {
    CGruppoMaster group;
    // One string module at position 1, an environment module at 3 and all three output codes at 2,
    // 4 and 5, so each kind of object that holds the table is present.
    SetModules(group, {2, 7, 3, 4, 6});
    CGestioneImpianti set;
    set.Create(group);
    CLinkAlarm* shared = set.SharedLinkAlarm();
    ASSERT_NE(shared, nullptr);
    // Two tables exist: the one the objects and the page work on, and the set's own copy. Code
    // that reads the wrong one sees old links.
    EXPECT_NE(shared, &set.LinkAlarm());
    EXPECT_EQ(set.QdxMMainParameter().LinkAlarm(), shared);
    EXPECT_EQ(set.QdxMPVParameter().LinkAlarm(), shared);
    EXPECT_EQ(set.QdxMTempParameter().LinkAlarm(), shared);
    EXPECT_EQ(&dynamic_cast<FWLinkAlarm*>(set.CollTab()->Item(QStringLiteral("CLinkAlarm")))->pData(),
              shared);
    EXPECT_EQ(dynamic_cast<CQdxSParameter*>(set.ModuloProgramMemory(1))->LinkAlarm(), shared);
    EXPECT_EQ(dynamic_cast<CQdxPParameter*>(set.ModuloProgramMemory(3))->LinkAlarm(), shared);
    for (qint16 p : {2, 4, 5}) {
        auto* io = dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(p));
        ASSERT_NE(io, nullptr);
        EXPECT_EQ(io->LinkAlarm(), shared);
    }
    // An output set on one I/O object is an alarm output for every object of the group.
    dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(4))->setTypeDigOut(1, CQdxOParameter::AlarmOutput);
    // Set through the module at position 4 and read through the PV object. The table counts
    // positions from 0, hence 3.
    EXPECT_EQ(set.QdxMPVParameter().LinkAlarm()->TypeDigOut(3, 1), CLinkAlarm::AlarmOutput);
    EXPECT_EQ(set.LinkAlarm().TypeDigOut(3, 1), 255)
        << "the set's copy changes only when it is brought up to date";
}

TEST(GroupSetTest, RemoveAllThenCreateKeepsTheMasterObjectsAndStartsAFreshGroup) {
    CGruppoMaster first;
    SetModules(first, {4, 2});
    CGestioneImpianti set;
    set.Create(first);
    set.QdxMMainParameter().setPassword(4321);
    set.QdxMPVParameter().setPVMaximumPower(310);
    dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(1))->setTypeDigOut(0, CQdxOParameter::AlarmOutput);
    // Kept to show that the second Create works on the very same object and does not replace it.
    CQdxMMainParameter* main = &set.QdxMMainParameter();
    set.CollTab();
    CWizardTabs& wizard = set.Wizard();
    // Five master pages, fifteen bus positions, the reset page and the closing page.
    EXPECT_EQ(wizard.CountDialogs(), 22);

    set.RemoveAll();
    EXPECT_EQ(set.CollData()->Count(), 0);
    EXPECT_EQ(set.CollTab()->Count(), 0);
    // The master's slots are emptied too, although its objects live on and are put back by the
    // next Create.
    for (qint16 i = 0; i < CGestioneImpianti::SlotCount; ++i)
        EXPECT_EQ(set.ModuloProgramMemory(i), nullptr) << i;

    CGruppoMaster second;
    SetModules(second, {2, 2, 3});
    second.setTipoComunicazione(CGruppoMaster::RemoteRs485);
    second.setTipoImpianto(CGruppoMaster::ComplexPlant);
    second.setNetworkAdd(2);
    set.Create(second);
    EXPECT_EQ(&set.QdxMMainParameter(), main);
    EXPECT_EQ(set.QdxMMainParameter().Password(), 4321) << "kept until a row is loaded";
    EXPECT_EQ(set.QdxMPVParameter().PVMaximumPower(), 310);
    // Counted anew from {2, 2, 3}: two string modules and one environment module, where the first
    // group had one string module and no environment module.
    EXPECT_EQ(set.QdxMMainParameter().TotalQdxS(), 2);
    EXPECT_EQ(set.QdxMMainParameter().QdxPPresent(), 1);
    EXPECT_EQ(set.QdxMMainParameter().TipoComunicazione(), CGruppoMaster::RemoteRs485);
    EXPECT_EQ(set.QdxMMainParameter().TipoImpianto(), CGruppoMaster::ComplexPlant);
    EXPECT_EQ(set.QdxMMainParameter().NetworkAdd(), 2);
    // The first group's output is no link target of the second group.
    EXPECT_EQ(set.SharedLinkAlarm()->TypeDigOut(0, 0), 255);
    // The master objects outlive the group, so Create must connect them to the present table, or
    // they would go on using the first group's.
    EXPECT_EQ(set.QdxMMainParameter().LinkAlarm(), set.SharedLinkAlarm());
    // Still 22 and not 44: the new pages take the place of the old ones in the wizard.
    EXPECT_EQ(set.Wizard().CountDialogs(), 22);
}

TEST(GroupSetTest, SlotIndexOutsideTheTableAndDuplicateKeysAreRefused) {
    CGruppoMaster group;
    CGestioneImpianti set;
    set.Create(group);
    // The nearest indexes on either side of the valid range 0 to 18.
    for (qint16 index : {-1, 19}) {
        try {
            set.ModuloProgramMemory(index);
            ADD_FAILURE() << index;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), ErrorNumber::SubscriptOutOfRange);
        }
    }
    FWQdxNoModuleParameter page;
    CQdxNoModuleParameter duplicate;
    // Create has already given the empty position 7 an object, and the key follows from class and
    // position, so this one collides with it.
    duplicate.setModuloPos(7);
    const qint32 before = set.CollData()->Count();
    try {
        set.Add(&page, &duplicate);
        ADD_FAILURE() << "a second CQdxModulo07_NoModule";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::KeyNotUnique);
    }
    // The refused pair must leave no entry behind in the data collection.
    EXPECT_EQ(set.CollData()->Count(), before);
}

TEST(GroupSetTest, ClockSynchronisationFollowsDataOra) {
    const struct {
        // Only 1 asks for synchronisation. The value 2 is included because a plain test for
        // nonzero would wrongly accept it.
        qint16 dataOra;
        bool synchronise;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    CGruppoMaster group;
    CGestioneImpianti set;
    set.Create(group);
    for (const auto& c : cases) {
        set.QdxMMainParameter().setDataOra(c.dataOra);
        EXPECT_EQ(set.SincronizeInstrDateTimePC(), c.synchronise) << c.dataOra;
    }
}

TEST(GroupSetTest, InternationalAndDaylightSavingSettersReachTheMainParameters) {
    CGruppoMaster group;
    CGestioneImpianti set;
    set.Create(group);
    set.SetImpostazioniInternazionali(1, 1);
    set.SetSolareLegale(4, 1, 1, 11, 2, 4);
    EXPECT_EQ(set.QdxMMainParameter().ClockFormat(), 1);
    EXPECT_EQ(set.QdxMMainParameter().UnitaIngFormat(), 1);
    qint16 v[6] = {};
    // The getter returns the six values through reference parameters, in the order in which the
    // setter takes them.
    set.QdxMMainParameter().GetSolarLegalParam(v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_EQ(std::vector<qint16>(v, v + 6), (std::vector<qint16>{4, 1, 1, 11, 2, 4}));
}
