#pragma once

#include <QtGlobal>
#include <vector>

// The memory of this process over a long run, sampled whenever the caller is
// at a comparable point: the resident set, its anonymous part (without the
// pages of the program's and the libraries' files, which come in as code
// runs for the first time) and the heap in use (blocks handed out by the
// allocator and not yet freed). The anonymous part also holds what the
// allocator keeps after a free; the heap in use is what the program itself
// holds, so growth of the first alone is the allocator's, growth of both is
// the program's.
class MemoryTrend {
public:
    struct Sample {
        double minutes = 0;
        qint64 residentKiB = -1;
        qint64 anonymousKiB = -1;
        // As the allocator counts it: with its per-block overhead and the
        // blocks its per-thread caches hold; -1 where it cannot tell.
        qint64 heapKiB = -1;
    };

    // A "Name:" line of /proc/self/status in KiB, -1 where there is none.
    static qint64 StatusKiB(const char* name);
    static qint64 HeapInUseKiB();

    void Take(double minutes);
    const std::vector<Sample>& Samples() const { return m_Samples; }
    // The first sample taken at or after `minutes` (the last one if none).
    Sample At(double minutes) const;
    // The samples taken at or after `minutes`.
    int Count(double minutes) const;
    // Least-squares growth of `field` over the samples from `fromMinutes` on,
    // in KiB per hour; 0 with fewer than two samples.
    double GrowthKiBPerHour(double fromMinutes, qint64 Sample::*field) const;

private:
    std::vector<Sample> m_Samples;
};
