#pragma once

#include <QtGlobal>

class CGruppoMaster;
class ConfigTransfer;
class IModuleProgramMemory;

// Reads a group's state from its master at the run's current bus address:
// the instrument information and names block, the password check, and the
// memory groups of the set's 19 memory objects, leaving out by firmware
// what older masters do not hold.
class GroupReader {
public:
    explicit GroupReader(ConfigTransfer& run) : m_Run(run) {}

    // Module table, plant type, password and names into the record; in an
    // acquisition also its addresses and the complex-plant mark. A module
    // code the program does not know ends an acquisition's read with a
    // message naming the bus position. Names are cut to 50 characters.
    bool ReadGroupInfo(CGruppoMaster& DatiGruppoMaster);
    // Whether the password typed on the communication page opens the group.
    bool CheckGroupPassword(qint16 PasswordSetup);
    // The set's memory objects, converted into their settings.
    bool ReadGroupConfiguration();

private:
    bool FirstGroup() const;
    bool ReadObject(IModuleProgramMemory& object);
    bool ReadLaterMainParameters(IModuleProgramMemory& main);
    // ReadMemory of one memory group, then its conversion.
    bool ReadAndConvert(IModuleProgramMemory& object, qint16 g);
    bool ReadNegativeCurrent(IModuleProgramMemory& main);
    void ConvertValue(IModuleProgramMemory& object, qint16 g, qint16 value);
    bool UnknownModule();

    ConfigTransfer& m_Run;
};
