#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "snapshot/info_file.h"
#include "snapshot/jpeg_encoder.h"
#include "tests/snapshot/test_pictures.h"
#include "tests/snapshot/test_window.h"

namespace {

class InfoFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w.rs.Folder = dir.path();
        w.rs.BaseName = "obrazek";
        w.rs.SingleImage = true;
        w.readings = {QDateTime(QDate(2008, 3, 14), QTime(17, 59, 34))};
    }
    // An image as the snapshot saves it, and its facts as the snapshot hands them over.
    InfoImage saveImage(int width, int height) {
        JpegEncoder encoder;
        BmpToJpeg(PatternBitmap(width, height), 80, encoder);
        const QString name = dir.path() + "\\obrazek.jpg";
        encoder.SaveToFile(name);
        return {name, static_cast<std::int64_t>(encoder.Data().size()), width, height};
    }
    QString infoPath() const { return dir.path() + "/zornik.xml"; }
    void write(const InfoImage& image) {
        WriteInfoFile(dir.path() + '/', image, w.rs, w, w.locale);
    }

    QTemporaryDir dir;
    TestWindow w;
};

TEST_F(InfoFileTest, TenLinesEndedByCrLf) {
    const InfoImage image = saveImage(640, 480);
    write(image);
    const QByteArray size = QByteArray::number(QFileInfo(dir.path() + "/obrazek.jpg").size());
    EXPECT_EQ(ReadAll(infoPath()),
              "Zornik testovací kamera 1\r\n"
              "14.3.2008 17:59:34\r\n" +
                  image.path.toUtf8() + "\r\nobrazek\r\n" + size +
                  "\r\n640\r\n480\r\nJPEG\r\nbez archivace\r\n15\r\n");

    // The other camera, archive mode, a 90.5 s interval, the clock read anew.
    w.rs.CameraIndex = 1;
    w.rs.Archive = true;
    w.interval = 90500;
    w.readings = {QDateTime(QDate(2008, 3, 5), QTime(8, 4, 9))};
    write(image);
    const QList<QByteArray> lines = ReadAll(infoPath()).split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "Zornik testovací kamera 2\r");
    EXPECT_EQ(lines[1], "5.3.2008 8:04:09\r");
    EXPECT_EQ(lines[8], "archivovano\r");
    EXPECT_EQ(lines[9], "90\r");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"obrazek.jpg", "zornik.xml"}));
}

// The facts are the encoder's: the image is never opened again. By then anything may stand
// under its name: a FIFO there would block an open for good, and a file gone or replaced would
// give another size.
TEST_F(InfoFileTest, TheImageIsNeverReadBack) {
    const QString fifo = dir.path() + "/obrazek.jpg";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    w.cameras[0] = QString(300, u'k');
    auto writing = std::async(std::launch::async, [&] {
        write({dir.path() + "\\obrazek.jpg", (INT64_C(1) << 32) + 10, 1920, 1080});
    });
    if (writing.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Free the blocked open (a writer for the reader), so the test can end.
        ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        FAIL() << "the info writer opened the image";
    }
    writing.get();
    const QList<QByteArray> lines = ReadAll(infoPath()).split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QByteArray(255, 'k') + '\r');  // a long camera name is cut
    EXPECT_EQ(lines[4], "10\r");                       // the low 32 bits of the size
    EXPECT_EQ(lines[5], "1920\r");
    EXPECT_EQ(lines[6], "1080\r");
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

// Anyone who may write into the folder can put a link where the info file goes: the link is
// replaced as a name, and the file it points to (a user's own) keeps its bytes and its mode.
TEST_F(InfoFileTest, APlantedLinkIsReplacedNotWrittenThrough) {
    QTemporaryDir home;
    const QString target = home.path() + "/.bashrc";
    ASSERT_TRUE(WriteAll(target, "alias ls='ls -l'\n"));
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0600), 0);
    const InfoImage image = saveImage(32, 24);
    for (const QString& link : {target, home.path() + "/chybi/nic"}) {  // whole, dangling
        SCOPED_TRACE(link.toStdString());
        QFile::remove(infoPath());
        ASSERT_TRUE(QFile::link(link, infoPath()));
        write(image);
        EXPECT_FALSE(QFileInfo(infoPath()).isSymLink());
        EXPECT_TRUE(ReadAll(infoPath()).contains("\r\n32\r\n24\r\n"));
        EXPECT_EQ(ReadAll(target), "alias ls='ls -l'\n");
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(FolderEntries(home.path()), QStringList{".bashrc"});
    }
}

// A FIFO or a folder under the info file's name is no file to replace: refused, left as it is.
TEST_F(InfoFileTest, OnlyARegularFileIsReplaced) {
    const InfoImage image = saveImage(32, 24);
    const QByteArray path = QFile::encodeName(infoPath());
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        ASSERT_EQ(fifo ? mkfifo(path.constData(), 0644) : mkdir(path.constData(), 0755), 0);
        try {
            write(image);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.message(), "File access denied");
        }
        struct stat st {};
        ASSERT_EQ(lstat(path.constData(), &st), 0);
        EXPECT_EQ(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
        EXPECT_EQ(FolderEntries(dir.path()), QStringList({"obrazek.jpg", "zornik.xml"}));
        ASSERT_EQ(fifo ? unlink(path.constData()) : rmdir(path.constData()), 0);
    }
}

TEST_F(InfoFileTest, EmptyFolderTextWritesIntoTheCurrentFolder) {
    const InfoImage image = saveImage(16, 8);
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    WriteInfoFile(QString(), image, w.rs, w, w.locale);
    QDir::setCurrent(old);
    EXPECT_TRUE(QFile::exists(infoPath()));
}

TEST_F(InfoFileTest, FailuresLeaveThePreviousInfoFileWhole) {
    const InfoImage image = saveImage(64, 48);
    write(image);
    const QByteArray previous = ReadAll(infoPath());
    ASSERT_FALSE(previous.isEmpty());

    const auto expectError = [&](const std::function<void()>& call, const QString& message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << message.toStdString();
        } catch (const ZornikError& e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(ReadAll(infoPath()), previous) << message.toStdString();
        EXPECT_EQ(FolderEntries(dir.path()), QStringList({"obrazek.jpg", "zornik.xml"}));
    };
    // The snapshot saved no image.
    expectError([&] { write({}); }, "Cannot open file ");
    // The info file's folder is missing.
    expectError([&] { WriteInfoFile(dir.path() + "/chybi/", image, w.rs, w, w.locale); },
                "Invalid filename");
    // The camera position is outside the list.
    w.rs.CameraIndex = 2;
    expectError([&] { write(image); }, "List index out of bounds (2)");
    w.cameras.clear();
    w.rs.CameraIndex = 0;
    expectError([&] { write(image); }, "List index out of bounds (0)");
    w.cameras = {"kamera"};
    // A write that fails (the file-size limit stands in for a full disk).
    {
        FileSizeLimit limit(20);
        expectError([&] { write(image); }, QStringLiteral("I/O error %1").arg(EFBIG));
    }
}

}  // namespace
