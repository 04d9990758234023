/*
 * Splits a command line in one pass from left to right, and fills placeholders into words that are
 * already split. The splitter gathers characters in word and uses inWord to tell an empty quoted
 * word from no word at all. The expander handles each word on its own, so it returns as many words
 * as it was given. Neither keeps state between calls.
 */
#include "snapshot/command_words.h"

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
}  // namespace

std::optional<QStringList> SplitCommandWords(const QString& line) {
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (isBlank(c)) {
            if (inWord) words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quotes are looked at, so that '' still counts as a word.
        inWord = true;
        if (c == u'\'') {
            const qsizetype end = line.indexOf(u'\'', i + 1);
            if (end < 0) return std::nullopt;
            word += line.mid(i + 1, end - i - 1);
            // Leaves i on the closing quote, so text that follows directly joins the same word:
            // a'b c'd gives the one word "ab cd".
            i = end;
        } else if (c == u'"') {
            for (++i;; ++i) {
                if (i >= line.size()) return std::nullopt;
                const QChar q = line[i];
                if (q == u'"') break;
                if (q == u'\\' && i + 1 < line.size()) {
                    const QChar n = line[i + 1];
                    if (n == u'"' || n == u'\\' || n == u'$' || n == u'`') {
                        word += n;
                        ++i;
                        continue;
                    }
                    if (n == u'\n') {
                        ++i;
                        continue;
                    }
                }
                // A backslash before any other character stays: "a\b" in double quotes gives a\b.
                word += q;
            }
        } else if (c == u'\\') {
            if (++i >= line.size()) return std::nullopt;
            if (line[i] != u'\n') word += line[i];
        } else {
            word += c;
        }
    }
    if (inWord) words.append(word);
    return words;
}

QStringList ExpandCommandWords(const QStringList& words, const QString& imagePath,
                               const QString& infoPath) {
    QStringList out;
    out.reserve(words.size());
    for (const QString& w : words) {
        QString expanded;
        for (qsizetype i = 0; i < w.size(); ++i) {
            // Inserted text is never scanned again, so a %f inside a path stays. %%f gives %f; an
            // unknown %x or a final % is kept as written.
            if (w[i] == u'%' && i + 1 < w.size()) {
                const QChar n = w[i + 1];
                if (n == u'f' || n == u'i' || n == u'%') {
                    expanded += n == u'f' ? imagePath : n == u'i' ? infoPath : QStringLiteral("%");
                    ++i;
                    continue;
                }
            }
            expanded += w[i];
        }
        out.append(expanded);
    }
    return out;
}
