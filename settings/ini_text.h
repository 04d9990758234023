#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The INI text rules on the bytes of a whole file (UTF-8). Lines end with CR LF, LF, a lone CR or
// the end of the text; bytes the rules do not touch are kept as they stand.
namespace ini {

// The longest value a read returns, in characters.
inline constexpr int kMaxValueLength = 2047;

// The value of the first key of that name in the first section of that name, trimmed and
// (with stripQuotes) without a matching pair of quotes around it; nothing when there is no
// such key.
std::optional<QString> FindValue(const QByteArray& text, const QString& section, const QString& key,
                                 bool stripQuotes = true);

// The text with the key set to the value: the key's line changed in place, or a new line
// after the section's last key, or a new section at the end of the text.
QByteArray WithValue(const QByteArray& text, const QString& section, const QString& key,
                     const QString& value);

}  // namespace ini
