#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    // An image as the snapshot saves it; returns its name as formed.
    QString saveImage(int width, int height) {
        JpegEncoder encoder;
        BmpToJpeg(PatternBitmap(width, height), 80, encoder);
        const QString name = dir.path() + "\\obrazek.jpg";
        encoder.SaveToFile(name);
        return name;
    }
    QString infoPath() const { return dir.path() + "/zornik.xml"; }
    void write(const QString& imagePath) {
        WriteInfoFile(dir.path() + '/', imagePath, w.rs, w, w.locale);
    }

    QTemporaryDir dir;
    TestWindow w;
};

TEST_F(InfoFileTest, TenLinesEndedByCrLf) {
    const QString image = saveImage(640, 480);
    write(image);
    const QByteArray size = QByteArray::number(QFileInfo(dir.path() + "/obrazek.jpg").size());
    EXPECT_EQ(ReadAll(infoPath()),
              "Zornik testovací kamera 1\r\n"
              "14.3.2008 17:59:34\r\n" +
                  image.toUtf8() + "\r\nobrazek\r\n" + size +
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

TEST_F(InfoFileTest, NoFrameHeaderGivesZeroSizeAndLongNamesAreCut) {
    QFile f(dir.path() + "/divny.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8\xFF\xD9");
    f.close();
    w.cameras[0] = QString(300, u'k');
    write(dir.path() + "\\divny.jpg");
    const QList<QByteArray> lines = ReadAll(infoPath()).split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QByteArray(255, 'k') + '\r');
    EXPECT_EQ(lines[4], "4\r");
    EXPECT_EQ(lines[5], "0\r");
    EXPECT_EQ(lines[6], "0\r");
}

TEST_F(InfoFileTest, EmptyFolderTextWritesIntoTheCurrentFolder) {
    const QString image = saveImage(16, 8);
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    WriteInfoFile(QString(), image, w.rs, w, w.locale);
    QDir::setCurrent(old);
    EXPECT_TRUE(QFile::exists(infoPath()));
}

TEST_F(InfoFileTest, FailuresLeaveThePreviousInfoFileWhole) {
    const QString image = saveImage(64, 48);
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
    expectError([&] { write(QString()); }, "Cannot open file ");
    // The image is gone.
    const QString gone = dir.path() + "\\pryc.jpg";
    expectError([&] { write(gone); }, "Cannot open file " + gone);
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
