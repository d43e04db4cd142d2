#pragma once

#include <QtGlobal>

class ConfigTransfer;
class IModuleProgramMemory;

// Programs one group from the archive into its master at the run's current
// bus address: names block, the memory groups of the 19 memory objects
// (left out or adjusted by firmware), clock, reset commands, network
// address, anti-theft values and, only when all of that succeeded, the
// end-of-programming command 3052h.
class GroupWriter {
public:
    static constexpr qint16 ProgressSteps = 22;
    static constexpr qint16 ClockRegister = 103;
    static constexpr qint16 ClockApply = 0x3051;
    static constexpr qint16 EndOfProgramming = 0x3052;
    static constexpr qint16 ResetFirst = 0x3000;
    static constexpr qint16 AddressRegister = 98;

    explicit GroupWriter(ConfigTransfer& run) : m_Run(run) {}

    bool WriteGroupConfiguration(qint32 IDGruppo);
    bool WriteDateTime();
    bool SendResetCommands(qint32 IDGruppo);
    bool ExecuteResetCommands(qint32 ListResetCmd);
    bool EndProgramming();

private:
    bool WriteObject(IModuleProgramMemory& object);
    bool Write(qint16 Addr, qint16 nWord);
    bool WriteWord(qint16 Addr, qint16 value);

    ConfigTransfer& m_Run;
};
