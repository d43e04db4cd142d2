// The reference of the export benchmark: the cells of our export's workbook,
// written by libxlsxwriter in constant-memory mode. A program of its own,
// linked with Qt Core only, since libxlsxwriter and QuaZip both carry minizip.
// Our child has listed the cells of its workbook in <folder>/cells.dat (sheet
// names in order, each followed by its cells); reading that list is timed, as
// our side's reading of the records is.
//
//     xlsxwriter_reference --child xlsxwriter <measures|events> <records> <folder>
//                                    prints "seconds cells peak-kB bytes"
#include "bench/download/BenchRecords.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>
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
                                       int memLevel, int strategy, const char* password, unsigned long crcForCrypting,
                                       unsigned long versionMadeBy, unsigned long flagBase, int zip64) {
    using Open = int (*)(void*, const char*, const void*, const void*, unsigned, const void*, unsigned,
                         const char*, int, int, int, int, int, int, const char*, unsigned long, unsigned long,
                         unsigned long, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (method != 0)
        level = SheetCompression;
    return next(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
                size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy, password,
                crcForCrypting, versionMadeBy, flagBase, zip64);
}

namespace {

double Run(const QString& folder, qint64& cells) {
    QElapsedTimer timer;
    timer.start();
    QFile listFile(QDir(folder).filePath(QStringLiteral("cells.dat")));
    if (!listFile.open(QIODevice::ReadOnly))
        return -1;
    QDataStream list(&listFile);
    const QByteArray path = QDir(folder).filePath(QStringLiteral("ref.xlsx")).toLocal8Bit();
    const QByteArray tmp = folder.toLocal8Bit();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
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
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    qint64 cells = 0;
    const double seconds = Run(args.at(5), cells);
    const qint64 bytes = QFileInfo(QDir(args.at(5)).filePath(QStringLiteral("ref.xlsx"))).size();
    std::printf("%.6f %lld %lld %lld\n", seconds, static_cast<long long>(cells), static_cast<long long>(PeakKb()),
                static_cast<long long>(bytes));
    return seconds < 0 ? 1 : 0;
}
