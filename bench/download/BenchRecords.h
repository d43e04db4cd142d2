#pragma once

// The records both sides of the export benchmark write: measure records with
// five string modules and an environment module, events of every type.
#include <QByteArray>
#include <QFile>

namespace bench {

inline void SetWord(QByteArray& r, int at, qint16 v) {
    r[at] = char(quint16(v) & 0xFF);
    r[at + 1] = char(quint16(v) >> 8);
}

inline void SetDateTime(QByteArray& r, qint64 i) {
    r[2] = char(1 + (i / 2880) % 12); // month
    r[3] = 11;
    r[4] = char((i / 120) % 24); // hour
    r[5] = char(1 + (i / 2880) % 28);
    r[6] = char(i % 60);
    r[7] = char((i / 2) % 60);
}

// Five string modules, an environment module at 6, the rest empty.
inline QByteArray MeasureRecord(qint64 i) {
    QByteArray r(232, '\0');
    SetDateTime(r, i);
    SetWord(r, 10, qint16(200 + i % 50));
    SetWord(r, 12, qint16(i % 7 == 0 ? 0x7FFF : 180));
    SetWord(r, 14, 955);
    SetWord(r, 18, qint16(i & 0x7FFF));
    for (int p = 1; p <= 6; ++p) {
        const int b = 22 + 14 * (p - 1);
        SetWord(r, b, p <= 5 ? 2 : 3);
        for (int w = 1; w <= 6; ++w)
            SetWord(r, b + 2 * w, qint16(100 * w + p + i % 13));
    }
    return r;
}

inline QByteArray EventRecord(qint64 i) {
    QByteArray r(32, '\0');
    SetDateTime(r, i);
    const int type = int(i % 5);
    SetWord(r, 8, qint16(type));
    SetWord(r, 10, qint16(i % 100));
    SetWord(r, 12, qint16(type == 3 ? 0x3000 + i % 18 : i % 11));
    SetWord(r, 14, qint16(type == 0 ? 250 : i % 2));
    SetWord(r, 16, qint16(i % 2));
    SetWord(r, 18, 77);
    SetWord(r, 20, qint16(i % 32));
    return r;
}

inline const int kEventCells[5] = {10, 6, 8, 5, 6};

inline qint64 PeakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace bench
