/*
 * Keeps the resume records of downloads in two database tables, one for measures and one for
 * events, with one table open at a time. OpenTableResume chooses the table; a find or AddNewRecord
 * then makes a row current by copying it into m_Current. The getters read that copy, while the
 * setters, EditRecord and UpdateRecordForResume write to the database first and change the copy
 * only after a row was really updated. If the row has gone, the copy is dropped, so that later
 * calls do not work on a record that no longer exists.
 */
#include "download/CResumeDownload.h"

#include "common/CTraceCode.h"
#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"

#include <QRegularExpression>
#include <QStringList>

const QString CResumeDownload::MeasuresTable = QStringLiteral("CResumeDownloadMisure");
const QString CResumeDownload::EventsTable = QStringLiteral("CResumeDownloadEventi");

namespace {

const QString kSource = QStringLiteral("CResumeDownload");

// The order is a contract: the Column constants index this list, and the SELECT, the INSERT and
// the values kept in m_Current all follow it. A new column must be added at the same place in each
// of them, along with one more placeholder in the INSERT.
const QStringList kColumns = {QStringLiteral("m_StartPosition"),   QStringLiteral("m_EndPosition"),
                              QStringLiteral("m_CurrentPosition"), QStringLiteral("m_SerialNumberInstr"),
                              QStringLiteral("m_DataFileName"),    QStringLiteral("m_ReservedLong1"),
                              QStringLiteral("m_ReservedLong2"),   QStringLiteral("m_ReservedLong3"),
                              QStringLiteral("m_ReservedString1"), QStringLiteral("m_ReservedString2"),
                              QStringLiteral("m_ReservedString3"), QStringLiteral("m_BinaryData")};

// Texts are never stored as Null.
QString Text(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// Both a connection and a chosen table are needed. Methods that build a statement call this first,
// because an empty m_Table would otherwise end up as the table name in the SQL.
void CResumeDownload::CheckOpen() const {
    if (!m_Cnn || m_Table.isEmpty())
        throw ProgramError(ErrorNumber::ObjectClosed, kSource,
                           QStringLiteral("The resume table is not open."));
}

// Accepts just the two known names, as the name becomes part of the SQL text. Both checks come
// before any member changes, so a failed call leaves the previous table and its current record in
// place. A successful one clears the current record, which belonged to the table open before.
void CResumeDownload::OpenTableResume(const QString& TableName) {
    g_Trace->BugMessage(QStringLiteral("Apertura tabella:") + TableName);
    if (TableName != MeasuresTable && TableName != EventsTable)
        throw ProgramError(ErrorNumber::InvalidName, kSource,
                           QStringLiteral("No resume table %1.").arg(TableName));
    if (!m_Cnn)
        throw ProgramError(ErrorNumber::ObjectNotSet, kSource, QStringLiteral("No resume store connection."));
    m_Table = TableName;
    m_Current.reset();
}

// The connection is kept, so OpenTableResume can be called again; until then CheckOpen throws.
void CResumeDownload::CloseTableResume() {
    m_Table.clear();
    m_Current.reset();
}

// A true result makes the row current, which EditRecord, UpdateRecordForResume and the setters
// require.
bool CResumeDownload::FindRecordSerialNumber(const QString& SerialNumberInstr) {
    return FindWhere(kColumns.at(cKey), SerialNumberInstr);
}

bool CResumeDownload::FindGenericRecord(const QString& criterion) {
    // Only "<column> = <value>": the column is checked against our own list and
    // the value is bound, so no text of the caller reaches the statement.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\w+)\s*=\s*(.*?)\s*$)"));
    // The value group is lazy and followed by optional blanks, so trailing spaces are not part of
    // the value.
    const QRegularExpressionMatch match = form.match(criterion);
    const qsizetype column = match.hasMatch() ? kColumns.indexOf(match.captured(1)) : -1;
    // The binary column cannot be searched. An unknown column and a text of the wrong form end in
    // the same error.
    if (column < 0 || column == cData)
        throw ProgramError(ErrorNumber::DbInvalidArgument, kSource,
                           QStringLiteral("Criterion not supported: %1").arg(criterion));
    // Strips one pair of SQL quotes and undoes doubled ones: 'AB''12' becomes AB'12. A value
    // without quotes, such as 100, is passed on as it is.
    QString value = match.captured(2);
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return FindWhere(kColumns.at(column), value);
}

// The column goes into the statement as plain text, so callers must take it from kColumns. With
// several matches the row with the lowest rowid wins.
bool CResumeDownload::FindWhere(const QString& column, const QVariant& value) {
    CheckOpen();
    // Cleared before the query, so a search that finds nothing or throws leaves no current record
    // instead of the previous one.
    m_Current.reset();
    TableRecordSet rows(*m_Cnn);
    rows.OpenQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                       .arg(kColumns.join(QStringLiteral(", ")), DbConnection::QuoteName(m_Table), column),
                   {value});
    if (rows.Eof())
        return false;
    // The row is copied out because the record set ends with this function, while the getters need
    // the values later.
    QVariantList values;
    for (int i = 0; i < cCount; ++i)
        values.append(rows.Field(i));
    m_Current = values;
    return true;
}

// Adds the row and makes it current without a second query. It does not look for an existing row
// with the same serial number; callers that want one row for each instrument search first.
void CResumeDownload::AddNewRecord(qint32 StartPosition, qint32 EndPosition, qint32 CurrentPosition,
                                   const QString& SerialNumberInstr, const QString& DataFileName,
                                   const QByteArray& BinaryData, qint32 ReservedLong1, qint32 ReservedLong2,
                                   qint32 ReservedLong3, const QString& ReservedString1,
                                   const QString& ReservedString2, const QString& ReservedString3) {
    CheckOpen();
    // Column order, not parameter order: BinaryData comes before the reserved values in the call
    // but last in the table.
    const QVariantList values = {
        StartPosition,           EndPosition,           CurrentPosition,
        Text(SerialNumberInstr), Text(DataFileName),    ReservedLong1,
        ReservedLong2,           ReservedLong3,         Text(ReservedString1),
        Text(ReservedString2),   Text(ReservedString3), Text(LetByteArrayToMemoField(BinaryData))};
    m_Cnn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(DbConnection::QuoteName(m_Table), kColumns.join(QStringLiteral(", "))),
                   values);
    // Set after the INSERT, so an exception there leaves the former current record untouched.
    m_Current = values;
}

// Guards an update against hitting a record other than the one last found. The comparison uses the
// copy in memory, and having no current record counts as a mismatch; both cases are traced under
// the name in operation.
bool CResumeDownload::IsCurrent(const QString& key, const char* operation) const {
    if (m_Current && m_Current->at(cKey).toString() == key)
        return true;
    g_Trace->BugMessage(QStringLiteral("%1: il record corrente non corrisponde allo strumento %2")
                            .arg(QLatin1String(operation), key));
    return false;
}

// Overwrites the columns of the current record except its key. False means either that another
// record, or none, is current or that the row is no longer in the table; in the second case the
// current record is dropped as well.
bool CResumeDownload::EditRecord(qint32 StartPosition, qint32 EndPosition, qint32 CurrentPosition,
                                 const QString& SerialNumberInstr, const QString& DataFileName,
                                 const QByteArray& BinaryData, qint32 ReservedLong1, qint32 ReservedLong2,
                                 qint32 ReservedLong3, const QString& ReservedString1,
                                 const QString& ReservedString2, const QString& ReservedString3) {
    CheckOpen();
    if (!IsCurrent(SerialNumberInstr, "EditRecord"))
        return false;
    const QVariantList values = {
        StartPosition,           EndPosition,           CurrentPosition,
        Text(SerialNumberInstr), Text(DataFileName),    ReservedLong1,
        ReservedLong2,           ReservedLong3,         Text(ReservedString1),
        Text(ReservedString2),   Text(ReservedString3), Text(LetByteArrayToMemoField(BinaryData))};
    QStringList sets;
    QVariantList params;
    // Builds names and parameters side by side so that they stay paired: eleven "column = ?"
    // parts, then the serial number as the twelfth parameter for the WHERE clause.
    for (int i = 0; i < cCount; ++i) {
        if (i == cKey)
            continue; // the key is written only when the row is added
        sets.append(kColumns.at(i) + QStringLiteral(" = ?"));
        params.append(values.at(i));
    }
    params.append(SerialNumberInstr);
    const int changed =
        m_Cnn->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE m_SerialNumberInstr = ?")
                           .arg(DbConnection::QuoteName(m_Table), sets.join(QStringLiteral(", "))),
                       params);
    if (changed == 0) {
        g_Trace->BugMessage(QStringLiteral("EditRecord: non trovato il record con nr. di serie ") +
                            SerialNumberInstr);
        m_Current.reset();
        return false;
    }
    m_Current = values;
    return true;
}

// Writes just the position and the binary data, so the other columns keep their values both in the
// table and in m_Current. The same rule as in EditRecord applies: the serial number must be that
// of the current record.
bool CResumeDownload::UpdateRecordForResume(const QString& SerialNumberInstr, qint32 CurrentPosition,
                                            const QByteArray& BinaryData) {
    CheckOpen();
    if (!IsCurrent(SerialNumberInstr, "UpdateRecordForResume"))
        return false;
    const QString memo = LetByteArrayToMemoField(BinaryData);
    const int changed = m_Cnn->Execute(
        QStringLiteral("UPDATE %1 SET m_CurrentPosition = ?, m_BinaryData = ? WHERE m_SerialNumberInstr = ?")
            .arg(DbConnection::QuoteName(m_Table)),
        {CurrentPosition, memo, SerialNumberInstr});
    if (changed == 0) {
        g_Trace->BugMessage(QStringLiteral("UpdateRecordForResume: non trovato il record con nr. di serie ") +
                            SerialNumberInstr);
        m_Current.reset();
        return false;
    }
    (*m_Current)[cCurrent] = CurrentPosition;
    (*m_Current)[cData] = memo;
    return true;
}

// Works by serial number alone and needs no current record.
bool CResumeDownload::DelRecord(const QString& SerialNumberInstr) {
    CheckOpen();
    const int deleted = m_Cnn->Execute(
        QStringLiteral("DELETE FROM %1 WHERE m_SerialNumberInstr = ?").arg(DbConnection::QuoteName(m_Table)),
        {SerialNumberInstr});
    // Done before the result is checked, so a copy of this record is dropped even when the table
    // held no such row.
    if (m_Current && m_Current->at(cKey).toString() == SerialNumberInstr)
        m_Current.reset();
    if (deleted == 0) {
        g_Trace->BugMessage(QStringLiteral("Non trovato il record con nr. di serie ") + SerialNumberInstr);
        return false;
    }
    return true;
}

// The reference points into m_Current and is valid only until the current record is replaced or
// cleared.
const QVariant& CResumeDownload::Value(Column column) const {
    if (!m_Current)
        throw ProgramError(ErrorNumber::NoCurrentRecord, kSource,
                           QStringLiteral("Non c'è un record corrente"));
    return m_Current->at(column);
}

// Like the other getters, this reads the copy made by the last find or write, so a change made to
// the table elsewhere shows only after a new search.
qint32 CResumeDownload::StartPosition() const {
    return Value(cStart).toInt();
}
qint32 CResumeDownload::CurrentPosition() const {
    return Value(cCurrent).toInt();
}
qint32 CResumeDownload::EndPosition() const {
    return Value(cEnd).toInt();
}
QString CResumeDownload::SerialNumberInstr() const {
    return Value(cKey).toString();
}
QString CResumeDownload::DataFileName() const {
    return Value(cFile).toString();
}
qint32 CResumeDownload::ReservedLong1() const {
    return Value(cLong1).toInt();
}
qint32 CResumeDownload::ReservedLong2() const {
    return Value(cLong2).toInt();
}
qint32 CResumeDownload::ReservedLong3() const {
    return Value(cLong3).toInt();
}
QString CResumeDownload::ReservedString1() const {
    return Value(cString1).toString();
}
QString CResumeDownload::ReservedString2() const {
    return Value(cString2).toString();
}
QString CResumeDownload::ReservedString3() const {
    return Value(cString3).toString();
}
QByteArray CResumeDownload::BinaryData() const {
    return GetByteArrayFromMemoField(Value(cData).toString());
}

// Writes one column straight to the table. Unlike EditRecord, it throws when no record is current,
// because Value is asked for the key.
bool CResumeDownload::SetColumn(Column column, const QVariant& value) {
    CheckOpen();
    // The key is taken before the update, so the serial number itself can be changed: with "A1"
    // current, setting "B2" updates the row WHERE the key is "A1", and the copy then holds "B2"
    // for the calls that follow.
    const QString key = Value(cKey).toString();
    const int changed = m_Cnn->Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE m_SerialNumberInstr = ?")
                                           .arg(DbConnection::QuoteName(m_Table), kColumns.at(column)),
                                       {value, key});
    if (changed == 0) {
        g_Trace->BugMessage(QStringLiteral("%1: non trovato il record con nr. di serie %2")
                                .arg(kColumns.at(column), key));
        m_Current.reset();
        return false;
    }
    (*m_Current)[column] = value;
    return true;
}

// Each setter runs its own UPDATE at once; to change several columns in a single statement, use
// EditRecord.
bool CResumeDownload::setStartPosition(qint32 value) {
    return SetColumn(cStart, value);
}
bool CResumeDownload::setCurrentPosition(qint32 value) {
    return SetColumn(cCurrent, value);
}
bool CResumeDownload::setEndPosition(qint32 value) {
    return SetColumn(cEnd, value);
}
bool CResumeDownload::setSerialNumberInstr(const QString& value) {
    return SetColumn(cKey, Text(value));
}
bool CResumeDownload::setDataFileName(const QString& value) {
    return SetColumn(cFile, Text(value));
}
bool CResumeDownload::setReservedLong1(qint32 value) {
    return SetColumn(cLong1, value);
}
bool CResumeDownload::setReservedLong2(qint32 value) {
    return SetColumn(cLong2, value);
}
bool CResumeDownload::setReservedLong3(qint32 value) {
    return SetColumn(cLong3, value);
}
bool CResumeDownload::setReservedString1(const QString& value) {
    return SetColumn(cString1, Text(value));
}
bool CResumeDownload::setReservedString2(const QString& value) {
    return SetColumn(cString2, Text(value));
}
bool CResumeDownload::setReservedString3(const QString& value) {
    return SetColumn(cString3, Text(value));
}

QString CResumeDownload::LetByteArrayToMemoField(const QByteArray& bytes) {
    QString field;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<quint8>(bytes.at(i));
        // An odd length leaves the last high byte zero: the bytes 01 02 03 give the characters
        // 0x0201 and 0x0003.
        const auto high = i + 1 < bytes.size() ? static_cast<quint8>(bytes.at(i + 1)) : 0;
        field += QChar(char16_t(low | (high << 8)));
    }
    return field;
}

QByteArray CResumeDownload::GetByteArrayFromMemoField(const QString& field) {
    QByteArray bytes;
    for (const QChar c : field)
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}
