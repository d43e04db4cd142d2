#pragma once

#include "model/AddressGroupTable.h"
#include "model/CParameterObject.h"
#include "model/IModuleProgramMemory.h"

// A parameter object that also owns device memory: its address groups are
// listed once, when it is created, in m_AddressGroup. Objects without alarm
// links answer 0 to both link counts.
class CMemoryParameterObject : public CParameterObject, public IModuleProgramMemory {
public:
    // One name for both contracts.
    QString ClassName() const override { return CParameterObject::ClassName(); }

    qint16 TotalAddressGroup() const override { return m_AddressGroup.Count(); }
    qint16 StartAddressGroup(qint16 nGroup) const override { return m_AddressGroup.Start(nGroup); }
    qint16 TotalWordGroup(qint16 nGroup) const override { return m_AddressGroup.Words(nGroup); }
    qint16 GetCountAlarmLinkToCode(qint32) const override { return 0; }
    qint16 GetCountErrorLinkToCode(qint32) const override { return 0; }

protected:
    using CParameterObject::CParameterObject;

    AddressGroupTable m_AddressGroup;
};
