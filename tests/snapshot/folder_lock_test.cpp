#include "snapshot/folder_lock.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Two holders stand for two copies of the program (the lock belongs to each open folder, so
// one process shows it as well as two).
TEST(FolderLock, OneCopyHoldsAFolderAndTheOtherIsRefusedOnceThenAgain) {
    QTemporaryDir dir;
    auto first = std::make_unique<FolderLock>();
    FolderLock second;
    EXPECT_EQ(first->Take(dir.path()), FolderLock::Claim::Ours);
    EXPECT_EQ(first->Take(dir.path()), FolderLock::Claim::Ours);
    EXPECT_EQ(second.Take(dir.path()), FolderLock::Claim::InUse);
    EXPECT_EQ(second.Take(dir.path()), FolderLock::Claim::StillInUse);

    // Another folder is free; back on the held one, the refusal counts as new.
    QTemporaryDir other;
    EXPECT_EQ(second.Take(other.path()), FolderLock::Claim::Ours);
    EXPECT_EQ(second.Take(dir.path()), FolderLock::Claim::InUse);

    // The first copy ends: the folder is free for the second.
    first.reset();
    EXPECT_EQ(second.Take(dir.path()), FolderLock::Claim::Ours);
}

// A folder removed and made again is a new folder: it is locked afresh, so a copy that
// started meanwhile cannot take it. A missing folder has nothing to guard.
TEST(FolderLock, AFolderMadeAgainIsLockedAfresh) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("snimky"));
    ASSERT_TRUE(QDir().mkdir(path));
    FolderLock first, second;
    EXPECT_EQ(first.Take(path), FolderLock::Claim::Ours);
    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_EQ(first.Take(path), FolderLock::Claim::Ours) << "missing: the writes report it";
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_EQ(first.Take(path), FolderLock::Claim::Ours);
    EXPECT_EQ(second.Take(path), FolderLock::Claim::InUse);
}
