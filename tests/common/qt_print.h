/*
 * Quotes Qt strings through overloads that GoogleTest finds by argument-dependent lookup, so they
 * must share QString's namespace.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Index 0 gets no comma: two items give {"a", "b"}, an empty list {}.
        if (i) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}
