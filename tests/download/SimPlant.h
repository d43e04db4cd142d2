#pragma once

#include "tests/sim/LogRing.h"
#include "tests/sim/SimGroup.h"
#include "tests/sim/SimPort.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The simulated side of a plant's group, whoever made the archive's row: the
// master on a port holding the names and the string module of the group, and
// its log rings.
namespace SimPlant {
// A master at `address` on `port` answering at `baud`, named as the archive
// names the plant and group, with a string module at position 1.
SimGroup& AddDevice(SimPort& port, int address, int baud, const QString& plant, const QString& group);
// A ring of the device holding the records after refA up to refB, each dated
// by `date(k)` for the k-th record from 0, marker = record number.
LogRing* AddRing(SimGroup& device, LogRing::Kind kind, uint16_t refA, uint16_t refB,
                 const std::function<QDate(int)>& date = {});
// Record numbers first, first + 1, ... last with the wrap at 10000.
QList<int> RingRange(int first, int last);
} // namespace SimPlant
