#pragma once

#include <QByteArray>

class AddressGroupTable;
class CQdxPParameter;

// The environment module's settings in its position block of the master's
// memory: group 0 is words 0..26 (type, units, probe type, scales, the four
// alarm slots, the two module-error links in one word), group 1 is word 27
// (ProbeConnect, as it stands). Word 3 repeats the unit system and is never
// read back. A group number other than 0 and 1 leaves image and settings
// alone; a short image raises ProgramError 9 at the first word that does not
// fit, the words before it staying converted.
class CQdxPMemoryImage {
public:
    static constexpr qint16 SettingsGroup = 0;
    static constexpr qint16 ProbeGroup = 1;
    static constexpr qint16 SettingsWords = 27;

    // Offsets from the start of the position block.
    static void FillAddressGroups(AddressGroupTable& groups);
    static void Write(const CQdxPParameter& p, qint16 nGroup, QByteArray& ab);
    static void Read(CQdxPParameter& p, qint16 nGroup, const QByteArray& ab);
};
