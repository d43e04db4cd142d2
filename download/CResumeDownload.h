#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <optional>

class DbConnection;

// One resume table of the resume store, for the one row that describes the
// download of a log of a group ("CResumeDownloadMisure" or
// "CResumeDownloadEventi"). The row is found by its key, always as a bound
// value; the found or added row is the current row.
//
// Another program instance may delete the row meanwhile: an update of a row
// that is gone is traced and reported as false, never asserted. Database
// failures raise ProgramError.
class CResumeDownload {
public:
    static const QString MeasuresTable;
    static const QString EventsTable;

    DbConnection* Cnn() const { return m_Cnn; }
    void setCnn(DbConnection* connection) { m_Cnn = connection; }

    // Only the two resume tables can be opened.
    void OpenTableResume(const QString& TableName);
    void CloseTableResume();

    void AddNewRecord(qint32 StartPosition, qint32 EndPosition, qint32 CurrentPosition,
                      const QString& SerialNumberInstr, const QString& DataFileName,
                      const QByteArray& BinaryData, qint32 ReservedLong1, qint32 ReservedLong2,
                      qint32 ReservedLong3, const QString& ReservedString1, const QString& ReservedString2,
                      const QString& ReservedString3);
    // Rewrites every column of the current row but its key. False, traced,
    // when the current row is not the row of SerialNumberInstr or is gone.
    bool EditRecord(qint32 StartPosition, qint32 EndPosition, qint32 CurrentPosition,
                    const QString& SerialNumberInstr, const QString& DataFileName,
                    const QByteArray& BinaryData, qint32 ReservedLong1, qint32 ReservedLong2,
                    qint32 ReservedLong3, const QString& ReservedString1, const QString& ReservedString2,
                    const QString& ReservedString3);
    // Stores the position of the record about to be read; false as EditRecord.
    bool UpdateRecordForResume(const QString& SerialNumberInstr, qint32 CurrentPosition,
                               const QByteArray& BinaryData);
    // False, traced, when the table holds no such row.
    bool DelRecord(const QString& SerialNumberInstr);
    // The row whose key equals the text exactly; it becomes the current row.
    bool FindRecordSerialNumber(const QString& SerialNumberInstr);
    // The first row that meets "<column> = <value>", the column one of the
    // table's own and the value bound (a text may stand in single quotes);
    // ProgramError 3001 for any other criterion.
    bool FindGenericRecord(const QString& criterion);

    // Columns of the current row; ProgramError 3021 when there is none.
    qint32 StartPosition() const;
    qint32 CurrentPosition() const;
    qint32 EndPosition() const;
    QString SerialNumberInstr() const;
    QString DataFileName() const;
    qint32 ReservedLong1() const;
    qint32 ReservedLong2() const;
    qint32 ReservedLong3() const;
    QString ReservedString1() const;
    QString ReservedString2() const;
    QString ReservedString3() const;
    QByteArray BinaryData() const;

    // Each writes its one column of the current row at once; ProgramError
    // 3021 when there is none, false (traced) when the row is gone.
    bool setStartPosition(qint32 value);
    bool setCurrentPosition(qint32 value);
    bool setEndPosition(qint32 value);
    bool setSerialNumberInstr(const QString& value);
    bool setDataFileName(const QString& value);
    bool setReservedLong1(qint32 value);
    bool setReservedLong2(qint32 value);
    bool setReservedLong3(qint32 value);
    bool setReservedString1(const QString& value);
    bool setReservedString2(const QString& value);
    bool setReservedString3(const QString& value);

    // Byte pairs as one character each, the first byte low; read back one
    // byte per character (its low byte).
    static QString LetByteArrayToMemoField(const QByteArray& bytes);
    static QByteArray GetByteArrayFromMemoField(const QString& field);

private:
    enum Column {
        cStart,
        cEnd,
        cCurrent,
        cKey,
        cFile,
        cLong1,
        cLong2,
        cLong3,
        cString1,
        cString2,
        cString3,
        cData,
        cCount
    };

    void CheckOpen() const;
    const QVariant& Value(Column column) const;
    bool SetColumn(Column column, const QVariant& value);
    // Makes the first row where `column` equals `value` the current row.
    bool FindWhere(const QString& column, const QVariant& value);
    // True when the current row is the row of the key; traced otherwise.
    bool IsCurrent(const QString& key, const char* operation) const;
    QString Table() const { return m_Table; }

    DbConnection* m_Cnn = nullptr;
    QString m_Table;
    // The current row's columns, as last written or read.
    std::optional<QVariantList> m_Current;
};
