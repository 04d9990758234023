#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "snapshot/image_names.h"
#include "snapshot/snapshot.h"
#include "snapshot/stamp.h"
#include "tests/common/resource_limits.h"
#include "tests/common/sanitizer_build.h"
#include "tests/snapshot/test_pictures.h"
#include "tests/snapshot/test_window.h"

namespace {

const QDateTime kStampTime(QDate(2008, 3, 14), QTime(17, 59, 34));

QString reason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

class SnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w.rs.Folder = dir.path();
        w.rs.BaseName = "obrazek";
        w.rs.SingleImage = true;
        w.readings = {kStampTime};
        w.frame = PatternBitmap(160, 120);
        w.frameReady = true;
    }
    void snap() { TakeSnapshot(picture, w.rs, w, w.locale); }
    QString file(const QString& name) const { return dir.path() + '/' + name; }
    int ArchiveCount() const {
        return QDir(dir.path()).entryList({"obrazek-*.jpg"}, QDir::Files).size();
    }
    // The frame with the stamp drawn on it, as the files must hold it.
    Bitmap stamped(Bitmap frame, const QString& text = "14.3.2008 17:59:34") const {
        DrawStamp(frame, text);
        return frame;
    }

    QTemporaryDir dir;
    TestWindow w;
    Picture picture;
};

TEST_F(SnapshotTest, SingleImageIsTheStampedFrameAndIsDescribed) {
    w.rs.SecondsLeft = 3;
    snap();
    const Bitmap expected = stamped(w.frame);
    EXPECT_EQ(picture.bitmap.pixels, expected.pixels);
    EXPECT_EQ(ReadAll(file("obrazek.jpg")), CjpegOf(expected, dir.path()));
    EXPECT_EQ(w.infoLabel, "14.3.2008 17:59:34");
    EXPECT_EQ(w.rs.SecondsLeft, 15);
    EXPECT_EQ(w.pathLabel, dir.path());
    EXPECT_EQ(w.pictureChanges, 1);
    EXPECT_EQ(w.clockReads, 2);  // the stamp's and the info file's
    EXPECT_EQ(w.infoCalls, 1);
    EXPECT_EQ(w.infoFolderText, dir.path() + '/');
    EXPECT_EQ(w.infoImagePath, dir.path() + "\\obrazek.jpg");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"obrazek.jpg", "zornik.xml"}));
    EXPECT_TRUE(ReadAll(file("zornik.xml")).contains("\r\n160\r\n120\r\nJPEG\r\n"));
}

// The user's stamp: the template with the camera's name, in its place, in the file; the label
// keeps telling the time.
TEST_F(SnapshotTest, TheUsersStampTextAndPlace) {
    w.rs.StampTemplate = "%k\\n%H:%M";
    w.rs.StampPosition = StampPlace::BottomRight;
    w.rs.StampOutline = true;
    w.stampCamera = "Chata";
    snap();
    Bitmap expected = w.frame;
    DrawStamp(expected, "Chata\n17:59", 96, StampLook{0, StampPlace::BottomRight, true});
    EXPECT_EQ(ReadAll(file("obrazek.jpg")), CjpegOf(expected, dir.path()));
    EXPECT_NE(expected.pixels, stamped(w.frame).pixels);
    EXPECT_EQ(w.infoLabel, "14.3.2008 17:59:34");
}

TEST_F(SnapshotTest, BothModesWriteIdenticalFilesAndTheArchiveNameReadsTheClockAgain) {
    w.rs.Archive = true;
    w.readings = {QDateTime(QDate(2008, 3, 14), QTime(17, 59, 59)),
                  QDateTime(QDate(2008, 3, 14), QTime(18, 0, 0))};
    std::vector<bool> singleExisted;
    w.onClockRead = [&] { singleExisted.push_back(QFile::exists(file("obrazek.jpg"))); };
    snap();
    const QString archive = "obrazek-20080314180000.jpg";
    EXPECT_EQ(w.infoLabel, "14.3.2008 17:59:59");
    EXPECT_EQ(ReadAll(file("obrazek.jpg")), ReadAll(file(archive)));
    EXPECT_EQ(ReadAll(file(archive)), CjpegOf(stamped(w.frame, "14.3.2008 17:59:59"), dir.path()));
    EXPECT_EQ(w.infoImagePath, dir.path() + '\\' + archive);
    // stamp, archive name (after the single image's save), info file
    EXPECT_EQ(singleExisted, std::vector<bool>({false, true, true}));
    EXPECT_TRUE(ReadAll(file("zornik.xml")).contains("\r\narchivovano\r\n"));
}

// A frozen clock (every snapshot in the same second, or the hour repeated when daylight saving
// time ends): every archive image is kept under a name of its own, and the info file names
// the one just saved.
TEST_F(SnapshotTest, ArchiveImagesAreNeverReplaced) {
    w.rs.SingleImage = false;
    w.rs.Archive = true;
    const QStringList names = {"obrazek-20080314175934.jpg", "obrazek-20080314175934-2.jpg",
                               "obrazek-20080314175934-3.jpg", "obrazek-20080314175934-4.jpg"};
    for (int i = 0; i < names.size(); ++i) {
        w.frame = PatternBitmap(160, 120, i);
        snap();
        EXPECT_EQ(w.infoImagePath, dir.path() + '\\' + names[i]);
        EXPECT_EQ(ReadAll(file(names[i])), CjpegOf(stamped(w.frame), dir.path())) << i;
    }
    w.readings = {kStampTime.addSecs(1)};
    snap();
    QStringList all = names + QStringList({"obrazek-20080314175935.jpg", "zornik.xml"});
    all.sort();
    EXPECT_EQ(FolderEntries(dir.path()), all);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadAll(file(names[i])), CjpegOf(stamped(PatternBitmap(160, 120, i)), dir.path()))
            << "kept: " << names[i].toStdString();
}

// A single image that is a symbolic link (into a web server's folder, say) stays a link, and
// the file it points to is the new image; nothing is left beside either.
TEST_F(SnapshotTest, ASymbolicLinkAsTheSingleImageStaysALink) {
    QTemporaryDir web;
    for (const QString& link :
         {web.path() + "/kamera.jpg",
          QString("../" + QFileInfo(web.path()).fileName() + "/kamera.jpg")}) {
        SCOPED_TRACE(link.toStdString());
        QFile::remove(file("obrazek.jpg"));
        ASSERT_TRUE(QFile::link(link, file("obrazek.jpg")));
        w.frame = PatternBitmap(160, 120, link.size());
        snap();
        EXPECT_TRUE(QFileInfo(file("obrazek.jpg")).isSymLink());
        EXPECT_EQ(ReadAll(web.path() + "/kamera.jpg"), CjpegOf(stamped(w.frame), dir.path()));
        EXPECT_EQ(FolderEntries(web.path()), QStringList{"kamera.jpg"});
        EXPECT_EQ(FolderEntries(dir.path()), QStringList({"obrazek.jpg", "zornik.xml"}));
    }
}

// Links that someone else put into the folder: nothing is written through them. At an archive
// name (dangling, or to a file elsewhere) the image takes the next name; the info file and a
// single image linked by another user replace the link as a name. Their targets stay as they
// were, and no temporary file is made beside them.
TEST_F(SnapshotTest, PlantedLinksAreNeverWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + "/authorized_keys";
    ASSERT_TRUE(WriteAll(target, "ssh-ed25519 AAAA user@host\n"));
    const QStringList planted{"obrazek-20080314175934.jpg", "obrazek-20080314175934-2.jpg",
                              "zornik.xml"};
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/chybi/x.jpg", file(planted[0])));
    ASSERT_TRUE(QFile::link(target, file(planted[1])));
    ASSERT_TRUE(QFile::link(target, file(planted[2])));
    ASSERT_TRUE(QFile::link(target, file("obrazek.jpg")));
    const bool stranger = geteuid() == 0;  // only root can give a link to another user
    if (stranger) {
        ASSERT_EQ(lchown(QFile::encodeName(file("obrazek.jpg")).constData(), 65534, 65534), 0);
    }
    w.rs.Archive = true;
    w.rs.SingleImage = stranger;
    snap();
    EXPECT_EQ(w.infoImagePath, dir.path() + "\\obrazek-20080314175934-3.jpg");
    EXPECT_EQ(ReadAll(file("obrazek-20080314175934-3.jpg")), CjpegOf(stamped(w.frame), dir.path()));
    for (const QString& link : planted.mid(0, 2)) EXPECT_TRUE(QFileInfo(file(link)).isSymLink());
    EXPECT_FALSE(QFileInfo(file("zornik.xml")).isSymLink());
    EXPECT_TRUE(ReadAll(file("zornik.xml")).contains("obrazek-20080314175934-3.jpg"));
    if (stranger) {
        EXPECT_FALSE(QFileInfo(file("obrazek.jpg")).isSymLink());
        EXPECT_EQ(ReadAll(file("obrazek.jpg")), ReadAll(file("obrazek-20080314175934-3.jpg")));
    }
    EXPECT_EQ(ReadAll(target), "ssh-ed25519 AAAA user@host\n");
    EXPECT_EQ(FolderEntries(elsewhere.path()), QStringList{"authorized_keys"});
}

// The clock goes back an hour (summer time ends) with at most five archive images: the five
// saved last are the ones kept, and an earlier run's image named in the future goes first.
TEST_F(SnapshotTest, AfterTheClockWentBackTheFiveImagesSavedLastAreKept) {
    ASSERT_TRUE(WriteAll(file("obrazek-20991231235959.jpg"), "an earlier run's"));
    w.rs.SingleImage = false;
    w.rs.Archive = true;
    w.rs.ArchiveMaxFiles = 5;
    QDateTime clock(QDate(2026, 10, 25), QTime(2, 59, 55));
    QStringList saved;
    for (int i = 0; i < 12; ++i) {
        if (i == 4) clock = clock.addSecs(-3600);
        w.readings = {clock};
        w.frame = PatternBitmap(160, 120, i);
        snap();
        saved << QFileInfo(FilePath(w.infoImagePath)).fileName();
        clock = clock.addSecs(1);
    }
    QStringList kept = saved.mid(7);
    kept << "zornik.xml";
    kept.sort();
    EXPECT_EQ(FolderEntries(dir.path()), kept);
}

TEST_F(SnapshotTest, NeitherModeSavesNothingAndTheInfoWriterFails) {
    w.rs.SingleImage = false;
    try {
        snap();
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.message(), "Cannot open file ");
    }
    EXPECT_EQ(w.infoCalls, 1);
    EXPECT_EQ(w.infoImagePath, "");
    EXPECT_EQ(w.pathLabel, dir.path());
    EXPECT_EQ(w.rs.SecondsLeft, 15);
    EXPECT_EQ(picture.bitmap.pixels, stamped(w.frame).pixels);
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

TEST_F(SnapshotTest, EmptyFolderSavesIntoTheCurrentFolder) {
    w.rs.Folder.clear();
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    snap();
    QDir::setCurrent(old);
    EXPECT_EQ(w.pathLabel, "");
    EXPECT_EQ(w.infoFolderText, "");
    EXPECT_EQ(w.infoImagePath, "obrazek.jpg");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"obrazek.jpg", "zornik.xml"}));
}

TEST_F(SnapshotTest, EmptyBaseNameGivesDotJpgAndTheInfoFileGivesItsSize) {
    w.rs.BaseName.clear();
    w.rs.Archive = true;
    w.readings = {kStampTime, kStampTime};
    snap();
    EXPECT_EQ(FolderEntries(dir.path()),
              QStringList({"-20080314175934.jpg", ".jpg", "zornik.xml"}));
    w.rs.Archive = false;
    snap();
    const QList<QByteArray> lines = ReadAll(file("zornik.xml")).split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[2], (dir.path() + "\\.jpg\r").toUtf8());
    EXPECT_EQ(lines[4], QByteArray::number(QFileInfo(file(".jpg")).size()) + '\r');
}

TEST_F(SnapshotTest, APictureThatNeverHeldAFrameSavesNothing) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("stary"));
    w.rs.Archive = true;
    w.frameReady = false;
    w.rs.SecondsLeft = 4;
    snap();
    EXPECT_TRUE(picture.bitmap.empty());
    EXPECT_EQ(w.infoLabel, "Kamera nedodává obraz");
    EXPECT_EQ(w.rs.SecondsLeft, 15);
    EXPECT_EQ(w.pathLabel, dir.path());
    EXPECT_EQ(w.infoCalls, 0);
    EXPECT_EQ(w.clockReads, 0);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"stary"}));
}

// A camera that stopped delivering leaves its last frame in the grabber, or none: that is no
// new picture. Nothing is stamped or written, the countdown restarts, and the next new frame
// is saved as usual.
TEST_F(SnapshotTest, NoNewFrameSavesNothingAndTheNextNewFrameIsSaved) {
    struct Case {
        const char* what;
        std::function<void(TestWindow&)> stall;
    };
    const Case cases[] = {
        {"no frame", [](TestWindow& t) { t.frameReady = false; }},
        {"the frame saved last", [](TestWindow& t) { t.sameFrame = true; }},
        {"a new frame, but stale", [](TestWindow& t) { t.frameAge = std::chrono::seconds(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWindow t;
        Picture pic;
        auto snapNow = [&] { TakeSnapshot(pic, t.rs, t, t.locale); };
        t.rs.Folder = dir.path();
        t.rs.BaseName = "obrazek";
        t.rs.SingleImage = true;
        t.rs.Archive = true;
        t.frame = PatternBitmap(160, 120, 1);
        t.frameReady = true;
        t.readings = {kStampTime, kStampTime.addSecs(1), kStampTime.addSecs(2)};
        snapNow();
        const QStringList files = FolderEntries(dir.path());
        const QByteArray single = ReadAll(file("obrazek.jpg"));
        const QByteArray info = ReadAll(file("zornik.xml"));
        const Bitmap shown = pic.bitmap;

        c.stall(t);
        t.frame = PatternBitmap(160, 120, 2);
        t.rs.SecondsLeft = -3;
        t.pathLabel.clear();
        snapNow();
        EXPECT_EQ(t.infoLabel, "Kamera nedodává obraz");
        EXPECT_EQ(t.rs.SecondsLeft, 15);
        EXPECT_EQ(t.pathLabel, dir.path());
        EXPECT_EQ(pic.bitmap.pixels, shown.pixels);
        EXPECT_EQ(FolderEntries(dir.path()), files);
        EXPECT_EQ(ReadAll(file("obrazek.jpg")), single);
        EXPECT_EQ(ReadAll(file("zornik.xml")), info);
        EXPECT_EQ(t.infoCalls, 1);

        t.frameReady = true;
        t.sameFrame = false;
        t.frameAge = {};
        t.frame = PatternBitmap(160, 120, 3);
        snapNow();
        EXPECT_EQ(t.infoCalls, 2);
        EXPECT_EQ(ReadAll(file("obrazek.jpg")),
                  CjpegOf(stamped(t.frame, "14.3.2008 17:59:36"), dir.path()));
        for (const QString& name : FolderEntries(dir.path())) QFile::remove(file(name));
    }
}

// Each image is saved or reported on its own; a file that fails keeps what it held.
TEST_F(SnapshotTest, EachImageIsSavedOrReportedOnItsOwn) {
    w.rs.Archive = true;
    snap();
    const QByteArray before = ReadAll(file("obrazek.jpg"));
    const QByteArray info = ReadAll(file("zornik.xml"));

    // A missing folder: both fail for one cause, reported once, and nothing is described.
    // The message names the path as the system knows it and gives the system's reason; the
    // time of the last saved snapshot stays on show.
    w.rs.Folder = dir.path() + "\\chybi";
    w.pathLabel = "old";
    w.infoLabel = "last saved";
    w.rs.SecondsLeft = 1;
    w.frame = PatternBitmap(160, 120, 5);
    try {
        snap();
        FAIL() << "no error";
    } catch (const ZornikError& e) {
        EXPECT_EQ(e.message(),
                  "Cannot create file " + dir.path() + "/chybi/obrazek.jpg: " + reason(ENOENT));
    }
    EXPECT_EQ(w.rs.SecondsLeft, 15);
    EXPECT_EQ(w.pathLabel, "old");
    EXPECT_EQ(w.infoLabel, "last saved");
    EXPECT_EQ(w.infoCalls, 1);
    EXPECT_EQ(picture.bitmap.pixels, stamped(w.frame).pixels);
    EXPECT_EQ(ReadAll(file("obrazek.jpg")), before);
    EXPECT_EQ(ReadAll(file("zornik.xml")), info);
    // No file took that frame: the next snapshot tries it again, and fails as before.
    w.sameFrame = true;
    EXPECT_THROW(snap(), EFCreateError);
    EXPECT_EQ(w.infoLabel, "last saved");
    w.sameFrame = false;

    // The archive name is too long for the file system while the single image's fits: the
    // single image is written and described.
    w.rs.Folder = dir.path();
    const QString longName(240, u'o');
    w.rs.BaseName = longName;
    w.readings = {kStampTime.addSecs(1)};
    EXPECT_THROW(snap(), EFCreateError);
    EXPECT_TRUE(ReadAll(file(longName + ".jpg")).startsWith("\xFF\xD8"));
    EXPECT_EQ(w.infoCalls, 2);
    EXPECT_EQ(w.infoImagePath, dir.path() + '\\' + longName + ".jpg");
    EXPECT_EQ(w.pathLabel, dir.path());

    // The single image is a link into a folder that is gone (another disk not mounted): the
    // archive image is saved and described all the same.
    w.rs.BaseName = "obrazek";
    ASSERT_TRUE(QFile::remove(file("obrazek.jpg")));
    ASSERT_TRUE(QFile::link(dir.path() + "/odpojeny/kamera.jpg", file("obrazek.jpg")));
    w.readings = {kStampTime.addSecs(2)};
    w.frame = PatternBitmap(160, 120, 6);
    try {
        snap();
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(),
                  "Cannot create file " + dir.path() + "/obrazek.jpg: " + reason(ENOENT));
    }
    EXPECT_EQ(w.infoLabel, "14.3.2008 17:59:36");
    EXPECT_EQ(ReadAll(file("obrazek-20080314175936.jpg")),
              CjpegOf(stamped(w.frame, "14.3.2008 17:59:36"), dir.path()));
    EXPECT_EQ(w.infoImagePath, dir.path() + "\\obrazek-20080314175936.jpg");
    EXPECT_TRUE(QFileInfo(file("obrazek.jpg")).isSymLink());
    const QStringList files = FolderEntries(dir.path());
    EXPECT_EQ(files, QStringList({"obrazek-20080314175934.jpg", "obrazek-20080314175936.jpg",
                                  "obrazek.jpg", longName + ".jpg", "zornik.xml"}));

    // Both fail, each for a cause of its own: both are reported, and nothing is described.
    ASSERT_TRUE(QFile::remove(file(longName + ".jpg")));
    ASSERT_TRUE(QFile::link(dir.path() + "/odpojeny/kamera.jpg", file(longName + ".jpg")));
    w.rs.BaseName = longName;
    try {
        snap();
        FAIL() << "no error";
    } catch (const ZornikError& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + dir.path() + '/' + longName + ".jpg: " +
                                   reason(ENOENT) + "\nCannot create file " + dir.path() + '/' +
                                   longName + "-20080314175936.jpg: " + reason(ENAMETOOLONG));
    }
    EXPECT_EQ(w.infoCalls, 3);
    EXPECT_EQ(FolderEntries(dir.path()), files);
}

// A full disk, one without free inodes, no descriptors left: the message gives the system's
// reason after its own text. The single image is a link onto the failing disk, the archive's
// disk is healthy and keeps its image.
TEST_F(SnapshotTest, ResourceFailuresGiveTheSystemsReason) {
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    w.rs.Archive = true;
    for (const bool inodes : {false, true}) {
        SCOPED_TRACE(inodes ? "no inodes" : "no space");
        SmallFileSystem disk(inodes ? "nr_inodes=2" : "size=8k");
        if (!disk.Mounted()) GTEST_SKIP() << "mounting a file system needs root";
        {
            QFile filler(disk.Path() + "/vypln");  // the one inode left, or every byte
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            if (!inodes)
                while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
                }
        }
        QFile::remove(file("obrazek.jpg"));
        ASSERT_TRUE(QFile::link(disk.Path() + "/kamera.jpg", file("obrazek.jpg")));
        const int archived = ArchiveCount();
        w.readings = {kStampTime.addSecs(inodes)};
        try {
            snap();
            FAIL() << "no error";
        } catch (const ZornikError& e) {
            EXPECT_EQ(e.message(),
                      inodes ? "Cannot create file " + dir.path() + "/obrazek.jpg: " + noSpace
                             : "I/O error 112: " + noSpace);
        }
        EXPECT_EQ(ArchiveCount(), archived + 1);
        EXPECT_EQ(FolderEntries(disk.Path()), QStringList{"vypln"});
    }
}

TEST_F(SnapshotTest, NoDescriptorsLeftGiveTheSystemsReason) {
    if (kAddressSanitized) {
        // UBSan's vptr check opens a pipe to read an object it has not seen yet; with no
        // descriptor left it reports a fault that is not there.
        GTEST_SKIP() << "the sanitizer runtime needs a free descriptor itself";
    }
    w.rs.Archive = true;
    const QString reason = QString::fromLocal8Bit(std::strerror(EMFILE));
    try {
        const NoFreeDescriptors none;
        snap();
        FAIL() << "no error";
    } catch (const ZornikError& e) {
        // The archive image fails for the same cause: one message.
        EXPECT_EQ(e.message(), "Cannot create file " + dir.path() + "/obrazek.jpg: " + reason);
    }
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

// Frame delivery as the capture side does it: the grabber's lock, then the picture lock.
// The snapshot's grab takes the grabber's lock; neither may wait for the other for ever.
TEST_F(SnapshotTest, FrameDeliveryAndSnapshotsNeverWaitOnEachOther) {
    std::mutex grabberLock;
    Bitmap latest = PatternBitmap(64, 48);
    std::atomic<bool> stop{false};
    std::atomic<int> delivered{0};
    std::thread streaming([&] {
        for (int i = 0; !stop; ++i) {
            std::lock_guard<std::mutex> g(grabberLock);
            latest = PatternBitmap(64, 48, i);
            std::lock_guard<std::mutex> p(picture.lock);
            picture.bitmap = latest;
            ++delivered;
        }
    });
    w.grab = [&](Bitmap& bmp) {
        std::lock_guard<std::mutex> g(grabberLock);
        bmp = latest;
    };
    for (int i = 0; i < 200; ++i) snap();
    while (delivered < 100) std::this_thread::yield();
    stop = true;
    streaming.join();
    EXPECT_EQ(w.infoCalls, 200);
}

// A reader of the folder (a web server) reads the image and the info file over and over while
// snapshots replace them: it sees each file whole or not at all.
TEST_F(SnapshotTest, ReadersNeverSeeAPartialFile) {
    w.rs.Archive = false;
    w.frame = PatternBitmap(320, 240);
    snap();
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> broken{0};
    std::thread reader([&] {
        while (!stop || reads < 2000) {
            const QByteArray jpeg = ReadAll(file("obrazek.jpg"));
            const QByteArray info = ReadAll(file("zornik.xml"));
            if (!jpeg.startsWith("\xFF\xD8") || !jpeg.endsWith("\xFF\xD9")) ++broken;
            if (info.count("\r\n") != 10 || !info.endsWith("\r\n15\r\n")) ++broken;
            ++reads;
        }
    });
    for (int i = 0; i < 300; ++i) {
        w.frame = PatternBitmap(320, 240, i);
        snap();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"obrazek.jpg", "zornik.xml"}));
}

}  // namespace
