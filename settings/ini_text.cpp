#include "settings/ini_text.h"

#include <vector>

namespace ini {
namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// Ctrl-Z, an old end-of-file mark, counts as a blank as it does for the profile functions.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A';
}

enum class Kind { Other, Section, Key };

// One line of the text. Offsets index the whole text: content [begin, contentEnd), then the
// line end [contentEnd, end). For a section: the name's bytes in [nameBegin, nameEnd). For a
// key: its name in [nameBegin, nameEnd) and its value in [valueBegin, valueEnd).
struct Line {
    qsizetype begin = 0, contentEnd = 0, end = 0;
    Kind kind = Kind::Other;
    qsizetype nameBegin = 0, nameEnd = 0, valueBegin = 0, valueEnd = 0;
};

void trim(const QByteArray& t, qsizetype& b, qsizetype& e) {
    while (b < e && isBlank(t[b])) ++b;
    while (e > b && isBlank(t[e - 1])) --e;
}

// Position of c within [b, e) of the text, or -1.
qsizetype indexIn(const QByteArray& t, char c, qsizetype b, qsizetype e) {
    const qsizetype i = QByteArrayView(t.constData() + b, e - b).indexOf(c);
    return i < 0 ? -1 : b + i;
}

void classify(const QByteArray& t, Line& line) {
    qsizetype b = line.begin;
    qsizetype e = line.contentEnd;
    trim(t, b, e);
    if (b == e || t[b] == ';') return;  // blank line or comment
    if (t[b] == '[') {
        // The name ends at the first "]"; anything after it on the line is ignored. A header
        // whose "]" was lost in a hand edit is still a header, its name the rest of the line,
        // as the profile functions read it.
        const qsizetype close = indexIn(t, ']', b + 1, e);
        line.kind = Kind::Section;
        line.nameBegin = b + 1;
        line.nameEnd = close >= 0 ? close : e;
        trim(t, line.nameBegin, line.nameEnd);
        return;
    }
    const qsizetype eq = indexIn(t, '=', b, e);
    if (eq < 0) return;  // not key=value: readers ignore it
    line.kind = Kind::Key;
    line.nameBegin = b;
    line.nameEnd = eq;
    trim(t, line.nameBegin, line.nameEnd);
    line.valueBegin = eq + 1;
    line.valueEnd = e;
    trim(t, line.valueBegin, line.valueEnd);
}

std::vector<Line> splitLines(const QByteArray& t) {
    std::vector<Line> lines;
    qsizetype pos = 0;
    // A UTF-8 byte order mark is no part of the first line (and is kept before it).
    if (t.startsWith(kUtf8Bom)) pos = 3;
    while (pos < t.size()) {
        Line line;
        line.begin = pos;
        // A line ends with CR LF, LF or a lone CR (files from old Macs), as the profile
        // functions read them.
        qsizetype e = pos;
        while (e < t.size() && t[e] != '\n' && t[e] != '\r') ++e;
        line.contentEnd = e;
        if (e < t.size()) e += (t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n') ? 2 : 1;
        line.end = e;
        classify(t, line);
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

QString trimmedName(const QString& name) {
    qsizetype b = 0;
    qsizetype e = name.size();
    while (b < e && name[b].unicode() < 0x80 && isBlank(char(name[b].unicode()))) ++b;
    while (e > b && name[e - 1].unicode() < 0x80 && isBlank(char(name[e - 1].unicode()))) --e;
    return name.mid(b, e - b);
}

bool nameIs(const QByteArray& t, const Line& line, const QString& name) {
    const QString stored =
        QString::fromUtf8(t.constData() + line.nameBegin, line.nameEnd - line.nameBegin);
    return stored.compare(name, Qt::CaseInsensitive) == 0;
}

// Where a section and its key stand in the text.
struct Place {
    qsizetype section = -1;  // index of the first header of that name
    qsizetype key = -1;      // index of the first line of that key within it
    qsizetype lastKey = -1;  // index of the section's last key line
};

Place locate(const QByteArray& t, const std::vector<Line>& lines, const QString& section,
             const QString& key) {
    Place p;
    const QString sectionName = trimmedName(section);
    const QString keyName = trimmedName(key);
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const Line& line = lines[i];
        if (line.kind == Kind::Section) {
            if (p.section >= 0) break;  // only the first section of a name counts
            if (nameIs(t, line, sectionName)) p.section = i;
        } else if (p.section >= 0 && line.kind == Kind::Key) {
            p.lastKey = i;
            if (p.key < 0 && nameIs(t, line, keyName)) p.key = i;
        }
    }
    return p;
}

// Line breaks inside a name or value would change the structure of the file.
QByteArray oneLine(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

}  // namespace

std::optional<QString> FindValue(const QByteArray& text, const QString& section, const QString& key,
                                 bool stripQuotes) {
    const std::vector<Line> lines = splitLines(text);
    const Place p = locate(text, lines, section, key);
    if (p.key < 0) return std::nullopt;
    const Line& line = lines[p.key];
    QString value =
        QString::fromUtf8(text.constData() + line.valueBegin, line.valueEnd - line.valueBegin);
    if (stripQuotes && value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (value.size() > kMaxValueLength) {
        qsizetype cut = kMaxValueLength;
        if (value[cut - 1].isHighSurrogate()) --cut;  // never half a character
        value.truncate(cut);
    }
    return value;
}

QByteArray WithValue(const QByteArray& text, const QString& section, const QString& key,
                     const QString& value) {
    const std::vector<Line> lines = splitLines(text);
    const Place p = locate(text, lines, section, key);
    const QByteArray newValue = oneLine(value);
    QByteArray out = text;
    if (p.key >= 0) {
        // Only the value changes: indentation, the key's spelling, the blanks around "="
        // and the line end stay.
        const Line& line = lines[p.key];
        // A key on a last line without a line end gets one, as every line the writer adds.
        const QByteArray end = line.end == line.contentEnd ? QByteArray("\r\n") : QByteArray();
        out.replace(line.valueBegin, line.contentEnd - line.valueBegin, newValue + end);
        return out;
    }
    const QByteArray keyLine = oneLine(trimmedName(key)) + '=' + newValue + "\r\n";
    if (p.section >= 0) {
        const Line& after = lines[p.lastKey >= 0 ? p.lastKey : p.section];
        QByteArray insert = keyLine;
        if (after.end == after.contentEnd) insert.prepend("\r\n");  // last line had no end
        out.insert(after.end, insert);
        return out;
    }
    if (!out.isEmpty() && out != kUtf8Bom && !out.endsWith('\n') && !out.endsWith('\r'))
        out.append("\r\n");
    out.append('[' + oneLine(trimmedName(section)) + "]\r\n" + keyLine);
    return out;
}

}  // namespace ini
