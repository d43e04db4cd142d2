// Workbook export of the download, side by side with libxlsxwriter in
// constant-memory mode writing the same cells. Each side runs in a child
// process of its own, so its peak memory (VmHWM) is its own. Once its timer
// has stopped, our child lists the cells of its workbook in cells.dat, which
// the reference writes (see XlsxwriterReference.cpp); the list of the first
// run serves every pair of the size.
//
//     bench_download                 the benchmarks
//     bench_download --child ours <measures|events> <records> <folder> [--unlisted]
//                                    one export; prints "seconds cells peak-kB bytes";
//                                    --unlisted leaves the cells unlisted
#include "common/CDateTimeManager.h"
#include "common/Global.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/CProcessEvents.h"
#include "download/CProcessMisure.h"
#include "download/ResumeStoreFile.h"
#include "model/CGruppoMaster.h"
#include "platform/DbConnection.h"
#include "platform/ProgramInfo.h"
#include "platform/StringTable.h"

#include "bench/DefaultTrace.h"
#include "bench/download/BenchRecords.h"
#include "bench/download/SilentPrompt.h"
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <quazip.h>
#include <quazipfile.h>

namespace {

using namespace bench;

double RunOurs(bool measures, qint64 records, const QString& folder, qint64& cells) {
    ProgramInfo::setProgramFolder(folder);
    for (const char* name : {"ModDat.dll", "ModEven.dll"})
        QFile::copy(QDir(QStringLiteral(IXA_PROGRAM_DIR)).filePath(QLatin1String(name)),
                    QDir(folder).filePath(QLatin1String(name)));
    DbConnection resume;
    ResumeStoreFile::Open(resume);
    CGruppoMaster group;
    CDownloadImpianto selection;
    CFileDirManager options;
    options.setDirDataFilesXLS(folder + u'/');
    options.setDirEventFilesXLS(folder + u'/');
    SilentPrompt prompt;
    std::unique_ptr<RecordProcessor> processor;
    if (measures)
        processor = std::make_unique<CProcessMisure>();
    else
        processor = std::make_unique<CProcessEvents>();
    processor->Create(selection, options, group, &resume, prompt);
    // The work file, written as the device reading would write it.
    const QString work = QDir(folder).filePath(QStringLiteral("work.mem"));
    QFile file(work);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(processor->RecordLength(), '\0'));
    cells = 0;
    for (qint64 i = 0; i < records; ++i) {
        file.write(measures ? MeasureRecord(i) : EventRecord(i));
        cells += measures ? 130 : kEventCells[i % 5];
    }
    file.close();
    QElapsedTimer timer;
    timer.start();
    if (!processor->ExportToXLS(work, QDir(folder).filePath(QStringLiteral("out.xlsx"))))
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

QByteArray ReadPart(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Column of a cell reference such as "AB12", from 0.
int ColumnOf(QStringView ref) {
    int column = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

// Lists every cell of the workbook for the reference: per sheet in the
// workbook's order its name, then (row, column, text or number) from 0, ended
// by row -1. Returns the number of cells; -1 when the workbook cannot be read.
qint64 ListCells(const QString& workbook, const QString& listPath) {
    QuaZip zip(workbook);
    if (!zip.open(QuaZip::mdUnzip))
        return -1;
    QHash<QString, QString> targets;
    QXmlStreamReader rels(ReadPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (rels.readNext() != QXmlStreamReader::Invalid && !rels.atEnd())
        if (rels.isStartElement() && rels.name() == u"Relationship")
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           QStringLiteral("xl/") +
                               rels.attributes().value(QLatin1String("Target")).toString());
    QList<QPair<QString, QString>> sheets;
    QXmlStreamReader book(ReadPart(zip, QStringLiteral("xl/workbook.xml")));
    while (book.readNext() != QXmlStreamReader::Invalid && !book.atEnd())
        if (book.isStartElement() && book.name() == u"sheet")
            for (const QXmlStreamAttribute& attribute : book.attributes())
                if (attribute.name() == u"id")
                    sheets.append({book.attributes().value(QLatin1String("name")).toString(),
                                   targets.value(attribute.value().toString())});
    QStringList shared;
    QXmlStreamReader strings(ReadPart(zip, QStringLiteral("xl/sharedStrings.xml")));
    while (strings.readNext() != QXmlStreamReader::Invalid && !strings.atEnd()) {
        if (strings.isStartElement() && strings.name() == u"si")
            shared.append(QString());
        else if (strings.isStartElement() && strings.name() == u"t" && !shared.isEmpty())
            shared.last() += strings.readElementText();
    }
    QFile list(listPath);
    if (sheets.isEmpty() || !list.open(QIODevice::WriteOnly))
        return -1;
    QDataStream out(&list);
    qint64 count = 0;
    for (const auto& [name, part] : sheets) {
        out << name;
        QXmlStreamReader sheet(ReadPart(zip, part));
        sheet.setNamespaceProcessing(false);
        qint32 row = -1;
        qint32 column = -1;
        QString type;
        QString value;
        while (sheet.readNext() != QXmlStreamReader::Invalid && !sheet.atEnd()) {
            if (sheet.isStartElement()) {
                if (sheet.name() == u"row") {
                    row = sheet.attributes().value(QLatin1String("r")).toInt() - 1;
                    column = -1;
                } else if (sheet.name() == u"c") {
                    const QStringView ref = sheet.attributes().value(QLatin1String("r"));
                    column = ref.isEmpty() ? column + 1 : ColumnOf(ref);
                    type = sheet.attributes().value(QLatin1String("t")).toString();
                    value.clear();
                } else if (sheet.name() == u"v" || sheet.name() == u"t") {
                    value += sheet.readElementText();
                }
            } else if (sheet.isEndElement() && sheet.name() == u"c" && !value.isEmpty()) {
                const bool text = type == u"s" || type == u"str" || type == u"inlineStr";
                out << row << column << text;
                if (text)
                    out << (type == u"s" ? shared.value(value.toInt()) : value);
                else
                    out << value.toDouble();
                ++count;
            }
        }
        if (sheet.hasError())
            return -1;
        out << qint32(-1);
    }
    return count;
}

int Child(const QStringList& args) {
    const bool measures = args.at(3) == QStringLiteral("measures");
    const DefaultTrace trace;
    qint64 cells = 0;
    double seconds = RunOurs(measures, args.at(4).toLongLong(), args.at(5), cells);
    // The export's own peak, before the listing reads the workbook back.
    const qint64 peakKb = bench::PeakKb();
    const QString workbook = QDir(args.at(5)).filePath(QStringLiteral("out.xlsx"));
    const bool list = args.size() < 7;
    if (list && seconds >= 0 &&
        ListCells(workbook, QDir(args.at(5)).filePath(QStringLiteral("cells.dat"))) < 0)
        seconds = -1;
    const qint64 bytes = QFileInfo(QDir(args.at(5)).filePath(QStringLiteral("out.xlsx"))).size();
    std::printf("%.6f %lld %lld %lld\n", seconds, static_cast<long long>(cells),
                static_cast<long long>(peakKb), static_cast<long long>(bytes));
    return seconds < 0 ? 1 : 0;
}

struct Result {
    double seconds = 0;
    double cells = 0;
    double peakMb = 0;
    double fileMb = 0;
};

Result RunChild(const char* side, bool measures, qint64 records, const QString& folder, bool list = false) {
    QProcess child;
    // The reference is a program of its own: libxlsxwriter and QuaZip both
    // carry minizip, whose symbols must not meet in one process.
    const bool ours = QLatin1String(side) == QLatin1String("ours");
    QStringList args{QStringLiteral("--child"), QString::fromLatin1(side),
                     measures ? QStringLiteral("measures") : QStringLiteral("events"),
                     QString::number(records), folder};
    if (ours && !list)
        args.append(QStringLiteral("--unlisted"));
    child.start(
        ours ? QCoreApplication::applicationFilePath()
             : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("xlsxwriter_reference")),
        args);
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || fields.size() != 4)
        return {};
    return {fields.at(0).toDouble(), fields.at(1).toDouble(), fields.at(2).toDouble() / 1024.0,
            fields.at(3).toDouble() / 1e6};
}

// The value below which the fraction `q` of `values` lies, between
// neighbours where it falls between two.
double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t below = size_t(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - double(below)) * (values[above] - values[below]);
}

double Median(const std::vector<double>& values) {
    return Quantile(values, 0.5);
}

// Every iteration is one pair: the program's export and the reference's, one
// after the other, the program first in even iterations and second in odd
// ones, so that neither side always meets the caches the other left. The
// figures are medians over the pairs; "ratio" is the median of the pairs'
// own ratios, "ratio_q1" and "ratio_q3" their quartiles, "ratio_min" and
// "ratio_max" their extremes.
void Export(benchmark::State& state, bool measures) {
    const qint64 records = state.range(0);
    // The cells the reference writes, listed by the program's first run.
    const QTemporaryDir listing;
    const QString cells = QDir(listing.path()).filePath(QStringLiteral("cells.dat"));
    std::vector<double> ours, reference, ratios, oursPeak, referencePeak;
    Result program, written;
    for (auto _ : state) {
        const QTemporaryDir ourFolder;
        const QTemporaryDir referenceFolder;
        const bool programFirst = ratios.size() % 2 == 0 || !QFile::exists(cells);
        if (programFirst)
            program = RunChild("ours", measures, records, ourFolder.path(), !QFile::exists(cells));
        if (!QFile::exists(cells))
            QFile::rename(QDir(ourFolder.path()).filePath(QStringLiteral("cells.dat")), cells);
        QFile::link(cells, QDir(referenceFolder.path()).filePath(QStringLiteral("cells.dat")));
        written = RunChild("xlsxwriter", measures, records, referenceFolder.path());
        if (!programFirst)
            program = RunChild("ours", measures, records, ourFolder.path());
        if (program.seconds <= 0 || written.seconds <= 0) {
            state.SkipWithError("a child export failed");
            return;
        }
        state.SetIterationTime(program.seconds);
        ours.push_back(program.seconds);
        reference.push_back(written.seconds);
        ratios.push_back(program.seconds / written.seconds);
        oursPeak.push_back(program.peakMb);
        referencePeak.push_back(written.peakMb);
    }
    state.counters["cells"] = program.cells;
    state.counters["program_s"] = Median(ours);
    state.counters["reference_s"] = Median(reference);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_q1"] = Quantile(ratios, 0.25);
    state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["program_peak_MB"] = Median(oursPeak);
    state.counters["reference_peak_MB"] = Median(referencePeak);
    state.counters["program_file_MB"] = program.fileMb;
    state.counters["reference_file_MB"] = written.fileMb;
}

void MeasuresExport(benchmark::State& state) {
    Export(state, true);
}
void EventsExport(benchmark::State& state) {
    Export(state, false);
}

// At least five pairs per size; more where a pair is short.
BENCHMARK(MeasuresExport)->Arg(1000)->Iterations(21)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(MeasuresExport)->Arg(10000)->Iterations(11)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(MeasuresExport)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EventsExport)->Arg(1000)->Iterations(21)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EventsExport)->Arg(10000)->Iterations(11)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EventsExport)->Arg(100000)->Iterations(7)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!StringTable::loadCompiled())
        return 2;
    const QStringList args = app.arguments();
    if ((args.size() == 6 || (args.size() == 7 && args.at(6) == QStringLiteral("--unlisted"))) &&
        args.at(1) == QStringLiteral("--child"))
        return Child(args);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
