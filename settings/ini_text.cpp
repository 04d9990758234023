#include "settings/ini_text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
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

// Walks the text line by line, holding nothing but the line it stands on: a file of any
// size costs no memory beyond its bytes.
class LineWalk {
  public:
    // A UTF-8 byte order mark is no part of the first line (and is kept before it).
    explicit LineWalk(const QByteArray& t) : t_(t), pos_(t.startsWith(kUtf8Bom) ? 3 : 0) {}

    bool next(Line& line) {
        const qsizetype size = t_.size();
        if (pos_ >= size) return false;
        const char* data = t_.constData();
        line = Line();
        line.begin = pos_;
        // A line ends with CR LF, LF or a lone CR (files from old Macs), as the profile
        // functions read them.
        const qsizetype e = std::min(next(nextLf_, '\n'), next(nextCr_, '\r'));
        line.contentEnd = e;
        line.end = e;
        if (e < size) line.end += (data[e] == '\r' && e + 1 < size && data[e + 1] == '\n') ? 2 : 1;
        classify(t_, line);
        pos_ = line.end;
        return true;
    }

  private:
    // The next c at or after the current position (the text's size when there is none). Each
    // is searched for afresh only once the walk has passed it, so that a file whose lines
    // end in one of the two is searched once for the other, not once per line.
    qsizetype next(qsizetype& cached, char c) {
        if (cached < pos_) {
            const void* found = std::memchr(t_.constData() + pos_, c, t_.size() - pos_);
            cached = found ? static_cast<const char*>(found) - t_.constData() : t_.size();
        }
        return cached;
    }

    const QByteArray& t_;
    qsizetype pos_;
    qsizetype nextLf_ = -1;
    qsizetype nextCr_ = -1;
};

QString trimmedName(const QString& name) {
    qsizetype b = 0;
    qsizetype e = name.size();
    while (b < e && name[b].unicode() < 0x80 && isBlank(char(name[b].unicode()))) ++b;
    while (e > b && name[e - 1].unicode() < 0x80 && isBlank(char(name[e - 1].unicode()))) --e;
    return name.mid(b, e - b);
}

bool isAscii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A section or key name asked for, ready to be compared with the names in the text.
struct WantedName {
    explicit WantedName(const QString& requested)
        : name(trimmedName(requested)), bytes(name.toUtf8()), ascii(isAscii(bytes, bytes.size())) {}
    QString name;
    QByteArray bytes;
    bool ascii;
};

// A name as the text holds it: bytes [begin, end).
struct StoredName {
    StoredName(const QByteArray& t, qsizetype begin, qsizetype end)
        : p(t.constData() + begin), n(end - begin), ascii(isAscii(p, n)) {}
    const char* p;
    qsizetype n;
    bool ascii;
};

// Names match without regard to letter case. Plain ASCII names (every key of the program's
// own) are compared byte by byte; other names by Unicode case folding, as QString compares.
bool matches(const StoredName& stored, const WantedName& wanted) {
    if (wanted.ascii && stored.ascii) {
        if (stored.n != wanted.bytes.size()) return false;
        for (qsizetype i = 0; i < stored.n; ++i)
            if (asciiLower(stored.p[i]) != asciiLower(wanted.bytes[i])) return false;
        return true;
    }
    return QString::fromUtf8(stored.p, stored.n).compare(wanted.name, Qt::CaseInsensitive) == 0;
}

// Where a section and its key stand in the text.
struct Place {
    std::optional<Line> section;  // the first header of that name
    std::optional<Line> key;      // the first line of that key within it
    std::optional<Line> lastKey;  // the section's last key line
};

Place locate(const QByteArray& t, const QString& section, const QString& key) {
    Place p;
    const WantedName sectionName(section);
    const WantedName keyName(key);
    LineWalk lines(t);
    Line line;
    while (lines.next(line)) {
        if (line.kind == Kind::Section) {
            if (p.section) break;  // only the first section of a name counts
            if (matches(StoredName(t, line.nameBegin, line.nameEnd), sectionName)) p.section = line;
        } else if (p.section && line.kind == Kind::Key) {
            p.lastKey = line;
            if (!p.key && matches(StoredName(t, line.nameBegin, line.nameEnd), keyName))
                p.key = line;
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

std::vector<std::optional<ValueSpan>> FindValues(const QByteArray& text,
                                                 const std::vector<KeyName>& keys) {
    std::vector<std::optional<ValueSpan>> found(keys.size());
    // The sections asked for, each with its keys; a section is searched in its first
    // occurrence only, and once every one of them is behind, the rest of the text is not.
    struct Section {
        WantedName name;
        std::vector<std::size_t> keys;
        bool passed = false;
    };
    std::vector<Section> sections;
    std::vector<WantedName> keyNames;
    keyNames.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keyNames.emplace_back(keys[i].key);
        const WantedName section(keys[i].section);
        auto same = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
            return s.name.name.compare(section.name, Qt::CaseInsensitive) == 0;
        });
        if (same == sections.end()) same = sections.insert(sections.end(), Section{section, {}});
        same->keys.push_back(i);
    }
    Section* open = nullptr;
    std::size_t passed = 0;
    LineWalk lines(text);
    Line line;
    while (passed < sections.size() && lines.next(line)) {
        if (line.kind == Kind::Section) {
            if (open) {
                open->passed = true;
                ++passed;
                open = nullptr;
            }
            const StoredName name(text, line.nameBegin, line.nameEnd);
            for (Section& s : sections) {
                if (!s.passed && matches(name, s.name)) {
                    open = &s;
                    break;
                }
            }
        } else if (open && line.kind == Kind::Key) {
            const StoredName name(text, line.nameBegin, line.nameEnd);
            for (std::size_t i : open->keys) {
                if (!found[i] && matches(name, keyNames[i]))
                    found[i] = ValueSpan{line.valueBegin, line.valueEnd};
            }
        }
    }
    return found;
}

QString ValueAt(const QByteArray& text, ValueSpan span, bool stripQuotes) {
    qsizetype b = span.begin;
    qsizetype e = span.end;
    if (stripQuotes && e - b >= 2 && (text[b] == '"' || text[b] == '\'') &&
        text[e - 1] == text[b]) {
        ++b;
        --e;
    }
    // No character takes more than four bytes: decoding the rest of a long value is waste.
    const qsizetype bytes = std::min<qsizetype>(e - b, qsizetype(kMaxValueLength) * 4 + 4);
    QString value = QString::fromUtf8(text.constData() + b, bytes);
    if (value.size() > kMaxValueLength) {
        qsizetype cut = kMaxValueLength;
        if (value[cut - 1].isHighSurrogate()) --cut;  // never half a character
        value.truncate(cut);
    }
    return value;
}

std::optional<QString> FindValue(const QByteArray& text, const QString& section, const QString& key,
                                 bool stripQuotes) {
    const std::optional<ValueSpan> span = FindValues(text, {{section, key}}).front();
    if (!span) return std::nullopt;
    return ValueAt(text, *span, stripQuotes);
}

QByteArray WithValue(const QByteArray& text, const QString& section, const QString& key,
                     const QString& value) {
    const Place p = locate(text, section, key);
    const QByteArray newValue = oneLine(value);
    QByteArray out = text;
    if (p.key) {
        // Only the value changes: indentation, the key's spelling, the blanks around "="
        // and the line end stay.
        const Line& line = *p.key;
        // A key on a last line without a line end gets one, as every line the writer adds.
        const QByteArray end = line.end == line.contentEnd ? QByteArray("\r\n") : QByteArray();
        out.replace(line.valueBegin, line.contentEnd - line.valueBegin, newValue + end);
        return out;
    }
    const QByteArray keyLine = oneLine(trimmedName(key)) + '=' + newValue + "\r\n";
    if (p.section) {
        const Line& after = p.lastKey ? *p.lastKey : *p.section;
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

std::vector<std::pair<QString, QString>> SectionValues(const QByteArray& text,
                                                       const QString& section) {
    std::vector<std::pair<QString, QString>> values;
    const WantedName sectionName(section);
    bool inside = false;
    bool seen = false;
    LineWalk lines(text);
    Line line;
    while (lines.next(line)) {
        if (line.kind == Kind::Section) {
            if (seen) break;  // only the first section of a name counts
            inside = seen = matches(StoredName(text, line.nameBegin, line.nameEnd), sectionName);
        } else if (inside && line.kind == Kind::Key) {
            const QString key =
                QString::fromUtf8(text.constData() + line.nameBegin, line.nameEnd - line.nameBegin);
            const bool again = std::any_of(values.begin(), values.end(), [&key](const auto& v) {
                return v.first.compare(key, Qt::CaseInsensitive) == 0;
            });
            if (!again)
                values.emplace_back(key, ValueAt(text, {line.valueBegin, line.valueEnd}, true));
        }
    }
    return values;
}

QByteArray WithoutKey(const QByteArray& text, const QString& section, const QString& key) {
    const Place p = locate(text, section, key);
    if (!p.key) return text;
    QByteArray out = text;
    out.remove(p.key->begin, p.key->end - p.key->begin);
    return out;
}

}  // namespace ini
