#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A small file system of its own (tmpfs with the mount options given, "size=8k" or
// "nr_inodes=2"), for a full disk or one without free inodes. Mounting needs root: Mounted()
// is false elsewhere.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const char* options)
        : mounted_(::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                           options) == 0) {}
    ~SmallFileSystem() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    QString Path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    bool mounted_;
};

// While it lives, the process can open no further descriptor (EMFILE).
class NoFreeDescriptors {
  public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        const int lowestFree = ::dup(0);  // every number below it is in use
        ::close(lowestFree);
        rlimit none = old_;
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

  private:
    rlimit old_{};
};
