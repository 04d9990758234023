#include "common/leftovers.h"
#include "common/own_temporary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Only old regular files with the program's own temporary names go; young ones (a copy
// writing right now), every other name (whatever it looks like), folders, links and pipes
// stay.
TEST(Leftovers, OnlyOldFilesOfTheProgramsOwnNamesAreRemoved) {
    QTemporaryDir dir;
    const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
    // Two leftovers, and old files of users, some with names like those of other programs'
    // temporaries (a dot and six letters or digits after a name).
    for (const char* name :
         {".zornik-1a2b3c4d.tmp", ".zornik-ff.tmp", "x.zornik-1a2b3c4d.tmp",
          ".zornik-1a2b3c4d.tmp.jpg", ".zornik-notes.tmp", "obrazek.jpg", "setting.ini.backup",
          "setting.ini.old123", "Setting.ini.Qx7Lp2", "kamera1.ini.zaloha", ".bashrc", ".abcdef"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();  // a write after the time would set it again
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // A young leftover, and a folder, a link and a pipe with the program's names.
    QFile young(dir.filePath(QStringLiteral(".zornik-0.tmp")));
    ASSERT_TRUE(young.open(QIODevice::WriteOnly));
    young.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".zornik-1.tmp")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("obrazek.jpg")),
                            dir.filePath(QStringLiteral(".zornik-2.tmp"))));
    ASSERT_EQ(mkfifo(qPrintable(dir.filePath(QStringLiteral(".zornik-3.tmp"))), 0600), 0);

    // The link and the pipe as old as the leftovers, so only their kind keeps them.
    const struct timespec times[2] = {{old.toSecsSinceEpoch(), 0}, {old.toSecsSinceEpoch(), 0}};
    for (const char* name : {".zornik-2.tmp", ".zornik-3.tmp"})
        ASSERT_EQ(utimensat(AT_FDCWD, qPrintable(dir.filePath(QString::fromLatin1(name))), times,
                            AT_SYMLINK_NOFOLLOW),
                  0);
    EXPECT_EQ(RemoveLeftovers(dir.path()), 2);
    const QStringList left =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    EXPECT_EQ(left, QStringList({".abcdef", ".bashrc", ".zornik-0.tmp", ".zornik-1.tmp",
                                 ".zornik-1a2b3c4d.tmp.jpg", ".zornik-2.tmp", ".zornik-3.tmp",
                                 ".zornik-notes.tmp", "Setting.ini.Qx7Lp2", "kamera1.ini.zaloha",
                                 "obrazek.jpg", "setting.ini.backup", "setting.ini.old123",
                                 "x.zornik-1a2b3c4d.tmp"}));
}

// Every temporary file the program makes has a name the clean-up knows as its own.
TEST(Leftovers, TheProgramsTemporariesHaveItsOwnNames) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    for (int i = 0; i < 20; ++i) {
        QByteArray name;
        const int fd = CreateOwnTemporary(folder, name);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_TRUE(name.startsWith(folder));
        EXPECT_TRUE(
            OwnTemporaryName().match(QString::fromLatin1(name.mid(folder.size()))).hasMatch())
            << name.constData();
    }
}
