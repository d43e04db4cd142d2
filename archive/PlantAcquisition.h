#pragma once

#include <QString>
#include <QtGlobal>

class ConfigTransfer;

// Reads an existing plant from its modules into the archive, under the plant
// row the run's IDImpianto names: on an RS485 network (local, or behind one
// remote modem) the groups at consecutive addresses from the first one, up
// to the first address nobody answers at (never past 247); on a GSM plant
// one call per telephone number. The groups are stored in one transaction
// that is kept only when every group found was read: a failure, a Cancel or
// a killed program leaves none of them.
class PlantAcquisition {
public:
    static constexpr qint16 LastAddress = 247;

    explicit PlantAcquisition(ConfigTransfer& run) : m_Run(run) {}

    void AcquirePlantRS485();
    void AcquirePlantGSM();

private:
    // Reads the group at the current bus address into the run's record and
    // set; the subject line names it once its name is known. A new group row
    // exists from the start. Complex: the plant type a GSM plant forces (-1: none).
    bool ReadGroup(qint32& IDGruppo, qint16 communication, const QString& telephone, qint16 complex);
    void StoreGroup(qint32 IDGruppo, bool updateLinks);

    ConfigTransfer& m_Run;
};
