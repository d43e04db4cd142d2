#include "download/WorkFileFolder.h"

#include "common/CTraceCode.h"
#include "download/CResumeDownload.h"
#include "platform/DbConnection.h"
#include "platform/ProgramInfo.h"
#include "platform/TableRecordSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Record 1 of a work file is zero bytes, one record long (an events record
// is 32 bytes, a measures record 232): a file of either length, or shorter,
// that holds nothing else has no device record.
constexpr qint64 kLongestHeader = 232;

bool HoldsNoRecord(const QString& path) {
    QFile file(path);
    if (file.size() > kLongestHeader || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size != 0 && size != 32 && size != kLongestHeader)
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.count('\0') == bytes.size();
}
} // namespace

QString WorkFileFolder::Path() {
    return QDir(ProgramInfo::programFolder()).filePath(QStringLiteral("BinaryMeasureEvent"));
}

void WorkFileFolder::RemoveEmptyOrphans(DbConnection& resumeStore) {
    const QDir folder(Path());
    if (!folder.exists())
        return;
    QSet<QString> named;
    for (const QString& table : {CResumeDownload::MeasuresTable, CResumeDownload::EventsTable}) {
        TableRecordSet rows(resumeStore);
        rows.OpenQuery(QStringLiteral("SELECT m_DataFileName FROM %1").arg(DbConnection::QuoteName(table)));
        for (; !rows.Eof(); rows.MoveNext())
            named.insert(QFileInfo(rows.Field(0).toString()).absoluteFilePath());
    }
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.mem")}, QDir::Files)) {
        if (named.contains(file.absoluteFilePath()) || !HoldsNoRecord(file.absoluteFilePath()))
            continue;
        g_Trace->BugMessage(QStringLiteral("File di lavoro vuoto rimosso: ") + file.absoluteFilePath());
        QFile::remove(file.absoluteFilePath());
    }
}
