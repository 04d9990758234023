/*
 * Checks how a folder is chosen, first through AcceptFolder with a lambda in place of the
 * question, then through the FolderPicker dialog in its modal loop. Both work below a temporary
 * directory, so what is on disk shows whether a refusal left nothing behind. In the dialog tests
 * everything must be arranged before the call that blocks: the zero timer fires only once exec()
 * runs its event loop, and AnswerNextQuestion comes ahead of the accept() that asks.
 */
#include "settings/folder_picker.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/common/modal_driver.h"
#include "tests/common/qt_print.h"

TEST(AcceptFolder, ExistingMissingAndRefused) {
    QTemporaryDir dir;
    // Shared by both lambdas, so the total of 2 further down means one question for the refused
    // folder and one for the accepted one.
    int asked = 0;
    auto yes = [&] { return ++asked, true; };
    auto no = [&] { return ++asked, false; };

    EXPECT_EQ(AcceptFolder(dir.path(), "/", no), dir.path());
    EXPECT_EQ(asked, 0) << "an existing folder needs no question";

    const QString nested = dir.filePath("a/b c/d");
    EXPECT_EQ(AcceptFolder(nested, "/", no), QString());
    EXPECT_FALSE(QDir(nested).exists());
    EXPECT_EQ(AcceptFolder(nested, "/", yes), nested);
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(asked, 2);

    // A relative path is taken from the start folder.
    EXPECT_EQ(AcceptFolder("e/f", dir.path(), yes), dir.filePath("e/f"));
    EXPECT_TRUE(QDir(dir.filePath("e/f")).exists());

    // A file is no folder, and a folder under a file cannot be made.
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(AcceptFolder(file.fileName(), "/", yes), QString());
    QString error;
    EXPECT_EQ(AcceptFolder(dir.filePath("file/sub"), "/", yes, &error), QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST(FolderPicker, StartsInTheCurrentFolderAndCreatesATypedOne) {
    QTemporaryDir dir;
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString nested = dir.filePath("new/nested/folder");
    {
        FolderPicker picker;
        // Compared with currentPath() and not dir.path(), which can be spelled differently when
        // the temporary folder is reached through a symbolic link.
        EXPECT_EQ(picker.PathEdit()->text(), QDir::currentPath());

        // "No" returns to the picker with nothing made; "Yes" makes the folder and closes it.
        picker.PathEdit()->setText(nested);
        AnswerNextQuestion(QMessageBox::No);
        QTimer::singleShot(0, &picker, [&] {
            picker.accept();
            EXPECT_TRUE(picker.isVisible());
            EXPECT_FALSE(QDir(nested).exists());
            AnswerNextQuestion(QMessageBox::Yes);
            picker.accept();
        });
        ASSERT_EQ(picker.exec(), QDialog::Accepted);
        EXPECT_EQ(picker.Folder(), nested);
        EXPECT_TRUE(QDir(nested).exists());
    }
    {
        FolderPicker picker;
        picker.PathEdit()->setText("relative/one");
        QTimer::singleShot(0, &picker, [&] { picker.reject(); });
        EXPECT_EQ(picker.exec(), QDialog::Rejected);
        EXPECT_FALSE(QDir(dir.filePath("relative")).exists());
    }
    QDir::setCurrent(saved);
}
