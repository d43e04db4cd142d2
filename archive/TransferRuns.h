#pragma once

#include <QtGlobal>
#include <vector>

class CGruppoMaster;
class ConfigTransfer;

// The runs that write the archive's configuration into the modules: every
// group of a plant on the RS485 network (one connection, stops at the first
// refused password or communication failure), every group of a plant by its
// own telephone number (one call each, only Cancel stops it), or one group.
// A group whose modules do not match the archive is told and left unwritten.
class TransferRuns {
public:
    explicit TransferRuns(ConfigTransfer& run) : m_Run(run) {}

    void TransferPlantRS485();
    void TransferPlantModem();
    void TransferSingleGroup();
    // Programs the group at the current bus address over the open connection;
    // false when its password was refused or a communication status remains.
    bool ProgramGroup(qint32 IDGruppo);

private:
    std::vector<qint32> PlantGroups() const;
    // The position of the first module the master reports that differs from
    // the archive's, from 1; 0 when all match.
    qint16 ModuleMismatch(const CGruppoMaster& archived) const;

    ConfigTransfer& m_Run;
};
