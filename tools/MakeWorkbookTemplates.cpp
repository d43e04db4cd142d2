// Build tool: makes the three workbook templates of the download.
//
//     MakeWorkbookTemplates <string table> <program folder>
//
// ModDat.dll (measures, metric units), ModDatFF.dll (measures, imperial
// units) and ModEven.dll (events). The sheet names come from the sheet
// queries of the string table; each sheet has a heading row and ends with
// the "#####" row that the first record fills in place.
#include "platform/ProgramError.h"
#include "platform/StringTable.h"
#include "platform/WorkbookFile.h"
#include "platform/WorkbookTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <stdexcept>

namespace {

const QString kEndMark = QStringLiteral("#####");

// A missing string throws instead of reading as empty, so a gap in the string table stops the
// build and cannot end up as a blank heading.
QString Text(int id) {
    const auto text = StringTable::text(id);
    if (!text)
        throw std::runtime_error("the string table has no string " + std::to_string(id));
    return *text;
}

// The argument takes the place of "|1" in the query before the sheet name is read from it: with
// "3", string 652 gives the sheet of number 3. The default is a null string, which leaves the
// query as it stands; an empty but non-null argument would remove the placeholder.
QString SheetName(int id, const QString& argument = QString()) {
    QString query = Text(id);
    if (!argument.isNull())
        query.replace(QStringLiteral("|1"), argument);
    const QString name = WorkbookFile::SheetOfQuery(query);
    if (name.isEmpty())
        throw std::runtime_error("string " + std::to_string(id) + " is not a sheet query");
    return name;
}

// A heading from a name string whose placeholder takes the unit.
QString Named(int id, const QString& unit) {
    // A string without the placeholder comes back unchanged, so a unit missing from a heading is
    // not reported.
    return Text(id).replace(QStringLiteral("|1"), unit);
}

// With `endMark` false the sheet has its headings and no rows; the event sheets are made that way.
WorkbookTemplate::Sheet MakeSheet(const QString& name, const QStringList& headings, bool endMark = true) {
    WorkbookTemplate::Sheet sheet;
    sheet.name = name;
    sheet.headings = headings;
    // The first two columns, date and time in these books, have the fixed width 12. The others
    // take the heading's length plus 2, but at least 12: "AC energy (kWh)" has 15 characters and
    // gets 17, while "Module" would need 8 and gets 12.
    for (qsizetype i = 0; i < headings.size(); ++i)
        sheet.widths.append(i < 2 ? 12.0 : qMax(12.0, headings.at(i).size() + 2.0));
    if (endMark)
        sheet.rows.append(QStringList{kEndMark});
    return sheet;
}

// The unit system changes three unit strings, and these appear on the first sheet alone. The
// fifteen numbered sheets use the same strings in both books.
void WriteMeasures(const QString& path, bool imperial) {
    const QString degrees = Text(imperial ? 2601 : 2600);
    const QString irradiance = QStringLiteral("k") + Text(imperial ? 2628 : 2627);
    const QString speed = Text(imperial ? 2625 : 2624);
    const QString percent = Text(2607);
    WorkbookTemplate book;
    book.AddSheet(
        MakeSheet(SheetName(651),
                  {QStringLiteral("Date"), QStringLiteral("Time"), Named(570, degrees), Named(571, degrees),
                   Named(572, percent), QStringLiteral("AC energy (kWh)"), Named(577, degrees),
                   Named(578, degrees), Named(579, irradiance), Named(580, speed)}));
    // The number is what tells these sheet names apart, so string 652 must contain the
    // placeholder.
    for (int p = 1; p <= 15; ++p)
        book.AddSheet(MakeSheet(SheetName(652, QString::number(p)),
                                {QStringLiteral("Date"), QStringLiteral("Time"),
                                 QStringLiteral("String module"), QStringLiteral("DC energy (kWh)"),
                                 Named(576, percent), Named(575, QStringLiteral("k") + Text(2608)),
                                 Named(574, Text(2609)), Named(573, Text(2610))}));
    // Writing comes last: a missing string has thrown by now, before anything is written at
    // `path`.
    book.Write(path);
}

// Here the string table supplies the sheet names only; the headings are fixed texts. The sheets
// share their first three columns.
void WriteEvents(const QString& path) {
    const QString date = QStringLiteral("Date");
    const QString time = QStringLiteral("Time");
    const QString code = QStringLiteral("Event code");
    WorkbookTemplate book;
    book.AddSheet(
        MakeSheet(SheetName(560),
                  {date, time, code, QStringLiteral("Module"), QStringLiteral("Variable"),
                   QStringLiteral("Description"), QStringLiteral("Value 1"), QStringLiteral("Value 2"),
                   QStringLiteral("Value 3"), QStringLiteral("Alarm source")},
                  false));
    book.AddSheet(MakeSheet(
        SheetName(561),
        {date, time, code, QStringLiteral("Module"), QStringLiteral("Input"), QStringLiteral("State")},
        false));
    book.AddSheet(MakeSheet(SheetName(562),
                            {date, time, code, QStringLiteral("Module"), QStringLiteral("Output"),
                             QStringLiteral("Output type code"), QStringLiteral("Output type"),
                             QStringLiteral("State")},
                            false));
    book.AddSheet(MakeSheet(SheetName(563),
                            {date, time, code, QStringLiteral("Command code"), QStringLiteral("Command")},
                            false));
    book.AddSheet(MakeSheet(
        SheetName(564),
        {date, time, code, QStringLiteral("Error code"), QStringLiteral("Error"), QStringLiteral("State")},
        false));
    book.Write(path);
}

// Each file is written beside its final name and renamed at the end, so a
// failed build leaves no half-made template.
template <typename Make> void Produce(const QString& path, Make make) {
    const QString building = path + QStringLiteral(".building");
    // A broken run may have left its working file behind.
    QFile::remove(building);
    // If this throws, the template of an earlier run is still in place, because it is deleted only
    // after the new one is complete.
    make(building);
    // QFile::rename does not overwrite an existing file, so the old template has to go first.
    QFile::remove(path);
    if (!QFile::rename(building, path))
        throw std::runtime_error("cannot rename " + building.toStdString());
}

} // namespace

// Returns 2 for a wrong call, 1 when a step fails and 0 when the three templates are made. A
// failure at the second template leaves the first one already replaced.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: MakeWorkbookTemplates <string table> <program folder>\n");
        return 2;
    }
    try {
        // The table must be loaded before the first Produce, since the sheet names are looked up
        // through Text.
        if (!StringTable::loadFile(args.at(1)))
            throw std::runtime_error("cannot read the string table " + args.at(1).toStdString());
        const QDir folder(args.at(2));
        // Making "." creates the folder itself with its missing parents, and succeeds when it
        // already exists.
        if (!folder.mkpath(QStringLiteral(".")))
            throw std::runtime_error("cannot create " + args.at(2).toStdString());
        Produce(folder.filePath(QStringLiteral("ModDat.dll")),
                [](const QString& p) { WriteMeasures(p, false); });
        Produce(folder.filePath(QStringLiteral("ModDatFF.dll")),
                [](const QString& p) { WriteMeasures(p, true); });
        Produce(folder.filePath(QStringLiteral("ModEven.dll")), [](const QString& p) { WriteEvents(p); });
    } catch (const ProgramError& error) {
        std::fprintf(stderr, "MakeWorkbookTemplates: %s\n", qPrintable(error.description()));
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "MakeWorkbookTemplates: %s\n", error.what());
        return 1;
    }
    return 0;
}
