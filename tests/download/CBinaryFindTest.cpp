/*
 * Tests a binary search that does not hold the data: for each position it wants to look at, it
 * emits a signal and the owner answers whether the key is smaller, equal or the search should
 * stop. Probe plays that owner, computes elements from their position and records the positions
 * asked for. StartFind has finished when it returns, so the results are read right after it. A hit
 * gives the first and last equal position; a miss gives the two neighbours between which the key
 * would lie.
 */
#include "download/CBinaryFind.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The owner side: elements given by a function of the position, probes recorded.
struct Probe {
    CBinaryFind find;
    std::function<qint32(qint16)> element;
    qint32 key = 0;
    int stopAt = 0; // stop at this probe (1-based), 0 never
    QList<qint16> probes;

    // The answers travel back through the reference arguments, which works because the slot runs
    // directly inside the emit. The lambda holds this, so a Probe has to stay where it was built.
    Probe() {
        QObject::connect(&find, &CBinaryFind::CompareKeyWithElement,
                         [this](qint16 pos, bool& keyMinor, bool& equal, bool& stop) {
                             probes.append(pos);
                             // On a stop the handler returns before comparing, so keyMinor and
                             // equal stay as the search passed them in.
                             if (stopAt != 0 && probes.size() == stopAt) {
                                 stop = true;
                                 return;
                             }
                             const qint32 value = element(pos);
                             keyMinor = key < value;
                             equal = key == value;
                         });
    }
    // Clears the record first, so one Probe can serve several searches and the list belongs to the
    // latest.
    void run(qint16 start, qint16 stop, bool unique) {
        probes.clear();
        find.setListaElementiUnici(unique);
        find.StartFind(start, stop);
    }
};

} // namespace

TEST(CBinaryFind, EdgeCases) {
    // first and last are expected for a hit, notFirst and notLast for a miss. A probes value of -1
    // means that the number of probes is not checked.
    struct Case {
        const char* name;
        qint16 start, stop;
        bool unique;
        std::function<qint32(qint16)> element;
        qint32 key;
        int stopAt;
        qint16 first, last, notFirst, notLast;
        int probes;
    };
    const auto identity = [](qint16 p) { return qint32(p); };
    const auto twice = [](qint16 p) { return qint32(p) * 2; };
    // 10, 20, 30, 30, 30, 40, ... : three equal elements at 2..4.
    const auto triple = [](qint16 p) { return p < 2 ? (p + 1) * 10 : p <= 4 ? 30 : (p - 1) * 10; };
    const qint16 NF = CBinaryFind::NOT_FOUND;
    const qint16 NV = CBinaryFind::NOT_VALID;
    const qint16 US = CBinaryFind::USER_STOP_PROCESS;
    // With doubled positions, key 75 falls between 74 at 37 and 76 at 38, so those are its
    // neighbours. Outside the range both neighbours are the nearest end. In the ring case the
    // search moves towards 19998, where adding two bounds gives up to 39996, more than a qint16
    // holds, so the middle must be computed in a wider type.
    const Case cases[] = {
        {"one position, unique", 5, 5, true, identity, 5, 0, 5, 5, NV, NV, 1},
        {"one position, equal keys", 5, 5, false, identity, 5, 0, 5, 5, NV, NV, 2},
        {"key below all", 10, 20, true, identity, 3, 0, NF, NF, 10, 10, -1},
        {"key below all from 0", 0, 20, true, identity, -3, 0, NF, NF, 0, 0, -1},
        {"key above all", 10, 20, true, identity, 99, 0, NF, NF, 20, 20, -1},
        {"key between p and p+1", 0, 100, true, twice, 75, 0, NF, NF, 37, 38, -1},
        {"three equal, equal keys", 0, 20, false, triple, 30, 0, 2, 4, NV, NV, -1},
        {"owner stops at third probe", 0, 100, false, twice, 75, 3, US, US, NV, NV, 3},
        {"ring positions past 16383", 10001, 19998, true, identity, 30000, 0, NF, NF, 19998, 19998, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        probe.element = c.element;
        probe.key = c.key;
        probe.stopAt = c.stopAt;
        probe.run(c.start, c.stop, c.unique);
        EXPECT_EQ(probe.find.FirstElement(), c.first);
        // LastElement is compared for hits and user stops; for a miss the test makes no demand on
        // it.
        if (c.first != NF) {
            EXPECT_EQ(probe.find.LastElement(), c.last);
        }
        EXPECT_EQ(probe.find.NotFoundFirstElement(), c.notFirst);
        EXPECT_EQ(probe.find.NotFoundLastElement(), c.notLast);
        if (c.probes >= 0) {
            EXPECT_EQ(probe.probes.size(), c.probes);
        }
        // The owner must not be asked for a position outside the range, since it may have no
        // element there.
        for (qint16 pos : probe.probes) {
            EXPECT_GE(pos, c.start);
            EXPECT_LE(pos, c.stop);
        }
    }
}

// A ring that wraps: linear positions 9991..10029 hold ring records 9991..9999
// and 0..29, three records a day, days counted from 1 at position 9991.
TEST(CBinaryFind, FindsDaysOnAWrappedRing) {
    Probe probe;
    probe.element = [](qint16 pos) { return (pos - 9991) / 3 + 1; };

    probe.key = 4; // positions 10000..10002: the day that starts at the wrap
    probe.run(9991, 10029, false);
    EXPECT_EQ(probe.find.FirstElement(), 10000);
    EXPECT_EQ(probe.find.LastElement(), 10002);
    // Two passes over the full range, both starting at 10010 and then 10000. After the hit at
    // 10000 the first goes on to the left, 9995 to 9999, and finds nothing equal; the second goes
    // right, finds 10002 equal and 10003 too large.
    EXPECT_EQ(probe.probes,
              (QList<qint16>{10010, 10000, 9995, 9997, 9998, 9999, 10010, 10000, 10005, 10002, 10003}));

    probe.key = 13; // the last day: 10027..10029
    probe.run(9991, 10029, false);
    EXPECT_EQ(probe.find.FirstElement(), 10027);
    EXPECT_EQ(probe.find.LastElement(), 10029);

    probe.key = 20; // after the last day
    probe.run(9991, 10029, false);
    EXPECT_EQ(probe.find.FirstElement(), CBinaryFind::NOT_FOUND);
    EXPECT_EQ(probe.find.NotFoundFirstElement(), 10029);
    EXPECT_EQ(probe.find.NotFoundLastElement(), 10029);

    probe.key = 0; // before the first day
    probe.run(9991, 10029, false);
    EXPECT_EQ(probe.find.FirstElement(), CBinaryFind::NOT_FOUND);
    EXPECT_EQ(probe.find.NotFoundFirstElement(), 9991);
    EXPECT_EQ(probe.find.NotFoundLastElement(), 9991);
}

// A day missing from the records lies between its neighbours.
TEST(CBinaryFind, MissingDayGivesItsNeighbours) {
    Probe probe;
    // Day 5 is missing: positions 10003.. hold day 6 onwards.
    probe.element = [](qint16 pos) {
        // Position 10002 gives 11 / 3 + 1 = 4, and 10003 gives 5, which is raised to 6. Key 5
        // therefore has no position, and these two are its neighbours.
        const qint32 day = (pos - 9991) / 3 + 1;
        return day >= 5 ? day + 1 : day;
    };
    probe.key = 5;
    probe.run(9991, 10029, false);
    EXPECT_EQ(probe.find.FirstElement(), CBinaryFind::NOT_FOUND);
    EXPECT_EQ(probe.find.NotFoundFirstElement(), 10002);
    EXPECT_EQ(probe.find.NotFoundLastElement(), 10003);
}
