#include "snapshot/jpeg_size.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"

namespace {

bool readByte(QFile& f, std::uint8_t& b) {
    char c = 0;
    if (!f.getChar(&c)) return false;
    b = static_cast<std::uint8_t>(c);
    return true;
}

// Path texts may carry "\" separators; a leading ":" would make QFile look into Qt's
// resources instead of the file system.
QString openableName(const QString& fileName) {
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char(':'))) name.prepend(QLatin1String("./"));
    return name;
}

// Opens a regular file only: opening a FIFO would wait for a writer for good, and a device
// may never end. The open itself never waits (O_NONBLOCK); what it opened is checked after.
bool openRegular(const QString& name, QFile& f) {
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

bool isFrameHeader(std::uint8_t code) { return code == 0xC0 || code == 0xC1; }

// TEM and RST0..RST7 stand alone, with no length after them.
bool hasNoLength(std::uint8_t code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD7); }

}  // namespace

std::uint16_t ReadMWord(QFile& f, bool* ok) {
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    const bool both = readByte(f, high) && readByte(f, low);
    if (ok) *ok = both;
    return static_cast<std::uint16_t>(high << 8 | low);
}

void GetJPGSize(const QString& fileName, std::uint16_t& width, std::uint16_t& height) {
    QFile f;
    if (fileName.isEmpty() || !openRegular(openableName(fileName), f)) throw EFOpenError(fileName);

    char signature[2] = {0, 0};
    if (f.read(signature, 2) != 2 || static_cast<std::uint8_t>(signature[0]) != 0xFF ||
        static_cast<std::uint8_t>(signature[1]) != 0xD8)
        return;

    std::uint8_t marker = 0;
    if (!readByte(f, marker) || marker != 0xFF) return;

    // Every pass reads at least one byte further into the file, so the walk always ends.
    while (marker == 0xFF) {
        if (!readByte(f, marker)) return;
        if (marker == 0xFF) continue;  // fill byte
        if (isFrameHeader(marker)) {
            char lengthAndPrecision[3];
            if (f.read(lengthAndPrecision, 3) != 3) return;
            bool heightRead = false;
            bool widthRead = false;
            const std::uint16_t h = ReadMWord(f, &heightRead);
            const std::uint16_t w = ReadMWord(f, &widthRead);
            // A frame header cut off by the end of the file gives no results: half a
            // dimension is no dimension.
            if (heightRead && widthRead) {
                width = w;
                height = h;
            }
            return;
        }
        if (hasNoLength(marker)) {
            marker = 0xFF;
            continue;
        }
        bool lengthRead = false;
        const std::uint16_t length = ReadMWord(f, &lengthRead);
        // A made-up length for missing bytes would move back onto this marker forever.
        if (!lengthRead) return;
        // Signed move: a length of 0 or 1 lands on its own length bytes, which are never FF.
        if (!f.seek(f.pos() + static_cast<qint64>(length) - 2)) return;
        if (!readByte(f, marker)) return;
    }
}
