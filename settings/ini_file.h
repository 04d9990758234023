#pragma once

#include <QRegularExpression>
#include <QString>

// An INI file with the Windows profile-file rules: sections and keys matched without regard
// to letter case, blanks around names and values ignored, ";" comments and other lines kept
// by writers byte for byte, CR LF line ends. The file name is matched case-insensitively in
// its folder, so any existing case variant of it is the file. Nothing holds the file open:
// every read opens and closes it, and every write is on disk when it returns.
class IniFile {
  public:
    explicit IniFile(QString path);  // nothing opened yet; a missing file is no error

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

    // Changes only the line of the key, or adds it at the end of its section (the section
    // at the end of the file). Raises EIniFileException ("Unable to write to %s") when the
    // file can't be written; the file then stays as it was.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    // Every write is already on disk; kept for writers that flush before they let go.
    void UpdateFile();

    QString FileName() const { return path_; }  // full path as given

    // The names a write gives its temporary file beside the settings file named fileName
    // (any letter case of it, six letters or digits after a dot): what a crash leaves.
    static QRegularExpression TemporaryName(const QString& fileName);

  private:
    QString path_;
};
