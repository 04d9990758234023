#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// A shell script at path, executable by its owner; returns the path.
inline QString WriteScript(const QString& path, const QString& body) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The non-empty lines of a text file a script wrote; none when it does not exist.
inline QStringList LogLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    lines.removeAll(QString());
    return lines;
}
