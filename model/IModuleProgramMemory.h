#pragma once

#include <QByteArray>
#include <QString>

// The contract of every object that owns part of a group's device memory: it
// names its address groups (runs of consecutive 16-bit registers) and turns its
// settings into the byte image of one group, or takes them back from it.
// Word k of a group lies in bytes 2k (low) and 2k + 1 (high) of the image,
// from index 0 whatever the group's first register (see MemoryImage).
class IModuleProgramMemory {
public:
    virtual ~IModuleProgramMemory() = default;

    virtual qint16 TotalAddressGroup() const = 0;
    // Registers from 8000h up read as negative values.
    virtual qint16 StartAddressGroup(qint16 nGroup) const = 0;
    virtual qint16 TotalWordGroup(qint16 nGroup) const = 0;
    // Callers pass an image of MemoryImage::Size bytes, reused from group to
    // group without clearing: a conversion writes every word of its group.
    virtual bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) = 0;
    virtual bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) = 0;
    virtual QString ClassName() const = 0;
    // How many of the object's alarm links, or module-error links, hold the
    // alarm-link code `Code` (0 none, 1 virtual alarm, 2 + 2 x (position - 1)
    // + (channel - 1) an output of an I/O module).
    virtual qint16 GetCountAlarmLinkToCode(qint32 Code) const = 0;
    virtual qint16 GetCountErrorLinkToCode(qint32 Code) const = 0;
};
