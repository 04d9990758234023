/*
 * Loads the status page in headless Chromium and checks the DOM its script leaves behind. The test
 * puts camera state, a drawn snapshot and an error into the running server, loads the page, then
 * adds an upload section and loads it again. Each load is a fresh browser process, so state must
 * be set before the call that should show it. A third load writes a screenshot, of which only the
 * PNG signature is checked.
 */
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/web/web_fixture.h"

namespace {
// A picture with something to see: a gradient with a band.
QByteArray sceneJpeg() {
    Bitmap bmp;
    bmp.resize(640, 360);
    // The gradient stays within a byte: at y = 359 the first channel is 120 + 119 = 239, at x =
    // 639 the second is 80 + 79 = 159. The band covers rows 151 to 209.
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            std::uint8_t* p = bmp.row(y) + 3 * x;
            const bool band = y > 150 && y < 210;
            p[0] = static_cast<std::uint8_t>(band ? 40 : 120 + y / 3);
            p[1] = static_cast<std::uint8_t>(band ? 160 : 80 + x / 8);
            p[2] = static_cast<std::uint8_t>(band ? 220 : 60);
        }
    const std::vector<std::uint8_t> data = EncodeJpeg(bmp, 80);
    return QByteArray(reinterpret_cast<const char*>(data.data()),
                      static_cast<qsizetype>(data.size()));
}

// Headless Chromium on the URL: its DOM after the scripts ran, and a screenshot when asked.
QByteArray chromium(const QString& url, const QString& profile, const QString& screenshot = {}) {
    QStringList args{QStringLiteral("--headless"),
                     QStringLiteral("--no-sandbox"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--hide-scrollbars"),
                     QStringLiteral("--user-data-dir=") + profile,
                     QStringLiteral("--window-size=720,760"),
                     QStringLiteral("--virtual-time-budget=4000")};
    // A run gives one output or the other: the DOM comes back on standard output, while a
    // screenshot goes to its file and the caller ignores the returned bytes.
    args << (screenshot.isEmpty() ? QStringLiteral("--dump-dom")
                                  : QStringLiteral("--screenshot=") + screenshot);
    args << url;
    QProcess browser;
    browser.start(QStringLiteral("chromium"), args);
    // Also false when the browser cannot be started. The second wait lets a killed process end
    // before its QProcess is destroyed; whatever was printed is still returned, so a missing DOM
    // shows up in the caller's checks.
    if (!browser.waitForFinished(90000)) {
        browser.kill();
        browser.waitForFinished();
    }
    return browser.readAllStandardOutput();
}
}  // namespace

// The status page in a real browser: its script fills in the state from /status.json and shows
// the latest image. The screenshot is kept in the build folder for a look.
TEST_F(WebServerTest, StatusPageInHeadlessChromium) {
    StartServer();
    server_->SetCamera(QStringLiteral("Synthetic camera (MJPG)"), CameraState::Running,
                       QStringLiteral("MJPG 1920x1080"));
    server_->PublishSnapshot(sceneJpeg(), TestInfo(QDateTime::currentDateTime(), 640, 360));
    // The tag in the text is there to be escaped: the DOM must hold it as &lt;b&gt;, not as an
    // element.
    server_->SetErrors({QStringLiteral("Nelze zapsat soubor /srv/kamera/obrazek.jpg <b>")});
    QTemporaryDir profile;
    QByteArray dom = chromium(Url("/"), profile.path());
    EXPECT_TRUE(dom.contains(">běží<")) << dom.constData();
    EXPECT_TRUE(dom.contains("Synthetic camera (MJPG) (MJPG 1920x1080)"));
    EXPECT_TRUE(dom.contains("&lt;b&gt;")) << "an error's text is shown as text";
    EXPECT_TRUE(dom.contains("latest.jpg?t="));
    EXPECT_TRUE(dom.contains("<tr id=\"uploadRow\" hidden=\"\">")) << "no upload target";

    // With an upload target: its row, the queue and the last error, as text.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Set after the first load, which needed the upload row still hidden.
    sections_->Set(
        QStringLiteral("upload"),
        QJsonObject{
            {QStringLiteral("target"), QStringLiteral("ftp://archiv.example/snimky")},
            {QStringLiteral("queued"), 12},
            {QStringLiteral("lastUpload"),
             QJsonObject{{QStringLiteral("time"), now},
                         {QStringLiteral("file"), QStringLiteral("obrazek-20261218110000.jpg")}}},
            {QStringLiteral("lastError"),
             QJsonObject{{QStringLiteral("time"), now},
                         {QStringLiteral("text"), QStringLiteral("Server neodpovídá <i>")}}}});
    dom = chromium(Url("/"), profile.path());
    EXPECT_TRUE(dom.contains("<tr id=\"uploadRow\"><th>Odesílání</th>")) << dom.constData();
    EXPECT_TRUE(
        dom.contains("ftp://archiv.example/snimky — k odeslání: 12 — naposledy odeslán: "
                     "obrazek-20261218110000.jpg ("));
    // The match stops at the bracket because the time after it changes with every run.
    EXPECT_TRUE(dom.contains("class=\"uploadError\">chyba: Server neodpovídá &lt;i&gt; ("));

    const QString shot =
        QStringLiteral(ZORNIK_WEB_SCREENSHOT_DIR) + QStringLiteral("/status-page.png");
    // Without this a picture left by an earlier run would pass the check below even if the browser
    // wrote nothing.
    QFile::remove(shot);
    chromium(Url("/"), profile.path(), shot);
    QFile png(shot);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << shot.toStdString();
    EXPECT_TRUE(png.read(8).startsWith("\x89PNG"));
}
