// Workbook export of the download as a user's run makes it, side by side
// with libxlsxwriter in constant-memory mode writing the same cells. Our side
// is the processor's end mode: the work file of a ring read to its end
// becomes a workbook through the export ledger, the work file and the resume
// row go, and the ledger entry is cleared once the device would have taken
// its mark. The workbooks go into an output folder that is empty or already
// holds thousands of workbooks, as an installer's folder gathers two a group
// a day. Each side runs in a child process of its own, so its peak memory
// (VmHWM) is its own. Once its timer has stopped, our child lists the cells
// of its workbook in cells.dat, which the reference writes (see
// XlsxwriterReference.cpp); the list of the first run serves every pair of
// the size. Our child also counts how it put the workbook on the disk (syncs
// of the workbook and of its folder, SyncCounter), and the reference does the
// same: it writes under a temporary name beside its place, syncs as ours did
// and renames the workbook into place.
//
//     bench_download                 the benchmarks
//     bench_download --child ours <measures|events> <records> <work folder> <output folder> [--unlisted]
//                                    one export; prints "seconds cells peak-kB bytes file-syncs
//                                    folder-syncs";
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
#include "bench/download/SyncCounter.h"
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <quazip.h>
#include <quazipfile.h>

namespace {

using namespace bench;

// The group's key in the resume store.
constexpr qint32 kGroupKey = 1;

// One export of a ring read to its end, into `output`; the seconds of the end
// mode, or -1 when no workbook was made.
double RunOurs(bool measures, qint64 records, const QString& work, const QString& output, qint64& cells,
               QString& workbook) {
    ProgramInfo::setProgramFolder(work);
    for (const char* name : {"ModDat.dll", "ModEven.dll"})
        QFile::copy(QDir(QStringLiteral(IXA_PROGRAM_DIR)).filePath(QLatin1String(name)),
                    QDir(work).filePath(QLatin1String(name)));
    DbConnection resume;
    ResumeStoreFile::Open(resume);
    CGruppoMaster group;
    group.setNomeImpianto(QStringLiteral("Bench"));
    group.setNomeGruppo(QStringLiteral("Roof"));
    group.setNetworkAdd(1);
    CDownloadImpianto selection;
    CFileDirManager options;
    options.setDataDownload(measures);
    options.setEventDownload(!measures);
    options.setDirDataFilesXLS(output + u'/');
    options.setDirEventFilesXLS(output + u'/');
    SilentPrompt prompt;
    std::unique_ptr<RecordProcessor> processor;
    if (measures)
        processor = std::make_unique<CProcessMisure>();
    else
        processor = std::make_unique<CProcessEvents>();
    // A scheduled run: a workbook of the day already there keeps its name.
    processor->setUniqueWorkbookName(true);
    processor->setMarking(true);
    if (!processor->Create(selection, options, group, &resume, prompt))
        return -1;
    processor->StartProcess(kGroupKey);
    qint32 first = 1;
    const qint32 last = qint32(records);
    // A fresh store holds no download to continue: the device is never asked.
    if (processor->VerifyResumeDownload(first, last, [](qint32, const QByteArray&) {
            return RecordProcessor::DeviceRecord::NoAnswer;
        }) != RecordProcessor::Resume::NewRange)
        return -1;
    // The records, as the reading appended them to the work file.
    QFile file(processor->WorkFilePath());
    if (!file.open(QIODevice::Append))
        return -1;
    cells = 0;
    for (qint64 i = 0; i < records; ++i) {
        file.write(measures ? MeasureRecord(i) : EventRecord(i));
        cells += measures ? 130 : kEventCells[i % 5];
    }
    file.close();
    processor->UpdateRecordForResume(last);
    processor->setTerminateProcessMode(RecordProcessor::ModeEnd);
    processor->setMarkOnEnd(last % 10000);
    SyncCounter::watch(QFileInfo(output).canonicalFilePath().toStdString());
    QElapsedTimer timer;
    timer.start();
    if (!processor->TerminateProcess())
        return -1;
    // The device took the mark.
    processor->ClearPendingMark();
    const double seconds = timer.nsecsElapsed() / 1e9;
    workbook = processor->WorkbookPath();
    return seconds;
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
    const QString work = args.at(5);
    const DefaultTrace trace;
    qint64 cells = 0;
    QString workbook;
    double seconds = RunOurs(measures, args.at(4).toLongLong(), work, args.at(6), cells, workbook);
    const int fileSyncs = SyncCounter::fileSyncs();
    const int folderSyncs = SyncCounter::folderSyncs();
    // The export's own peak, before the listing reads the workbook back.
    const qint64 peakKb = bench::PeakKb();
    const bool list = args.size() < 8;
    if (list && seconds >= 0 && ListCells(workbook, QDir(work).filePath(QStringLiteral("cells.dat"))) < 0)
        seconds = -1;
    const qint64 bytes = QFileInfo(workbook).size();
    std::printf("%.6f %lld %lld %lld %d %d\n", seconds, static_cast<long long>(cells),
                static_cast<long long>(peakKb), static_cast<long long>(bytes), fileSyncs, folderSyncs);
    return seconds < 0 ? 1 : 0;
}

struct Result {
    double seconds = 0;
    double cells = 0;
    double peakMb = 0;
    double fileMb = 0;
    // How our side put its workbook on the disk.
    int fileSyncs = 0;
    int folderSyncs = 0;
};

// One side's export into `output`; `syncs` tells the reference how far ours
// put its workbook on the disk.
Result RunChild(const char* side, bool measures, qint64 records, const QString& work, const QString& output,
                bool list = false, const Result& syncs = {}) {
    QProcess child;
    // The reference is a program of its own: libxlsxwriter and QuaZip both
    // carry minizip, whose symbols must not meet in one process.
    const bool ours = QLatin1String(side) == QLatin1String("ours");
    QStringList args{QStringLiteral("--child"),
                     QString::fromLatin1(side),
                     measures ? QStringLiteral("measures") : QStringLiteral("events"),
                     QString::number(records),
                     work,
                     output};
    if (ours && !list)
        args.append(QStringLiteral("--unlisted"));
    if (!ours)
        args << QString::number(syncs.fileSyncs) << QString::number(syncs.folderSyncs);
    child.start(
        ours ? QCoreApplication::applicationFilePath()
             : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("xlsxwriter_reference")),
        args);
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || fields.size() != (ours ? 6 : 4))
        return {};
    Result result{fields.at(0).toDouble(), fields.at(1).toDouble(), fields.at(2).toDouble() / 1024.0,
                  fields.at(3).toDouble() / 1e6};
    if (ours) {
        result.fileSyncs = fields.at(4).toInt();
        result.folderSyncs = fields.at(5).toInt();
    }
    return result;
}

// An output folder that already holds `count` workbooks, as a folder of an
// installer gathers them: a measures and an events workbook a group a day.
bool FillFolder(const QString& folder, qint64 count) {
    const QDate first(2011, 1, 1);
    for (qint64 i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1_Group %2_%3.xlsx")
                                 .arg(i % 2 == 0 ? QStringLiteral("Measures") : QStringLiteral("Events"))
                                 .arg(i / 2 % 20 + 1)
                                 .arg(first.addDays(i / 40).toString(QStringLiteral("ddMMyyyy")));
        QFile book(QDir(folder).filePath(name));
        if (!book.open(QIODevice::WriteOnly) || book.write(QByteArray(512, 'x')) != 512)
            return false;
    }
    return true;
}

// Removes what an export left in an output folder filled by FillFolder.
void Empty(const QString& folder, const QSet<QString>& kept) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (!kept.contains(name))
            dir.remove(name);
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
// "ratio_max" their extremes. Arguments: the records, and the workbooks the
// output folder holds before the export.
void Export(benchmark::State& state, bool measures) {
    const qint64 records = state.range(0);
    // The cells the reference writes, listed by the program's first run.
    const QTemporaryDir listing;
    const QString cells = QDir(listing.path()).filePath(QStringLiteral("cells.dat"));
    // Each side writes into a folder of its own, filled alike once.
    const QTemporaryDir ourOutput;
    const QTemporaryDir referenceOutput;
    for (const QTemporaryDir* output : {&ourOutput, &referenceOutput})
        if (!FillFolder(output->path(), state.range(1))) {
            state.SkipWithError("the output folder cannot be filled");
            return;
        }
    const QStringList names = QDir(ourOutput.path()).entryList(QDir::Files | QDir::Hidden);
    const QSet<QString> filled(names.cbegin(), names.cend());
    std::vector<double> ours, reference, ratios, oursPeak, referencePeak;
    Result program, written;
    for (auto _ : state) {
        const QTemporaryDir ourWork;
        const QTemporaryDir referenceWork;
        const bool programFirst = ratios.size() % 2 == 0 || !QFile::exists(cells);
        if (programFirst)
            program =
                RunChild("ours", measures, records, ourWork.path(), ourOutput.path(), !QFile::exists(cells));
        if (!QFile::exists(cells))
            QFile::rename(QDir(ourWork.path()).filePath(QStringLiteral("cells.dat")), cells);
        QFile::link(cells, QDir(referenceWork.path()).filePath(QStringLiteral("cells.dat")));
        // Ours of an earlier pair tells how far a workbook goes to the disk.
        written = RunChild("xlsxwriter", measures, records, referenceWork.path(), referenceOutput.path(),
                           false, program);
        if (!programFirst) {
            Empty(ourOutput.path(), filled);
            program = RunChild("ours", measures, records, ourWork.path(), ourOutput.path());
        }
        Empty(ourOutput.path(), filled);
        Empty(referenceOutput.path(), filled);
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
    state.counters["workbook_syncs"] = program.fileSyncs;
    state.counters["folder_syncs"] = program.folderSyncs;
}

// One export size: the records, the workbooks the output folder holds
// before, and the pairs run (at least five, more where a pair is short).
struct Size {
    qint64 records;
    qint64 workbooks;
    int pairs;
};

// A day of one group is 96 measures; the folders of 10,000 and 50,000
// workbooks are those of an installer after years. `largestPairs`: the
// pairs of 100,000 records.
void Register(const char* name, bool measures, int largestPairs) {
    const Size sizes[] = {{96, 0, 21},     {1000, 0, 21},   {10000, 0, 11},     {100000, 0, largestPairs},
                          {96, 10000, 11}, {96, 50000, 11}, {10000, 10000, 11}, {10000, 50000, 11}};
    for (const Size& size : sizes)
        benchmark::RegisterBenchmark(name, Export, measures)
            ->ArgNames({"records", "workbooks"})
            ->Args({size.records, size.workbooks})
            ->Iterations(size.pairs)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!StringTable::loadCompiled())
        return 2;
    const QStringList args = app.arguments();
    if ((args.size() == 7 || (args.size() == 8 && args.at(7) == QStringLiteral("--unlisted"))) &&
        args.at(1) == QStringLiteral("--child"))
        return Child(args);
    Register("MeasuresExport", true, 5);
    Register("EventsExport", false, 7);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
