/*
 * Builds test pictures and their metadata, and gives each test a web server of its own. A test
 * calls StartServer first, since server_ is null until then, and then makes addresses with Url
 * from the port the server reports.
 */
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "snapshot/jpeg_compress.h"
#include "tests/web/http_client.h"
#include "web/web_server.h"

// A real JPEG of the given size in one colour.
inline QByteArray TestJpeg(int width, int height, std::uint8_t shade) {
    Bitmap bmp;
    bmp.resize(width, height);
    // Each byte is shade + x + y cut to 8 bits, a gradient that wraps: shade 250 with x = 10, y =
    // 0 gives 260 - 256 = 4.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            bmp.row(y)[x] = static_cast<std::uint8_t>(shade + x + y);
    const std::vector<std::uint8_t> data = EncodeJpeg(bmp, 80);
    return QByteArray(reinterpret_cast<const char*>(data.data()),
                      static_cast<qsizetype>(data.size()));
}

inline SnapshotInfo TestInfo(const QDateTime& time, int width = 64, int height = 48) {
    return SnapshotInfo{time, QStringLiteral("/srv/cam/obrazek.jpg"), 0, width, height};
}

// A server on a free loopback port.
class WebServerTest : public ::testing::Test {
  protected:
    void StartServer(WebConfig config = {}) {
        // Port 0 leaves the server off, so a default config would never listen.
        if (config.port == 0) config.port = WebServer::kAnyPort;
        server_ = std::make_unique<WebServer>(config, sections_);
        ASSERT_EQ(server_->Start(), QString());
        ASSERT_TRUE(server_->Listening());
        ASSERT_GT(server_->Port(), 0);
    }
    QString Url(const char* path, const char* scheme = "http") const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(QLatin1String(scheme))
            .arg(server_->Port())
            .arg(QLatin1String(path));
    }

    // What other outputs add to /status.json, shared with the server.
    std::shared_ptr<StatusSections> sections_ = std::make_shared<StatusSections>();
    std::unique_ptr<WebServer> server_;
};
