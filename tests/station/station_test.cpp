// The station without a window, on the synthetic camera: what it announces of each snapshot,
// and what it tells of the camera and of failing conditions.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "capture/capture_system.h"
#include "common/errors.h"
#include "settings/ini_file.h"
#include "station/station.h"
#include "tests/common/event_wait.h"

namespace {
// Records every announcement it gets; fails the ones it is told to.
struct RecordingOutput : SnapshotOutput {
    RecordingOutput(std::vector<SavedSnapshot>& seen, const bool& fail)
        : seen(&seen), fail(&fail) {}
    std::vector<SavedSnapshot>* seen;
    const bool* fail;
    void SnapshotSaved(const SavedSnapshot& snapshot) override {
        seen->push_back(snapshot);
        if (*fail) throw ZornikError(QStringLiteral("Výstup selhal"));
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class StationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitCapture();
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.filePath(QStringLiteral("snimky"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        QFile f(dir_.filePath(QStringLiteral("setting.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[SNIMKY]\r\nCesta=%1\r\nInterval=0\r\nJedenSnimek=1\r\n"
                               "SerieSnimku=1\r\n")
                    .arg(folder_)
                    .toUtf8());
        f.close();
        reports_.SetSink([this](const QString& m) { messages_ << m; });
        station_ = std::make_unique<Station>(reports_, dir_.filePath(QStringLiteral("setting.ini")),
                                             view_);
        station_->AddOutput(std::make_unique<RecordingOutput>(seen_, fail_));
        QObject::connect(station_.get(), &Station::cameraStateChanged,
                         [this](Camera::State s) { states_.push_back(s); });
    }
    void TearDown() override { station_.reset(); }
    // Waits for a frame newer than the one saved last, then snapshots once as the timer does.
    void TimedSnapshot() {
        ASSERT_TRUE(WaitFor([&] {
            return station_->TheCamera().Graph().LatestStamp().sequence >
                   station_->ThePicture().saved.sequence;
        }));
        reports_.RunRepeated([&] { station_->Snapshot(); });
    }

    QTemporaryDir dir_;
    QString folder_;
    FailureReport reports_;
    QStringList messages_;
    StationView view_;
    std::unique_ptr<Station> station_;
    std::vector<SavedSnapshot> seen_;
    bool fail_ = false;
    std::vector<Camera::State> states_;
};

TEST_F(StationTest, EachSnapshotIsAnnouncedOnceWithWhatTheFilesHold) {
    station_->Prepare();
    station_->StartConfiguredCamera();   // the first snapshot a second after the start
    if (seen_.empty()) TimedSnapshot();  // a loaded machine's camera may take longer
    ASSERT_EQ(seen_.size(), 1u) << messages_.join(u'\n').toStdString();
    EXPECT_EQ(station_->CameraState(), Camera::State::Running);
    EXPECT_EQ(states_, std::vector<Camera::State>{Camera::State::Running});

    TimedSnapshot();
    ASSERT_EQ(seen_.size(), 2u) << messages_.join(u'\n').toStdString();
    const SavedSnapshot& s = seen_.back();
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.camera, QStringLiteral("Zornik testovací kamera 1"));
    EXPECT_EQ(s.cameraState, QStringLiteral("running"));
    ASSERT_EQ(s.images.size(), 2u);
    EXPECT_EQ(s.images[0].kind, SavedImageKind::Single);
    EXPECT_EQ(s.images[1].kind, SavedImageKind::Archive);
    for (const SavedImage& image : s.images) EXPECT_EQ(ReadAll(image.path), s.jpeg);
    EXPECT_TRUE(s.jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(s.infoPath, QDir(folder_).absoluteFilePath(QStringLiteral("zornik.xml")));
    EXPECT_TRUE(QFile::exists(s.infoPath));
    EXPECT_EQ(station_->LastSnapshot()->jpeg, s.jpeg);
    EXPECT_TRUE(station_->ActiveFailures().isEmpty());

    // The same frame again is no snapshot: nothing is announced.
    station_->TheCamera().Stop();
    EXPECT_EQ(station_->CameraState(), Camera::State::Off);
    station_->Snapshot();
    EXPECT_EQ(seen_.size(), 2u);
    EXPECT_EQ(states_.back(), Camera::State::Off);
}

TEST_F(StationTest, AFailingOutputIsReportedOnceUntilItRecoversAndCostsTheOthersNothing) {
    reports_.SetHeadless();
    station_->Prepare();
    station_->StartConfiguredCamera();
    if (seen_.empty()) TimedSnapshot();
    ASSERT_EQ(seen_.size(), 1u);
    fail_ = true;
    for (std::size_t i = 2; i <= 4; ++i) {
        TimedSnapshot();
        ASSERT_EQ(seen_.size(), i);
        // The info file, made before this output, was written all the same.
        EXPECT_TRUE(QFile::exists(seen_.back().infoPath));
    }
    EXPECT_EQ(messages_.count(QStringLiteral("Výstup selhal")), 1)
        << messages_.join(u'\n').toStdString();
    EXPECT_EQ(station_->ActiveFailures(), QStringList{QStringLiteral("Výstup selhal")});
    fail_ = false;
    TimedSnapshot();
    ASSERT_EQ(seen_.size(), 5u);
    EXPECT_TRUE(station_->ActiveFailures().isEmpty());
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("Ended after 3 failures")))
        << messages_.join(u'\n').toStdString();
}

// A camera or format line chosen in the settings takes over at once without stopping the
// station: the next snapshot comes from it, never a frame the old one left. A reload that
// changes neither leaves the camera alone, and a camera switched off stays off.
TEST_F(StationTest, ACameraOrFormatChangedInTheSettingsTakesOverAtTheNextSnapshot) {
    station_->Prepare();
    station_->StartConfiguredCamera();
    if (seen_.empty()) TimedSnapshot();
    ASSERT_EQ(seen_.size(), 1u) << messages_.join(u'\n').toStdString();
    ASSERT_EQ(seen_.back().width, 640);
    IniFile ini(station_->IniPath());
    auto choose = [&](int camera, int format) {
        ini.WriteInteger(QStringLiteral("KAMERA"), QStringLiteral("Index"), camera);
        ini.WriteInteger(QStringLiteral("KAMERA"), QStringLiteral("Filter"), format);
        station_->ReloadSettings();
    };

    struct Case {
        int camera, format, width, height;
        const char* name;
    };
    for (const Case& c : {Case{0, 1, 320, 240, "Zornik testovací kamera 1"},
                          Case{1, 1, 1280, 720, "Zornik testovací kamera 2"},
                          Case{0, 0, 640, 480, "Zornik testovací kamera 1"}}) {
        SCOPED_TRACE(c.width);
        const std::size_t before = seen_.size();
        choose(c.camera, c.format);
        TimedSnapshot();
        ASSERT_EQ(seen_.size(), before + 1) << messages_.join(u'\n').toStdString();
        EXPECT_EQ(seen_.back().width, c.width);
        EXPECT_EQ(seen_.back().height, c.height);
        EXPECT_EQ(seen_.back().camera, QString::fromUtf8(c.name));
        EXPECT_TRUE(WaitFor([&] {
            return messages_.filter(QStringLiteral("opět dodává obraz")).size() ==
                   static_cast<int>(before);
        })) << messages_.join(u'\n').toStdString();
        EXPECT_EQ(station_->CameraState(), Camera::State::Running);
    }

    GstElement* const pipeline = station_->TheCamera().Graph().Pipeline();
    station_->ReloadSettings();
    EXPECT_EQ(station_->TheCamera().Graph().Pipeline(), pipeline);
    EXPECT_NE(station_->TheCamera().Graph().LatestStamp().sequence, 0u);

    station_->StopCamera();
    choose(1, 0);
    EXPECT_EQ(station_->CameraState(), Camera::State::Off);
    EXPECT_FALSE(station_->TheCamera().Running());
    EXPECT_TRUE(station_->ActiveFailures().isEmpty()) << messages_.join(u'\n').toStdString();
}
