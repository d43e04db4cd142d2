#pragma once

#include <QByteArray>

class AddressGroupTable;
class CQdxMMainParameter;

// The master main parameters in the master's device memory: eleven address
// groups, and the conversion of the settings into the byte image of one group
// and back. Registers 81, 100 and 137 are written as fixed values and never
// read back; register 127 carries the BOS efficiency, its energy source and
// the meter model in one energy-source code in its low byte. A group number
// outside 0..10 leaves image and settings alone; a short image raises
// ProgramError 9 at the first byte that does not fit, what was done before
// staying done.
class CQdxMMainMemoryImage {
public:
    static constexpr qint16 GroupCount = 11;

    static void FillAddressGroups(AddressGroupTable& groups);
    static void Write(const CQdxMMainParameter& p, qint16 nGroup, QByteArray& ab);
    static void Read(CQdxMMainParameter& p, qint16 nGroup, const QByteArray& ab);

private:
    static void WriteDaylightAndEnergy(const CQdxMMainParameter& p, QByteArray& ab);
    static void ReadDaylightAndEnergy(CQdxMMainParameter& p, const QByteArray& ab);
};
