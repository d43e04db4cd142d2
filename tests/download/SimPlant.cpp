/*
 * Builds simulated devices and fills their log rings with numbered records, wrapping the numbers
 * at the ring's size.
 */
#include "tests/download/SimPlant.h"

#include <memory>

namespace SimPlant {

SimGroup& AddDevice(SimPort& port, int address, int baud, const QString& plant, const QString& group) {
    SimGroup& device = port.addGroup(address, baud);
    device.setNames(plant.toStdString(), group.toStdString());
    device.setModule(1, 2);
    return device;
}

LogRing* AddRing(SimGroup& device, LogRing::Kind kind, uint16_t refA, uint16_t refB,
                 const std::function<QDate(int)>& date) {
    auto ring = std::make_unique<LogRing>(kind);
    // Taken before the move, because the device owns the ring afterwards.
    LogRing* raw = ring.get();
    device.addBehaviour(std::move(ring));
    device.edit([&](SimMemory& memory) {
        // Equal pointers mean an empty ring. Without the return below, refA = refB = 5 would ask
        // for 6 up to 5 and append all 10000 records.
        LogRing::setPointers(memory, kind, refA, refA);
        if (refA == refB)
            return;
        int k = 0;
        for (const int number : RingRange((refA + 1) % LogRing::Size, refB)) {
            const QDate day = date ? date(k) : QDate(2011, 8, 5);
            LogRing::append(memory, kind,
                            LogRing::record(kind, day.year(), day.month(), day.day(), uint16_t(number)));
            ++k;
        }
    });
    return raw;
}

QList<int> RingRange(int first, int last) {
    QList<int> range;
    // A last below first means the range wraps: 9998 to 1 runs to 10001 and gives 9998, 9999, 0,
    // 1.
    if (last < first)
        last += LogRing::Size;
    for (int p = first; p <= last; ++p)
        range.append(p % LogRing::Size);
    return range;
}

} // namespace SimPlant
