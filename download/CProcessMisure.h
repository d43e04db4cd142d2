#pragma once

#include "download/RecordProcessor.h"

#include <QVariant>
#include <array>

class WorkbookSheet;

// The measures processor: 232-byte records of the measure ring, one row on
// the master sheet and one on each of the 15 position sheets per record.
class CProcessMisure : public RecordProcessor {
    Q_OBJECT
public:
    static constexpr qint32 MeasureRecordLength = 232;

    CProcessMisure();

    // The signed 16-bit value of two bytes divided by divisor, or the text of
    // "Not available", "Over range", "Under range" for the sentinels.
    static QVariant ScaleValue(quint8 low, quint8 high, double divisor);

protected:
    LogOptions Options(const CFileDirManager& options) const override;
    void setShortenedName(CFileDirManager& options, const QString& name) const override;
    QString TemplateName() const override;
    void OpenSheets(WorkbookFile& book) override;
    void ConvertRecord(const QByteArray& record, WorkbookFile& book) override;
    bool ContinuesFrom(qint32 storedStart, qint32 first, qint32 next) const override;

private:
    // The sheets stay open for the whole export; looked up once.
    WorkbookSheet* m_Master = nullptr;
    std::array<WorkbookSheet*, 15> m_Positions{};
};
