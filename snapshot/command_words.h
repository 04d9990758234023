#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Splits a command line into words as a POSIX shell splits a simple command, without any
// expansion: blanks (space, tab, newline) separate words; '...' keeps everything literally;
// "..." keeps everything but \" \\ \$ \` and a backslash-newline; a backslash outside quotes
// keeps the next character. An empty quoted word ('' or "") is a word. Nothing is ever
// run through a shell. Empty when a quote is left open or a backslash ends the line.
std::optional<QStringList> SplitCommandWords(const QString& line);

// The words with %f replaced by imagePath, %i by infoPath and %% by %, inside any word; the
// replacement is never split again, so a path with blanks or quotes stays one argument.
QStringList ExpandCommandWords(const QStringList& words, const QString& imagePath,
                               const QString& infoPath);
