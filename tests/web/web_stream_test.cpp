#include <QThread>

#include "tests/web/web_fixture.h"

namespace {
const QDateTime kSaved = QDateTime(QDate(2026, 5, 4), QTime(13, 14, 15), Qt::UTC);

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(10);
    }
    return true;
}

QByteArray getRequest(const char* path) {
    return QByteArray("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The body of a raw answer: what follows its headers.
QByteArray bodyOf(const QByteArray& answer) {
    const qsizetype end = answer.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}
}  // namespace

// Each snapshot reaches a stream viewer whole, its closing boundary right behind it: nothing
// waits for the next snapshot.
TEST_F(WebServerTest, StreamSendsEachSnapshotWithItsBoundaryAtOnce) {
    StartServer();
    const QByteArray first = TestJpeg(64, 48, 1);
    server_->PublishSnapshot(first, TestInfo(kSaved));
    RawConnection viewer(server_->Port());
    ASSERT_TRUE(viewer.Send(getRequest("/stream.mjpg")));
    bool whole = false;
    auto partsReceived = [&](int n) {
        return [&, n](const QByteArray& bytes) {
            return StreamParts(bodyOf(bytes), &whole).size() >= n;
        };
    };
    const QByteArray opening = viewer.ReadUntil(partsReceived(1), 10000);
    EXPECT_TRUE(opening.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(
        opening.toLower().contains("content-type: multipart/x-mixed-replace;boundary=zornikframe"));
    ASSERT_EQ(StreamParts(bodyOf(opening), &whole), QList<QByteArray>{first});
    EXPECT_TRUE(whole);
    ASSERT_TRUE(waitFor([&] { return server_->StreamViewers() == 1; }));

    QList<QByteArray> sent{first};
    for (int i = 0; i < 3; ++i) {
        sent << TestJpeg(320, 240, static_cast<std::uint8_t>(40 * i));
        server_->PublishSnapshot(sent.last(), TestInfo(kSaved.addSecs(i + 1)));
        const QByteArray bytes =
            viewer.ReadUntil(partsReceived(static_cast<int>(sent.size())), 10000);
        EXPECT_EQ(StreamParts(bodyOf(bytes), &whole), sent);
        EXPECT_TRUE(whole);
    }

    // A curl viewer sees the same whole parts.
    HttpAnswer curl = Curl(Url("/stream.mjpg"), {}, 2);
    EXPECT_EQ(curl.status, 200);
    EXPECT_EQ(StreamParts(curl.body, &whole), QList<QByteArray>{sent.last()});
    EXPECT_TRUE(whole);
}

TEST_F(WebServerTest, LiveFramesOnlyWhileSomebodyWatches) {
    WebConfig config;
    config.liveFps = 50;
    StartServer(config);
    EXPECT_FALSE(server_->WantsLiveFrame()) << "no viewer, no frame";
    RawConnection viewer(server_->Port());
    ASSERT_TRUE(viewer.Send(getRequest("/live.mjpg")));
    ASSERT_TRUE(waitFor([&] { return server_->LiveViewers() == 1; }));
    ASSERT_TRUE(waitFor([&] { return server_->WantsLiveFrame(); }));
    // Right after a yes the next frame is not due yet.
    EXPECT_FALSE(server_->WantsLiveFrame());

    const QByteArray jpeg = TestJpeg(64, 48, 7);
    server_->PublishLiveJpeg(jpeg);
    bool whole = false;
    QByteArray bytes = viewer.ReadUntil(
        [&](const QByteArray& b) { return !StreamParts(bodyOf(b), &whole).isEmpty(); }, 10000);
    EXPECT_EQ(StreamParts(bodyOf(bytes), &whole), QList<QByteArray>{jpeg});
    EXPECT_TRUE(whole);

    // A raw frame is encoded as a JPEG of its size.
    Bitmap raw;
    raw.resize(32, 24);
    server_->PublishLiveFrame(raw);
    bytes = viewer.ReadUntil(
        [&](const QByteArray& b) { return StreamParts(bodyOf(b), &whole).size() >= 2; }, 10000);
    const QList<QByteArray> parts = StreamParts(bodyOf(bytes), &whole);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[1].startsWith("\xff\xd8"));
    // Snapshots do not go into the live stream.
    server_->PublishSnapshot(TestJpeg(16, 16, 1), TestInfo(kSaved));
    QThread::msleep(300);
    EXPECT_EQ(
        StreamParts(bodyOf(viewer.ReadUntil([](const QByteArray&) { return false; }, 200)), &whole)
            .size(),
        2);
}

TEST_F(WebServerTest, NoLiveStreamAtRateZero) {
    WebConfig config;
    config.liveFps = 0;
    StartServer(config);
    EXPECT_EQ(Curl(Url("/live.mjpg")).status, 404);
    EXPECT_FALSE(server_->WantsLiveFrame());
}

// A viewer that stops reading keeps at most a frame in flight and one waiting: the snapshots
// go on at once, others are served, and the stalled connection is closed after the timeout.
TEST_F(WebServerTest, StalledViewerHoldsNothingUp) {
    WebConfig config;
    config.ioTimeoutSeconds = 3;
    StartServer(config);
    RawConnection stalled(server_->Port());
    stalled.SetSmallReceiveBuffer();
    ASSERT_TRUE(stalled.Send(getRequest("/stream.mjpg")));
    ASSERT_TRUE(waitFor([&] { return server_->StreamViewers() == 1; }));
    // Large frames, one after another: far more than the connection's buffers hold.
    QElapsedTimer clock;
    for (int i = 0; i < 40; ++i) {
        const QByteArray big = QByteArray(2 * 1024 * 1024, static_cast<char>(i));
        clock.start();
        server_->PublishSnapshot(big, TestInfo(kSaved.addSecs(i)));
        EXPECT_LT(clock.elapsed(), 500) << "publishing never waits for a viewer";
        QThread::msleep(20);
    }
    const QByteArray last = TestJpeg(32, 32, 5);
    server_->PublishSnapshot(last, TestInfo(kSaved.addSecs(100)));
    // Others are answered meanwhile.
    EXPECT_EQ(Curl(Url("/latest.jpg"), {}, 5).body, last);
    bool whole = false;
    EXPECT_EQ(StreamParts(Curl(Url("/stream.mjpg"), {}, 1).body, &whole).value(0), last);
    // The stalled viewer is dropped once its write has waited out the timeout.
    EXPECT_TRUE(waitFor([&] { return server_->StreamViewers() == 0; }, 20000));
}
