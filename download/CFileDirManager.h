#pragma once

#include "common/CSettingsRecord.h"

#include <QDateTime>
#include <QString>

class CKeyTable;

// The options of a download: which logs, the folders and names of their
// workbooks, the naming modes, and whether all records or only a period are
// read. A settings record in section ClassName ("CFileDirManagerManual",
// "CFileDirManagerAutomatic"; the page's own copy "CFileDirManager"); the
// record checks nothing, its page does.
class CFileDirManager : public CSettingsRecord {
public:
    // Naming modes.
    static constexpr qint16 AutomaticName = 0;
    static constexpr qint16 ManualName = 1;
    // Download modes.
    static constexpr qint16 AllRecords = 0;
    static constexpr qint16 Period = 1;

    CFileDirManager() : CSettingsRecord(QStringLiteral("CFileDirManager"), Copies::BetweenRelatedNames) {}

    bool DataDownload() const { return m_Values.DataDownload; }
    QString FileNameData() const { return m_Values.FileNameData; }
    QString FileNameEvent() const { return m_Values.FileNameEvent; }
    bool EventDownload() const { return m_Values.EventDownload; }
    qint16 DataFileNameMode() const { return m_Values.DataFileNameMode; }
    qint16 EventFileNameMode() const { return m_Values.EventFileNameMode; }
    QString DirDataFilesXLS() const { return m_Values.DirDataFilesXLS; }
    QString DirEventFilesXLS() const { return m_Values.DirEventFilesXLS; }
    qint16 DownloadMode() const { return m_Values.DownloadMode; }
    QDateTime StartDate() const { return m_Values.StartDate; }
    QDateTime EndDate() const { return m_Values.EndDate; }
    void setDataDownload(bool value) { m_Values.DataDownload = value; }
    void setFileNameData(const QString& value) { m_Values.FileNameData = value; }
    void setFileNameEvent(const QString& value) { m_Values.FileNameEvent = value; }
    void setDataFileNameMode(qint16 value) { m_Values.DataFileNameMode = value; }
    void setEventFileNameMode(qint16 value) { m_Values.EventFileNameMode = value; }
    void setEventDownload(bool value) { m_Values.EventDownload = value; }
    void setDirDataFilesXLS(const QString& value) { m_Values.DirDataFilesXLS = value; }
    void setDirEventFilesXLS(const QString& value) { m_Values.DirEventFilesXLS = value; }
    void setDownloadMode(qint16 value) { m_Values.DownloadMode = value; }
    void setStartDate(const QDateTime& value) { m_Values.StartDate = value; }
    void setEndDate(const QDateTime& value) { m_Values.EndDate = value; }

    // Copy the eleven members when VerifySameClass holds; otherwise nothing.
    void GetData(CFileDirManager& target) const;
    void SetData(const CFileDirManager& source);

    using CSettingsRecord::setClassName;

    // Eleven keys of section ClassName, the Booleans under "m_bDataDownload"
    // and "m_bEventDownload", dates in the stores' invariant form. A missing
    // key keeps its member; a key that does not convert keeps its member,
    // the others are read, then ProgramError 13.
    void LoadData(const QString& NomeFile) override;
    void SaveData(const QString& NomeFile) override;

private:
    // Every key bound to its member, in the order of the store.
    CKeyTable Keys();

    struct Values {
        bool DataDownload = false;
        QString FileNameData;
        QString FileNameEvent;
        bool EventDownload = false;
        qint16 DataFileNameMode = AutomaticName;
        qint16 EventFileNameMode = AutomaticName;
        QString DirDataFilesXLS;
        QString DirEventFilesXLS;
        qint16 DownloadMode = AllRecords;
        // Day zero of the date scale.
        QDateTime StartDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QDateTime EndDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    };

    Values m_Values;
};
