#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The INI text rules on the bytes of a whole file (UTF-8). Lines end with CR LF, LF, a lone CR or
// the end of the text; bytes the rules do not touch are kept as they stand.
namespace ini {

// The longest value a read returns, in characters.
inline constexpr int kMaxValueLength = 2047;

// A key asked for: its section's name and its own.
struct KeyName {
    QString section;
    QString key;
};

// Where a value stands in the text: bytes [begin, end), trimmed, quotes kept.
struct ValueSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// For each key, where the value of the first key of that name in the first section of that
// name stands; nothing when there is no such key. One pass over the text for all of them,
// keeping nothing of the lines but what was asked for.
std::vector<std::optional<ValueSpan>> FindValues(const QByteArray& text,
                                                 const std::vector<KeyName>& keys);

// The value a read returns from where it stands: (with stripQuotes) without a matching pair
// of quotes around it, and at most kMaxValueLength characters.
QString ValueAt(const QByteArray& text, ValueSpan span, bool stripQuotes);

// The value of the first key of that name in the first section of that name, trimmed and
// (with stripQuotes) without a matching pair of quotes around it; nothing when there is no
// such key.
std::optional<QString> FindValue(const QByteArray& text, const QString& section, const QString& key,
                                 bool stripQuotes = true);

// The text with the key set to the value: the key's line changed in place, or a new line
// after the section's last key, or a new section at the end of the text.
QByteArray WithValue(const QByteArray& text, const QString& section, const QString& key,
                     const QString& value);

// Every key of the first section of that name, in file order, with its value as a read returns
// it (quotes stripped); the first of a key that is there twice.
std::vector<std::pair<QString, QString>> SectionValues(const QByteArray& text,
                                                       const QString& section);

// The text without the key's line (the first of that name in the first section of that name);
// the text as it was when there is no such key.
QByteArray WithoutKey(const QByteArray& text, const QString& section, const QString& key);

}  // namespace ini
