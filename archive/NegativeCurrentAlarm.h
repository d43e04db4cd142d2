#pragma once

#include <QtGlobal>

class ConfigTransfer;

// The master's negative string current setting, register 5020h, which is
// reached only in privileged mode: 1 (alarm and event logging off) is held
// as -5000, 0 as FFFFh; any other content reads as 0. When the request on
// the register fails, the privileged mode is left once before the failure
// is reported, with the failed request's status kept for the report.
class NegativeCurrentAlarm {
public:
    static constexpr quint16 Register = 0x5020;
    static constexpr qint16 Disabled = -5000;
    static constexpr quint16 Enabled = 0xFFFF;

    explicit NegativeCurrentAlarm(ConfigTransfer& run) : m_Run(run) {}
    // ReadMode true: Value receives 1 or 0; false: writes Value (0 or not 0).
    // No report to the user; the callers make it on false.
    bool Access(qint16& Value, bool ReadMode);

private:
    bool LeaveAfterFailure();

    ConfigTransfer& m_Run;
};
