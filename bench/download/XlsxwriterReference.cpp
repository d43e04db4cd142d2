// The reference of the export benchmark: the cells of our export's workbook,
// written by libxlsxwriter in constant-memory mode. A program of its own,
// linked with Qt Core only, since libxlsxwriter and QuaZip both carry minizip.
// Our child has listed the cells of its workbook in <work folder>/cells.dat
// (sheet names in order, each followed by its cells); reading that list is
// timed, as our side's reading of the records is. The workbook is written
// as ours is: under a temporary name beside its place in the output folder
// (its worksheets' temporary files there too), synced when ours was, renamed
// into place, and the folder synced when ours was.
//
//     xlsxwriter_reference --child xlsxwriter <measures|events> <records> <work folder> <output folder>
//                          <file syncs> <folder syncs>
//                                    prints "seconds cells peak-kB bytes"
#include "bench/download/BenchRecords.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

using namespace bench;

// The zlib level our workbook's sheets are written at.
constexpr int SheetCompression = 5;

// libxlsxwriter has no option for the compression level: it opens every part
// of the zip at zlib's default. Its calls go through the dynamic linker, so
// this program's own definition comes first and passes our level on.
extern "C" int zipOpenNewFileInZip4_64(void* file, const char* filename, const void* zipfi,
                                       const void* extrafield_local, unsigned size_extrafield_local,
                                       const void* extrafield_global, unsigned size_extrafield_global,
                                       const char* comment, int method, int level, int raw, int windowBits,
                                       int memLevel, int strategy, const char* password,
                                       unsigned long crcForCrypting, unsigned long versionMadeBy,
                                       unsigned long flagBase, int zip64) {
    using Open =
        int (*)(void*, const char*, const void*, const void*, unsigned, const void*, unsigned, const char*,
                int, int, int, int, int, int, const char*, unsigned long, unsigned long, unsigned long, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (method != 0)
        level = SheetCompression;
    return next(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
                size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy, password,
                crcForCrypting, versionMadeBy, flagBase, zip64);
}

namespace {

// Syncs the file or folder at `path`; false when it cannot be opened or synced.
bool Sync(const QByteArray& path, int flags) {
    const int fd = open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

double Run(const QString& work, const QString& output, bool syncFile, bool syncFolder, qint64& cells) {
    QElapsedTimer timer;
    timer.start();
    QFile listFile(QDir(work).filePath(QStringLiteral("cells.dat")));
    if (!listFile.open(QIODevice::ReadOnly))
        return -1;
    QDataStream list(&listFile);
    const QByteArray partial = QDir(output).filePath(QStringLiteral(".ref.xlsx.partial")).toLocal8Bit();
    const QByteArray path = QDir(output).filePath(QStringLiteral("ref.xlsx")).toLocal8Bit();
    const QByteArray tmp = output.toLocal8Bit();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(partial.constData(), &options);
    cells = 0;
    while (!list.atEnd()) {
        QString name;
        list >> name;
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.toUtf8().constData());
        qint32 row = 0;
        qint32 column = 0;
        bool text = false;
        QString value;
        double number = 0;
        for (list >> row; row >= 0 && list.status() == QDataStream::Ok; list >> row) {
            list >> column >> text;
            if (text) {
                list >> value;
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), value.toUtf8().constData(),
                                       nullptr);
            } else {
                list >> number;
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), number, nullptr);
            }
            ++cells;
        }
        if (list.status() != QDataStream::Ok || sheet == nullptr)
            return -1;
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        return -1;
    if (syncFile && !Sync(partial, O_RDONLY))
        return -1;
    if (rename(partial.constData(), path.constData()) != 0)
        return -1;
    if (syncFolder && !Sync(tmp, O_RDONLY | O_DIRECTORY))
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9)
        return 2;
    qint64 cells = 0;
    const QString output = args.at(6);
    const double seconds = Run(args.at(5), output, args.at(7).toInt() > 0, args.at(8).toInt() > 0, cells);
    const qint64 bytes = QFileInfo(QDir(output).filePath(QStringLiteral("ref.xlsx"))).size();
    std::printf("%.6f %lld %lld %lld\n", seconds, static_cast<long long>(cells),
                static_cast<long long>(PeakKb()), static_cast<long long>(bytes));
    return seconds < 0 ? 1 : 0;
}
