#include "common/leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Only old files whose whole name matches go; young ones (a copy writing right now), other
// names, folders and links stay.
TEST(Leftovers, OnlyOldFilesOfThePatternAreRemoved) {
    QTemporaryDir dir;
    const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
    // Two leftovers, and old files whose names only look like one.
    for (const char* name : {".zornik-1a2b3c4d.tmp", ".zornik-ff.tmp", "x.zornik-1a2b3c4d.tmp",
                             ".zornik-1a2b3c4d.tmp.jpg", ".zornik-notes.tmp", "obrazek.jpg"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();  // a write after the time would set it again
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // A young leftover, a folder and a link that match.
    QFile young(dir.filePath(QStringLiteral(".zornik-0.tmp")));
    ASSERT_TRUE(young.open(QIODevice::WriteOnly));
    young.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".zornik-1.tmp")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("obrazek.jpg")),
                            dir.filePath(QStringLiteral(".zornik-2.tmp"))));

    const QRegularExpression pattern(QStringLiteral("^\\.zornik-[0-9a-f]{1,8}\\.tmp$"));
    EXPECT_EQ(RemoveLeftovers(dir.path(), pattern), 2);
    const QStringList left =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    EXPECT_EQ(left, QStringList({".zornik-0.tmp", ".zornik-1.tmp", ".zornik-1a2b3c4d.tmp.jpg",
                                 ".zornik-2.tmp", ".zornik-notes.tmp", "obrazek.jpg",
                                 "x.zornik-1a2b3c4d.tmp"}));
}
