#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

// Replaces a file that other programs read (a web server serving the image, a script reading
// the info file): the bytes go to a new hidden file in the same folder, which is renamed over
// the old name in one step. A reader sees the old file or the new one, whole, never a part;
// until Commit the old file stays as it was. Destroyed without a successful Commit, it removes
// its temporary file. Each step returns false on failure and keeps the errno in error().
class ReplacingFile {
  public:
    explicit ReplacingFile(const QString& path);  // '/' separates the path's parts
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open();  // creates the temporary file (with the old file's permissions, if any)
    bool Write(const void* data, std::size_t size);  // all bytes, or false
    bool Close();   // closes the temporary file: its bytes are written
    bool Commit();  // closes, then renames over the path; the temporary file is gone either way
    int error() const { return error_; }

  private:
    bool fail();
    void discard();

    QByteArray path_;
    QByteArray temp_;
    int fd_ = -1;
    int error_ = 0;
};
