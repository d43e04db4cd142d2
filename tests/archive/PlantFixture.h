#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class CGestioneImpianti;
class CGruppoMaster;
class DbConnection;

// Plants of the test archive for the plant file and printout tests.
namespace PlantFixture {

// A group row of the plant carrying the record, with every parameter row of
// a set built for it; `fill` changes the set's values before it is saved.
qint32 AddSavedGroup(DbConnection& db, qint32 IDImpianto, CGruppoMaster& group,
                     const std::function<void(CGestioneImpianti&)>& fill = {});
// Rows of every table of the archive's plants and groups, added up.
int AllRows(DbConnection& db);
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
// A little-endian 16-bit number of a file's bytes.
qint16 WordAt(const QByteArray& bytes, int offset);
void SetWordAt(QByteArray& bytes, int offset, qint16 value);

} // namespace PlantFixture
