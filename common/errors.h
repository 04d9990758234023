#pragma once

#include <QString>
#include <stdexcept>

// Every failure the user may see is one of these; what() is the exact message text (UTF-8).
class ZornikError : public std::runtime_error {
  public:
    explicit ZornikError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The system's own reason (its error text, in the user's language where the C library has
// one) for the failures that the defined messages leave unexplained: a full disk, no inodes
// left, no descriptors left. Empty for any other errno value.
QString ResourceReason(int err);

// The system's own text for any errno value (EACCES: "Permission denied"); empty for 0.
QString SystemReason(int err);

// "Cannot create file %s"; with the errno of the failure, followed by ": " and the system's
// text for it (SystemReason), so a refused folder says why as a full one does.
class EFCreateError : public ZornikError {
  public:
    explicit EFCreateError(const QString& fileName);
    EFCreateError(const QString& fileName, int err);
    int systemError() const { return err_; }  // the errno given, else 0

  private:
    int err_ = 0;
};

// "Cannot open file %s"
class EFOpenError : public ZornikError {
  public:
    explicit EFOpenError(const QString& fileName);
};

// "JPEG error #%d"
class EJPEG : public ZornikError {
  public:
    explicit EJPEG(int msgCode);
    int code() const { return code_; }

  private:
    int code_;
};

// "'%s' is not a valid integer value"
class EConvertError : public ZornikError {
  public:
    explicit EConvertError(const QString& text);
};

// "Unable to write to %s"
class EIniFileException : public ZornikError {
  public:
    explicit EIniFileException(const QString& fileName);
};

// "List index out of bounds (%d)"
class EListError : public ZornikError {
  public:
    explicit EListError(int index);
};

// "Interface not supported"
class EIntfCastError : public ZornikError {
  public:
    EIntfCastError();
};

// "Failed to set data for '%s'"
class ERegistryException : public ZornikError {
  public:
    explicit ERegistryException(const QString& valueName);
};

// I/O errors by code: 2 "File not found", 3 "Invalid filename", 4 "Too many open files",
// 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
// 106 "Invalid numeric input", any other "I/O error %d".
class EInOutError : public ZornikError {
  public:
    explicit EInOutError(int code);
    int code() const { return code_; }
    // Maps an errno value to the code the user sees (ENOENT on a folder -> 3, EACCES -> 5, ...).
    static int codeFromErrno(int err);
    // The error of that code, its message followed by ": " and ResourceReason when there is one.
    static EInOutError FromErrno(int err);

  private:
    EInOutError(int code, const QString& message);
    int code_;
};

// A camera failure: the platform's text followed by " ($%x)." with the code in hexadecimal.
class ECameraError : public ZornikError {
  public:
    ECameraError(const QString& platformText, unsigned code);
    unsigned code() const { return code_; }

  private:
    unsigned code_;
};
