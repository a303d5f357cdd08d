#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// The whole of a file, or "<missing>" when it cannot be read (so that a comparison names it).
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Puts `data` in the file in place of what it held; the calling test fails when it cannot.
inline void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}
