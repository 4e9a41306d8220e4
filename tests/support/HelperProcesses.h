#pragma once

#include <QDir>
#include <QFile>
#include <QList>

// The Ghostscript helpers a process has started, as the kernel lists its processes.
namespace HelperProcesses {

// A process's parent and state ("R", "S", "Z" ...) from /proc/<pid>/stat; false when it is gone.
inline bool statOf(qint64 pid, qint64& parent, QByteArray& state, QByteArray& name)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so it ends at the last ")".
    const int open = text.indexOf('(');
    const int close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return false;
    name = text.mid(open + 1, close - open - 1);
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 2)
        return false;
    state = fields.at(0);
    parent = fields.at(1).toLongLong();
    return true;
}

// The live helpers whose parent is parent.
inline QList<qint64> of(qint64 parent)
{
    QList<qint64> helpers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        qint64 parentPid = 0;
        QByteArray state;
        QByteArray name;
        // The kernel keeps the first 15 bytes of a program's name.
        if (isPid && statOf(pid, parentPid, state, name) && parentPid == parent && state != "Z"
            && QByteArray("pressvane-ghostscript").startsWith(name))
            helpers << pid;
    }
    return helpers;
}

// Whether a process has ended (gone, or a zombie nobody has reaped yet).
inline bool ended(qint64 pid)
{
    qint64 parent = 0;
    QByteArray state;
    QByteArray name;
    return !statOf(pid, parent, state, name) || state == "Z";
}

} // namespace HelperProcesses
