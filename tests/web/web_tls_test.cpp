/*
 * Checks that a certificate and key turn the server to HTTPS, and that an unusable pair keeps it
 * from starting. SetUp makes a fresh pair for each test, and curl gets that certificate through
 * --cacert, so a good answer also shows that the server presents it.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/web/test_certificate.h"
#include "tests/web/web_fixture.h"

namespace {
const QDateTime kSaved = QDateTime(QDate(2026, 5, 4), QTime(13, 14, 15), Qt::UTC);
}  // namespace

class WebServerTls : public WebServerTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeTestCertificate(dir_, cert_, key_)); }
    QTemporaryDir dir_;
    QString cert_;
    QString key_;
};

TEST_F(WebServerTls, CertificateGivesHttpsOnly) {
    WebConfig config;
    config.certificate = cert_;
    config.key = key_;
    StartServer(config);
    const QByteArray jpeg = TestJpeg(16, 16, 4);
    server_->PublishSnapshot(jpeg, TestInfo(kSaved));
    const HttpAnswer secure = Curl(Url("/latest.jpg", "https"), {"--cacert", cert_});
    EXPECT_EQ(secure.status, 200) << secure.error.constData();
    EXPECT_EQ(secure.body, jpeg);
    bool whole = false;
    // value(0) gives an empty array when no part arrived, so the comparison fails instead of
    // reading past the list.
    EXPECT_EQ(StreamParts(Curl(Url("/stream.mjpg", "https"), {"--cacert", cert_}, 2).body, &whole)
                  .value(0),
              jpeg);
    EXPECT_EQ(Curl(Url("/latest.jpg")).status, 0) << "no plain HTTP on the TLS port";
    EXPECT_EQ(Curl(Url("/latest.jpg", "https"), {"--cacert", cert_}).status, 200)
        << "still serving";
}

TEST_F(WebServerTls, UnusableCertificateIsReported) {
    QFile junk(dir_.filePath(QStringLiteral("junk.pem")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("-----BEGIN CERTIFICATE-----\nnonsense\n-----END CERTIFICATE-----\n");
    junk.close();
    // A certificate that cannot be parsed, a missing key file, no key at all, and the two files
    // swapped. Each has to end in an error, not in a server without TLS.
    for (const auto& [cert, key] :
         {std::pair{junk.fileName(), key_}, std::pair{cert_, dir_.filePath("none.pem")},
          std::pair{cert_, QString()}, std::pair{key_, cert_}}) {
        WebConfig config;
        config.port = WebServer::kAnyPort;
        config.certificate = cert;
        config.key = key;
        WebServer server(config);
        const QString problem = server.Start();
        EXPECT_FALSE(problem.isEmpty()) << cert.toStdString() << " " << key.toStdString();
        EXPECT_FALSE(server.Listening());
    }
}
