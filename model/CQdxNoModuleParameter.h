#pragma once

#include "model/CBusModuleParameter.h"

// A bus position that holds no module. It has no settings of its own: it owns
// the position's first register (the module type code the master reports
// there) and keeps the position's archive row cleared, so nothing a module
// stored there before survives. Its type code comes only from the device, so
// it never writes a non-zero type it was not given by the device.
class CQdxNoModuleParameter : public CBusModuleParameter {
public:
    CQdxNoModuleParameter();

    qint16 ModuleType() const { return m_ModuleType; }

    // Copy the position and the name; the type code stays with each object.
    void GetData(CQdxNoModuleParameter& Dst) const;
    void SetData(const CQdxNoModuleParameter& Src);

    // Appends nothing.
    void SetReport(RecordSet& rs) override;

    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;

protected:
    // m_Base00 = the type code, then every column 0, m_Base00 included.
    void WriteRow(CRowWriter& row) override;
    // The row must exist; no column is read.
    void ReadRow(CRowReader& row) override;

private:
    qint16 m_ModuleType = 0;
};
