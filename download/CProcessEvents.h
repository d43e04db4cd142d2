#pragma once

#include "download/RecordProcessor.h"

#include <QVariant>
#include <array>

class WorkbookSheet;

// The events processor: 32-byte records of the event ring, one row per
// record on the sheet of its type (alarm, digital input, digital output,
// command, error), codes turned into texts of the edition's language.
// A code outside its text table is written as the code in decimal.
class CProcessEvents : public RecordProcessor {
    Q_OBJECT
public:
    static constexpr qint32 EventRecordLength = 32;

    CProcessEvents();

    static QString ModuleKindText(qint16 index);
    QString UnitText(qint16 index) const;
    static QVariant ScaleAlarmValue(quint8 low, quint8 high, qint16 index);
    static QString AlarmSourceText(qint16 code);
    static QString CommandText(qint16 code);

protected:
    LogOptions Options(const CFileDirManager& options) const override;
    void setShortenedName(CFileDirManager& options, const QString& name) const override;
    QString TemplateName() const override;
    void OpenSheets(WorkbookFile& book) override;
    void ConvertRecord(const QByteArray& record, WorkbookFile& book) override;
    bool ContinuesFrom(qint32 storedStart, qint32 first, qint32 next) const override;

private:
    std::array<WorkbookSheet*, 5> m_Sheets{};
};
