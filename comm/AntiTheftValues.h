#pragma once

#include "comm/QdxRegister.h"

#include <QString>
#include <array>

// The values the anti-theft writes send, with their built-in defaults, and
// their reading from the INI file "Cont.dll" of the program folder.
//   [THEFT_FW_A6_A9]         THEFT_THRESHOLD, THEFT_LIMIT, THEFT_MIN: older firmware,
//                            one write per string module through its sub-address
//   [THEFT_TIMING_FW_A6_A9]  THEFT_DELAY_MSEC: the wait after a firmware cycle
//   [THEFT_FW_A10_Axx]       5017H .. 501DH: newer firmware, the master's registers
class AntiTheftValues {
public:
    static constexpr quint16 FirstNewerRegister = QdxRegister::TheftFirst;
    static constexpr quint16 LastNewerRegister = QdxRegister::TheftLast;

    qint16 Threshold = 32767;
    qint16 Limit = -32768;
    qint16 Min = 32767;
    qint32 DelayMsec = 500;
    // Registers 5017h .. 501Dh in order.
    std::array<qint16, LastNewerRegister - FirstNewerRegister + 1> NewerFirmware{32767, 32767,  -32767, 32767,
                                                                                 32767, -32767, 32767};

    // The value for register 5017h .. 501Dh.
    qint16 Register(quint16 reg) const { return NewerFirmware.at(reg - FirstNewerRegister); }

    // Every value from the file; a missing section or key, or a value that is
    // no 16-bit integer, gives the built-in default.
    void Load(const QString& path);

    bool operator==(const AntiTheftValues&) const = default;
};
