/*
 * Builds the surroundings of a download test: a program folder with its output folder, an opened
 * resume store, a one-group selection and export options. The constructor leaves the templates to
 * CopyTemplates, which a test needing them calls itself. Records makes zero-filled log records
 * with one fixed timestamp, so that their marker, type and words tell them apart.
 */
#include "tests/download/DownloadFixture.h"

#include "download/ResumeStoreFile.h"
#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFile>

// The program folder is set before the resume store is opened, because the store is made there.
DownloadFixture::DownloadFixture(const QString& folder) : programFolder(folder) {
    ProgramInfo::setProgramFolder(programFolder);
    outFolder = QDir(programFolder).filePath(QStringLiteral("out"));
    QDir().mkpath(outFolder);
    ResumeStoreFile::Open(resume);
    group.setNomeGruppo(QStringLiteral("Inverter room"));
    group.setNetworkAdd(7);
    selection.setSelectGruppo(CDownloadImpianto::OneGroup);
    options.setDataDownload(true);
    options.setEventDownload(true);
    options.setDataFileNameMode(CFileDirManager::ManualName);
    options.setEventFileNameMode(CFileDirManager::ManualName);
    options.setFileNameData(QStringLiteral("Measures.xls"));
    options.setFileNameEvent(QStringLiteral("Events"));
    options.setDirDataFilesXLS(outFolder + u'/');
    options.setDirEventFilesXLS(outFolder + u'/');
}

// Download mode and period dates are not touched here and keep what the caller set.
void SetRunOptions(CFileDirManager& options, const QString& out) {
    options.setDataDownload(true);
    options.setEventDownload(true);
    options.setDataFileNameMode(CFileDirManager::ManualName);
    options.setEventFileNameMode(CFileDirManager::ManualName);
    options.setFileNameData(QStringLiteral("Measures.xls"));
    options.setFileNameEvent(QStringLiteral("Events.xls"));
    options.setDirDataFilesXLS(out + u'/');
    options.setDirEventFilesXLS(out + u'/');
}

void DownloadFixture::CopyTemplates(const QString& folder) {
    for (const char* name : {"ModDat.dll", "ModDatFF.dll", "ModEven.dll"}) {
        const QString target = QDir(folder).filePath(QLatin1String(name));
        // A template already in the folder is kept.
        if (!QFile::exists(target))
            QFile::copy(QDir(QStringLiteral(IXA_PROGRAM_DIR)).filePath(QLatin1String(name)), target);
    }
}

QString DownloadFixture::workFolder() const {
    return QDir(programFolder).filePath(QStringLiteral("BinaryMeasureEvent"));
}

// Empty while the work folder does not exist.
QStringList DownloadFixture::workFiles() const {
    return QDir(workFolder()).entryList(QDir::Files, QDir::Name);
}

void Records::SetWord(QByteArray& record, int at, qint16 value) {
    // The unsigned cast keeps the shift free of sign bits: -2 is 0xFFFE, stored as FE FF.
    record[at] = char(quint16(value) & 0xFF);
    record[at + 1] = char(quint16(value) >> 8);
}

namespace {
void SetDateTime(QByteArray& record) {
    // As low-byte-first words the pairs are year/month, day/hour and minute/second, the larger
    // unit in the high byte: 11 and 8 give 0x0B08.
    record[2] = 8;  // month
    record[3] = 11; // year - 2000
    record[4] = 14; // hour
    record[5] = 5;  // day
    record[6] = 12; // second
    record[7] = 30; // minute
}
} // namespace

QByteArray Records::Measure(qint16 marker) {
    QByteArray record(232, '\0');
    SetDateTime(record);
    // Word 5 starts at byte 2 * 5 = 10.
    SetWord(record, 10, marker);
    return record;
}

QByteArray Records::Event(qint16 type, const QList<qint16>& words) {
    QByteArray record(32, '\0');
    SetDateTime(record);
    SetWord(record, 8, type);
    // At most 11 words fit: the last one, i = 10, takes bytes 30 and 31 of the 32.
    for (int i = 0; i < words.size(); ++i)
        SetWord(record, 10 + 2 * i, words.at(i));
    return record;
}
