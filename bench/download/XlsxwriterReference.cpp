// The reference of the export benchmark: the cells our export writes, written
// by libxlsxwriter in constant-memory mode. A program of its own, linked with
// Qt Core only, since libxlsxwriter and QuaZip both carry minizip.
//
//     xlsxwriter_reference --child xlsxwriter <measures|events> <records> <folder>
//                                    prints "seconds cells peak-kB bytes"
#include "bench/download/BenchRecords.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

using namespace bench;

namespace {

double Run(bool measures, qint64 records, const QString& folder, qint64& cells) {
    QElapsedTimer timer;
    timer.start();
    const QByteArray path = QDir(folder).filePath(QStringLiteral("ref.xlsx")).toLocal8Bit();
    const QByteArray tmp = folder.toLocal8Bit();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    const int sheetCount = measures ? 16 : 5;
    std::vector<lxw_worksheet*> sheets;
    for (int s = 0; s < sheetCount; ++s)
        sheets.push_back(workbook_add_worksheet(book, QStringLiteral("S%1").arg(s).toLatin1().constData()));
    std::vector<lxw_row_t> rows(sheetCount, 1);
    const QLocale locale;
    const QString dateFormat = QStringLiteral("M/d/yyyy");
    const QString timeFormat = QStringLiteral("h:mm:ss AP");
    const QString notAvailable = QStringLiteral("Not available");
    const QString texts[] = {QStringLiteral("QDX-S"),         QStringLiteral("Current (A)"),
                             QStringLiteral("Closed"),        QStringLiteral("Activated"),
                             QStringLiteral("Clock updated"), QStringLiteral("Power supply off")};
    cells = 0;
    const auto text = [&](int s, int col, const QString& value) {
        worksheet_write_string(sheets[s], rows[s], lxw_col_t(col), value.toUtf8().constData(), nullptr);
        ++cells;
    };
    const auto number = [&](int s, int col, double value) {
        worksheet_write_number(sheets[s], rows[s], lxw_col_t(col), value, nullptr);
        ++cells;
    };
    for (qint64 i = 0; i < records; ++i) {
        const QByteArray r = measures ? MeasureRecord(i) : EventRecord(i);
        const auto byte = [&](int k) { return int(quint8(r.at(k))); };
        const auto word = [&](int k) { return qint16(quint8(r.at(k)) | (quint8(r.at(k + 1)) << 8)); };
        const QString date = locale.toString(QDate(byte(3) + 2000, byte(2), byte(5)), dateFormat);
        const QString time = locale.toString(QTime(byte(4), byte(7), byte(6)), timeFormat);
        if (measures) {
            text(0, 0, date);
            text(0, 1, time);
            for (int c = 2; c <= 4; ++c) {
                const qint16 v = word(6 + 2 * c);
                if (v == 32767)
                    text(0, c, notAvailable);
                else
                    number(0, c, v / 10.0);
            }
            number(0, 5, word(18) / 10.0);
            for (int c = 6; c <= 9; ++c)
                number(0, c, word(92 + 2 * (c - 5)) / 10.0);
            ++rows[0];
            for (int p = 1; p <= 15; ++p) {
                const int b = 22 + 14 * (p - 1);
                text(p, 0, date);
                text(p, 1, time);
                const bool string = word(b) == 2;
                for (int c = 2; c <= 7; ++c)
                    number(p, c, string ? word(b + 2 * (8 - c)) / 10.0 : 0.0);
                ++rows[p];
            }
        } else {
            const int type = word(8);
            text(type, 0, date);
            text(type, 1, time);
            number(type, 2, word(10));
            for (int c = 3; c < kEventCells[type]; ++c) {
                if (c % 2)
                    text(type, c, texts[(type + c) % 6]);
                else
                    number(type, c, word(10 + c) * 0.1);
            }
            ++rows[type];
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    qint64 cells = 0;
    const double seconds =
        Run(args.at(3) == QStringLiteral("measures"), args.at(4).toLongLong(), args.at(5), cells);
    const qint64 bytes = QFileInfo(QDir(args.at(5)).filePath(QStringLiteral("ref.xlsx"))).size();
    std::printf("%.6f %lld %lld %lld\n", seconds, static_cast<long long>(cells), static_cast<long long>(PeakKb()),
                static_cast<long long>(bytes));
    return seconds < 0 ? 1 : 0;
}
