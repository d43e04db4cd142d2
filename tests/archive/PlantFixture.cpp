/*
 * Adds complete groups to the test archive, counts its rows and edits files at byte level for the
 * plant file tests. A group's own row comes first, because the parameter rows are then saved under
 * its id. The file helpers pass whole files as byte arrays, so a test can read one, change a word
 * and write it back.
 */
#include "tests/archive/PlantFixture.h"

#include "archive/CGestioneImpianti.h"
#include "model/CGruppoMaster.h"
#include "platform/DbConnection.h"
#include "platform/TableRecordSet.h"
#include "tests/archive/GroupFixture.h"

#include <QFile>
#include <QtEndian>

namespace PlantFixture {

qint32 AddSavedGroup(DbConnection& db, qint32 IDImpianto, CGruppoMaster& group,
                     const std::function<void(CGestioneImpianti&)>& fill) {
    const qint32 id = GroupFixture::AddGroupRow(db, IDImpianto, group);
    CGestioneImpianti set;
    set.Create(group);
    // Runs between Create and the save, so its changes replace the built values and reach the
    // archive.
    if (fill)
        fill(set);
    set.SaveDataInADORS(id);
    return id;
}

int AllRows(DbConnection& db) {
    int rows = 0;
    QStringList tables = GroupFixture::ParameterTables();
    tables << QStringLiteral("CListaImpianti") << QStringLiteral("CGruppoMaster");
    for (const QString& table : tables) {
        TableRecordSet rs(db);
        rs.OpenQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(DbConnection::QuoteName(table)));
        rows += rs.Field(0).toInt();
    }
    return rows;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

qint16 WordAt(const QByteArray& bytes, int offset) {
    // The offset is not checked: two bytes must exist there. Bytes 34 12 read as 0x1234.
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

void SetWordAt(QByteArray& bytes, int offset, qint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

} // namespace PlantFixture
