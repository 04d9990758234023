#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

// Facts about one file, as a file manager shows them. A new record is empty.
struct TFileInfo {
    QString Icon;           // the icon theme's name for the file's type ("image-jpeg")
    int IconIndex = 0;      // no system image list here: always 0
    QString DisplayName;    // the file's name as shown (at most 260 characters)
    QString TypeName;       // the description of its type (at most 80 characters)
    std::int32_t Size = 0;  // the low 32 bits of its size, taken as signed
    QString SizeText;       // FormatFileSize(Size)
    QDateTime Modified;     // last write, local time, to the even second below
    bool IsArchive = false;
    bool IsReadOnly = false;
    bool IsSystem = false;
    bool IsHidden = false;
    bool IsVolumeId = false;
    bool IsDirectory = false;
};

// Fills the record for the file named (a "\" in the name separates folders). A name that is
// empty once blanks and control characters are trimmed leaves the record as it was. The type
// facts are taken for any name; the size, time and flags only from a regular file (a name
// starting with "." included): a directory, a missing file or anything but a regular file is
// not found and leaves them as they were. The size text uses the locale's decimal separator.
void scGetFileInfo(const QString& fileName, TFileInfo& info,
                   const QLocale& locale = QLocale::system());
