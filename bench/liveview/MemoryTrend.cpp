/*
 * Reads this process's counters from /proc/self/status and from glibc's allocator, and appends
 * them as timed samples. The lookup, the count and the line fit then work on the samples from a
 * given minute on. The lookup relies on Take being called with rising times, since it stops at the
 * first match.
 */
#include "bench/liveview/MemoryTrend.h"

#include <QFile>
#include <QList>
#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

qint64 MemoryTrend::StatusKiB(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon ends the name, so a longer name with the same start does not match. "VmRSS:  5120
    // kB" leaves "5120 kB" after trimming, and its first word gives 5120.
    const QByteArray head = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(head))
            return line.mid(head.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

qint64 MemoryTrend::HeapInUseKiB() {
#if defined(__GLIBC__)
    // All arenas: the blocks in use plus the large blocks mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
}

void MemoryTrend::Take(double minutes) {
    m_Samples.push_back({minutes, StatusKiB("VmRSS"), StatusKiB("RssAnon"), HeapInUseKiB()});
}

MemoryTrend::Sample MemoryTrend::At(double minutes) const {
    for (const Sample& s : m_Samples)
        if (s.minutes >= minutes)
            return s;
    return m_Samples.empty() ? Sample{} : m_Samples.back();
}

int MemoryTrend::Count(double minutes) const {
    return static_cast<int>(std::count_if(m_Samples.begin(), m_Samples.end(),
                                          [&](const Sample& s) { return s.minutes >= minutes; }));
}

double MemoryTrend::GrowthKiBPerHour(double fromMinutes, qint64 Sample::*field) const {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : m_Samples) {
        if (s.minutes < fromMinutes)
            continue;
        const double y = static_cast<double>(s.*field);
        n += 1;
        sx += s.minutes;
        sy += y;
        sxx += s.minutes * s.minutes;
        sxy += s.minutes * y;
    }
    // Zero when the samples share one time, where no slope exists and the division would fail.
    const double spread = n * sxx - sx * sx;
    if (n < 2 || spread <= 0)
        return 0;
    // Samples of 100, 102 and 104 KiB at minutes 0, 1 and 2 give 12 / 6 = 2 KiB a minute, so 120
    // an hour.
    return (n * sxy - sx * sy) / spread * 60.0;
}
