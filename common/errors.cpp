#include "common/errors.h"

#include <cerrno>
#include <cstring>

namespace {
// what() ends at the first NUL byte: a NUL that came with a settings value is shown as the
// symbol for it, so the rest of the message is not lost.
std::string messageBytes(QString message) {
    message.replace(QChar(u'\0'), QChar(u'\u2400'));
    return message.toStdString();
}
}  // namespace

ZornikError::ZornikError(const QString& message) : std::runtime_error(messageBytes(message)) {}

namespace {
QString withReason(const QString& message, const QString& reason) {
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}
}  // namespace

QString SystemReason(int err) {
    if (err == 0) return {};
    char buffer[256];
    // The GNU strerror_r: the text may be a static one rather than the buffer.
    return QString::fromLocal8Bit(strerror_r(err, buffer, sizeof buffer));
}

QString ResourceReason(int err) {
    switch (err) {
        case ENOSPC:  // also what a file system without free inodes says
        case EDQUOT:
        case EMFILE:
        case ENFILE:
            return SystemReason(err);
        default:
            return {};
    }
}

EFCreateError::EFCreateError(const QString& fileName)
    : ZornikError(QStringLiteral("Cannot create file %1").arg(fileName)) {}

EFCreateError::EFCreateError(const QString& fileName, int err)
    : ZornikError(
          withReason(QStringLiteral("Cannot create file %1").arg(fileName), SystemReason(err))),
      err_(err) {}

EFOpenError::EFOpenError(const QString& fileName)
    : ZornikError(QStringLiteral("Cannot open file %1").arg(fileName)) {}

EJPEG::EJPEG(int msgCode)
    : ZornikError(QStringLiteral("JPEG error #%1").arg(msgCode)), code_(msgCode) {}

EConvertError::EConvertError(const QString& text)
    : ZornikError(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}

EIniFileException::EIniFileException(const QString& fileName)
    : ZornikError(QStringLiteral("Unable to write to %1").arg(fileName)) {}

EListError::EListError(int index)
    : ZornikError(QStringLiteral("List index out of bounds (%1)").arg(index)) {}

EIntfCastError::EIntfCastError() : ZornikError(QStringLiteral("Interface not supported")) {}

ERegistryException::ERegistryException(const QString& valueName)
    : ZornikError(QStringLiteral("Failed to set data for '%1'").arg(valueName)) {}

static QString inOutText(int code) {
    switch (code) {
        case 2:
            return QStringLiteral("File not found");
        case 3:
            return QStringLiteral("Invalid filename");
        case 4:
            return QStringLiteral("Too many open files");
        case 5:
            return QStringLiteral("File access denied");
        case 100:
            return QStringLiteral("Read beyond end of file");
        case 101:
            return QStringLiteral("Disk full");
        case 106:
            return QStringLiteral("Invalid numeric input");
        default:
            return QStringLiteral("I/O error %1").arg(code);
    }
}

EInOutError::EInOutError(int code) : ZornikError(inOutText(code)), code_(code) {}

EInOutError::EInOutError(int code, const QString& message) : ZornikError(message), code_(code) {}

EInOutError EInOutError::FromErrno(int err) {
    const int code = codeFromErrno(err);
    return EInOutError(code, withReason(inOutText(code), ResourceReason(err)));
}

int EInOutError::codeFromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
            return 3;  // a missing folder or a bad name: "Invalid filename"
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
            return 5;
        case ENOSPC:
        case EDQUOT:
            return 112;  // the Windows code for a full disk
        case ETXTBSY:
        case EBUSY:
            return 32;  // the Windows sharing violation
        default:
            return err;
    }
}

ECameraError::ECameraError(const QString& platformText, unsigned code)
    : ZornikError(QStringLiteral("%1 ($%2).")
                      .arg(platformText.left(255), QString::number(code, 16).toUpper())),
      code_(code) {}
