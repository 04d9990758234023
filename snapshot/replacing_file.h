#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

// Replaces a file that other programs read (a web server serving the image, a script reading
// the info file): the bytes go to a new hidden file in the same folder (OwnTemporaryName), which is
// renamed over the old name in one step. A reader sees the old file or the new one, whole, never a
// part; until Commit the old file stays as it was. Only a regular file is ever replaced: anything
// else at the path (a FIFO, a device, a folder) fails the open with EPERM, and nothing is ever
// opened but the new temporary file. Destroyed without a successful commit, it removes its
// temporary file. Each step returns false on failure and keeps the errno in error().
class ReplacingFile {
  public:
    // What a symbolic link at the path means. Anyone who may write into a folder can put a
    // link there; writing through it would replace whatever file it points to.
    enum class Links {
        Replace,    // the link is replaced as a name: its target is never opened or changed
        FollowOwn,  // a link owned by this program's user or by root (one the user set up)
                    // stays a link, and the file it points to is replaced; a chain is followed
                    // as long as each link is owned so; any other link is replaced as a name
    };

    // '/' separates the path's parts.
    explicit ReplacingFile(const QString& path, Links links = Links::Replace);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open();  // creates the temporary file (with the old file's permissions, if any)
    bool Write(const void* data, std::size_t size);  // all bytes, or false
    bool Close();   // closes the temporary file: its bytes are written
    bool Commit();  // closes, then renames over the path; the temporary file is gone either way
    // Closes, then gives the temporary file the name `path` (in the same folder) only when no
    // file has that name: false with error() EEXIST keeps the temporary file for another name.
    bool CommitNew(const QString& path);
    int error() const { return error_; }
    // The temporary file's descriptor while it is open, for a writer that seeks in it.
    int Descriptor() const { return fd_; }

  private:
    bool fail();
    void discard();

    QByteArray path_;
    Links links_;
    QByteArray temp_;
    int fd_ = -1;
    int error_ = 0;
};
