#pragma once
// The resident memory a job adds at its peak: free heap is handed back to the system, the kernel's peak mark is
// set to the resident size now (/proc/self/clear_refs), the job runs, and the new peak is read. Counts every
// allocation, Qt's strings included. -1 where the kernel offers no peak mark to reset.
#include <QByteArray>
#include <QFile>
#include <malloc.h>

namespace benchfiles {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes; -1 when missing.
inline double statusBytes(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() * 1024;
    return -1;
}

template <typename Job>
double peakAddedBytes(Job&& job)
{
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    const double start = statusBytes("VmRSS:");
    job();
    const double peak = statusBytes("VmHWM:");
    return start < 0 || peak < 0 ? -1 : peak - start;
}

}  // namespace benchfiles
