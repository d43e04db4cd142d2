// The set's alarm-link table brought up to date before a save: how many alarm
// and module-error links point at each alarm output, and the theft inputs.
#include "archive/CGestioneImpianti.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxSParameter.h"
#include "tests/archive/GroupFixture.h"
#include "tests/support/TestTrace.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Positions count from 1 here. The slot must hold a CQdxOParameter, since the cast gives null for
// any other type and the result is dereferenced unchecked.
CQdxOParameter& IO(CGestioneImpianti& set, qint16 position) {
    return *dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(position));
}

CQdxSParameter& String(CGestioneImpianti& set, qint16 position) {
    return *dynamic_cast<CQdxSParameter*>(set.ModuloProgramMemory(position));
}

// Position and output both count from 0, unlike the position given to IO and String: the output
// set with IO(set, 3) is checked as position 2.
struct Total {
    qint16 position; // 0..14
    qint16 output;
    qint16 alarms;
    qint16 errors;
};

struct TotalsCase {
    const char* name;
    // Module codes in order of position, the first one for position 1.
    std::vector<qint32> codes;
    std::function<void(CGestioneImpianti&)> links;
    std::vector<Total> totals;
};

} // namespace

TEST(LinkTotalsTest, TotalsCountTheLinksToEachAlarmOutput) {
    TestTrace trace;
    // A link code is twice the position counted from 1, plus the output counted from 0. Position 3
    // with its first output gives 2 * 3 + 0 = 6, and position 15 with its second gives 2 * 15 + 1
    // = 31.
    const std::vector<TotalsCase> cases = {
        {"QDX-OA at 3, output 1 (code 6): a string alarm and the probe error",
         {2, 0, 7},
         [](CGestioneImpianti& set) {
             IO(set, 3).setTypeDigOut(0, CQdxOParameter::AlarmOutput);
             String(set, 1).setAlarmLink(CQdxSParameter::SlotPower, 6);
             // Module-error links are totalled apart from alarm links, so code 6 ends with one of
             // each.
             set.QdxMMainParameter().setAlarmLinkModuleError(1, 6);
         },
         {{2, 0, 1, 1}}},
        {"first and last codes: position 1 output 1 is 2, position 15 output 2 is 31",
         {4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
         [](CGestioneImpianti& set) {
             IO(set, 1).setTypeDigOut(0, CQdxOParameter::AlarmOutput);
             IO(set, 15).setTypeDigOut(1, CQdxOParameter::AlarmOutput);
             // Code 2 gets this alarm and one module error. Code 31 gets three alarms from three
             // different parameter objects, and one module error.
             set.QdxMTempParameter().setCh1AlarmLink(2);
             set.QdxMTempParameter().setCh2AlarmLink(31);
             set.QdxMPVParameter().setDCACEfficiencyAlarmLink(31);
             set.QdxMMainParameter().setAlarmLinkTheftFibraOttica(31);
             String(set, 2).setAlarmLinkModuleError(0, 31);
             String(set, 2).setAlarmLinkModuleError(3, 2);
         },
         {{0, 0, 1, 1}, {14, 1, 3, 1}, {0, 1, 0, 0}}},
        {"an output of another type keeps the totals it had",
         {2, 4},
         [](CGestioneImpianti& set) {
             IO(set, 2).setTypeDigOut(0, CQdxOParameter::RemoteControlOutput);
             // Preset to 3 so that a recount would show: the link with code 4 points at this
             // output, yet the total must not become 1.
             set.SharedLinkAlarm()->setTotalLinkAlarm(1, 0, 3);
             String(set, 1).setAlarmLink(CQdxSParameter::SlotVoltage, 4);
         },
         {{1, 0, 3, 0}}},
        {"a slot left empty by an unknown code is passed by",
         {9, 4, 2},
         [](CGestioneImpianti& set) {
             // Code 9 leaves position 1 empty, but the later modules keep their positions, so this
             // output is still 2 * 2 + 1 = 5.
             IO(set, 2).setTypeDigOut(1, CQdxOParameter::AlarmOutput);
             String(set, 3).setAlarmLink(CQdxSParameter::SlotCurrent, 5);
             String(set, 3).setAlarmLink(CQdxSParameter::SlotVoltage, 5);
         },
         {{1, 1, 2, 0}}},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGruppoMaster group;
        GroupFixture::SetModules(group, c.codes);
        CGestioneImpianti set;
        // Create needs the module codes already in the group, and the links can only be set on the
        // modules it makes. The totals are counted last.
        set.Create(group);
        c.links(set);
        set.AggiornaLinkAlarm();
        for (const Total& t : c.totals) {
            SCOPED_TRACE(testing::Message() << "output " << t.position << "," << t.output);
            EXPECT_EQ(set.LinkAlarm().TotalLinkAlarm(t.position, t.output), t.alarms);
            EXPECT_EQ(set.LinkAlarm().TotalLinkError(t.position, t.output), t.errors);
        }
    }
    // One trace spans all cases, so the line must come once in total, from the case with code 9 at
    // position 1.
    EXPECT_EQ(trace.lines()
                  .filter(QStringLiteral("AggiornaLinkAlarm: m_ModuliProgramMemory(1) vuoto, saltato"))
                  .size(),
              1);
}

TEST(LinkTotalsTest, InputMasksReachTheTableAndTheQdxOAndQdxOAInputsOnly) {
    CGruppoMaster group;
    GroupFixture::SetModules(group, {0, 0, 0, 4, 6, 7});
    CGestioneImpianti set;
    set.Create(group);
    // Both marks start opposite to what the masks would give, so the first shows an overwrite and
    // the second shows that a QDX-OB is left alone.
    IO(set, 6).setDigInUse(0, 1);
    IO(set, 5).setDigInUse(1, 0);
    // The mask index is the input and the bit number is the position counted from 1: bits 4 and 5
    // of mask 1 mean input 1 of positions 4 and 5.
    set.QdxMMainParameter().setDigInUseMask(1, (1 << 4) | (1 << 5));
    set.AggiornaLinkAlarm();
    EXPECT_EQ(set.LinkAlarm().DigInUseBitMask(1), (1 << 4) | (1 << 5));
    EXPECT_EQ(set.LinkAlarm().DigInUseBitMask(0), 0) << "the main parameters' mask, not the pages' marks";
    EXPECT_EQ(IO(set, 4).DigInUse(1), 1);
    EXPECT_EQ(IO(set, 4).DigInUse(0), 0);
    EXPECT_EQ(IO(set, 5).DigInUse(1), 0) << "a QDX-OB keeps its inputs";
    EXPECT_EQ(IO(set, 6).DigInUse(0), 0) << "bit 6 of mask 0 is clear";
}
