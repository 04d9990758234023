#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "settings/ini_text.h"

// What every reader of INI values offers, with the Windows profile-file rules: sections and
// keys matched without regard to letter case, blanks around names and values ignored.
class IniReader {
  public:
    virtual ~IniReader() = default;

    // The value if the key exists (an empty value included), else the default without its
    // trailing blanks; at most 2047 characters. A value in a matching pair of quotes (" or ')
    // is read without them.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Whether the file holds the key (with any value, an empty one included).
    bool Contains(const QString& section, const QString& key) const;
    // As ReadString, but quotes around the value stay: for values such as command lines, in
    // which quotes carry meaning of their own.
    QString ReadStringAsIs(const QString& section, const QString& key, const QString& def) const;
    // The value in the number syntax of TryStrToInt, else the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Any integer but 0 is true, 0 is false; anything else gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // Every key of the section with its value, in file order (quotes stripped).
    std::vector<std::pair<QString, QString>> SectionValues(const QString& section) const {
        return ini::SectionValues(Text(), section);
    }

  protected:
    // The file's bytes as this reader holds them.
    virtual QByteArray Text() const = 0;
    // The key's value as a read returns it (with stripQuotes without its quotes); nothing
    // when the file lacks the key.
    virtual std::optional<QString> Find(const QString& section, const QString& key,
                                        bool stripQuotes) const = 0;
};

// One key's new value, for a write of several.
struct IniChange {
    QString section;
    QString key;
    QString value;
    bool remove = false;  // the key's line goes (the value is not used)
};

// An INI file: ";" comments and other lines kept by writers byte for byte, CR LF line ends.
// The file name is matched case-insensitively in its folder, so any existing case variant of
// it is the file. Nothing holds the file open: every read opens and closes it, and every
// write is on disk when it returns. Only a regular file is read or replaced: a pipe or a
// device of that name is neither waited on nor replaced.
class IniFile : public IniReader {
  public:
    explicit IniFile(QString path);  // nothing opened yet; a missing file is no error

    // The file's bytes; empty when it is missing, cannot be read or is no regular file.
    QByteArray ReadText() const;

    // Changes only the line of the key, or adds it at the end of its section (the section
    // at the end of the file). Raises EIniFileException ("Unable to write to %s") when the
    // file can't be written; the file then stays as it was.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    // Several keys, in this order, in one replacement of the file: all of them or none.
    void WriteStrings(const std::vector<IniChange>& changes);
    // Every write is already on disk; kept for writers that flush before they let go.
    void UpdateFile();

    QString FileName() const { return path_; }  // full path as given

  protected:
    QByteArray Text() const override { return ReadText(); }
    std::optional<QString> Find(const QString& section, const QString& key,
                                bool stripQuotes) const override;

  private:
    QString path_;
};

// An INI file read once: its bytes are read when this is made, and the keys named here are
// found in one pass over them. A read of any other key looks in the same bytes.
class IniValues : public IniReader {
  public:
    IniValues(const IniFile& file, std::vector<ini::KeyName> keys);

    QString FileName() const { return fileName_; }

  protected:
    QByteArray Text() const override { return text_; }
    std::optional<QString> Find(const QString& section, const QString& key,
                                bool stripQuotes) const override;

  private:
    QString fileName_;
    QByteArray text_;
    std::vector<ini::KeyName> keys_;
    std::vector<std::optional<ini::ValueSpan>> spans_;
};
