/*
 * Stands for an empty bus position, passing its module type word between device image and object
 * and clearing its archive row. The type starts at 0 and changes only when a device image is read;
 * copying and row reading leave it alone.
 */
#include "model/CQdxNoModuleParameter.h"

#include "model/MemoryImage.h"

CQdxNoModuleParameter::CQdxNoModuleParameter()
    : CBusModuleParameter(QStringLiteral("CQdxNoModuleParameter"), QStringLiteral("_NoModule")) {
    m_AddressGroup.Add(0, 1);
}

void CQdxNoModuleParameter::GetData(CQdxNoModuleParameter& Dst) const {
    if (VerifySameClass(Dst, *this))
        Dst.CopyPositionFrom(*this);
}

void CQdxNoModuleParameter::SetData(const CQdxNoModuleParameter& Src) {
    if (VerifySameClass(*this, Src))
        CopyPositionFrom(Src);
}

void CQdxNoModuleParameter::SetReport(RecordSet&) {}

// The group number is ignored because the constructor registers a single one-word group.
bool CQdxNoModuleParameter::ConvertUserSetupToMemorySetup(qint16, QByteArray& ab) {
    MemoryImage::SetWord(ab, 0, m_ModuleType);
    return true;
}

bool CQdxNoModuleParameter::ConvertMemorySetupToUserSetup(qint16, const QByteArray& ab) {
    m_ModuleType = MemoryImage::Word(ab, 0);
    return true;
}

void CQdxNoModuleParameter::WriteRow(CRowWriter& row) {
    // The type goes first and is then overwritten: the row of an empty
    // position ends all zero, whatever was read from the device.
    row.Column(BaseColumn(0), m_ModuleType);
    const qint16 zero = 0;
    for (int column = 0; column < BaseColumnCount; ++column)
        row.Column(BaseColumn(column), zero);
}

// Stored columns are not taken over, so the type keeps its current value.
void CQdxNoModuleParameter::ReadRow(CRowReader&) {}
