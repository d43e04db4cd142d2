#pragma once

#include "tests/wizard/ModuleImages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Test messages show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class CGestioneImpianti;
class CGruppoMaster;
class DbConnection;
class QWidget;

// Small helpers of the configuration set's tests: group layouts, the pages a
// wizard shows, and the rows a group holds in the archive.
namespace GroupFixture {

// Every position filled: QDX-OA, QDX-O, QDX-OB, QDX-PB, then eleven string
// modules, QDX-S and QDX-SC in turn.
void SetFifteenModules(CGruppoMaster& group);
// Settings away from the defaults in every object of a set built by Create
// on SetFifteenModules, with links to the I/O modules' alarm outputs, and
// the set's alarm-link table brought up to date.
void FillValues(CGestioneImpianti& set);
// The device images of every address group of an object.
inline std::vector<QByteArray> Images(IModuleProgramMemory& object) {
    return ModuleImages(object);
}

// Module codes of positions 1, 2, ... in order; the remaining positions empty.
void SetModules(CGruppoMaster& group, const std::vector<qint32>& codes);
// The 21 tables that hold one row per group besides the group row.
QStringList ParameterTables();
// Rows of a table that belong to the group.
int GroupRows(DbConnection& db, const QString& table, qint32 IDGruppo);
// Rows of the group in every parameter table, in the order of ParameterTables.
std::vector<int> RowsPerTable(DbConnection& db, qint32 IDGruppo);
// A new group row of the plant with the given addresses and communication type.
qint32 AddGroupRow(DbConnection& db, qint64 IDImpianto, CGruppoMaster& group);
// The key of the set's page whose window is w; empty when none is.
QString ShownKey(CGestioneImpianti& set, const QWidget& w);
// The 1-based index of a key in the set's page collection.
qint16 IndexOf(CGestioneImpianti& set, const QString& key);
// Saves the window's picture under screenshots/ beside the test executable.
bool SaveShot(QWidget& w, const QString& name);

} // namespace GroupFixture
