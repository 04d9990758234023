#pragma once

#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include "capture/device_list.h"

// Figures of a running process as /proc tells them, and the synthetic cameras by name: what
// the benchmarks that run the program share.

// utime + stime of the process (pid, or "self"), from /proc/<pid>/stat.
inline double ProcessCpuSeconds(const QString& pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The same time in nanoseconds, from the process's CPU clock (all its threads, those that
// ended too); /proc rounds it to clock ticks (10 ms), too coarse for a process that spends a
// few per cent of a core. Falls back to /proc where the clock cannot be read.
inline double ProcessCpuSecondsFine(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return ProcessCpuSeconds(QString::number(pid));
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Resident memory of the process (pid, or "self"), from /proc/<pid>/status.
inline long ProcessResidentKiB(const QString& pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The index of the camera with this name in the device list; -1 when there is none.
inline int CameraIndex(const char* name) {
    DeviceList list;
    for (int i = 0; i < list.Count(); ++i)
        if (list.DeviceFriendlyName(i) == QString::fromUtf8(name)) return i;
    return -1;
}
