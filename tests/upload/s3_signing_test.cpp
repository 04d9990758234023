// The S3 signing through libcurl checked against AWS's published SigV4 example (a GET of
// /test.txt from examplebucket on 2013-05-24 with the documentation's example keys), the
// request caught by a one-shot server on 127.0.0.1.
#include <QProcess>
#include <gtest/gtest.h>

#include "upload/transfer.h"

TEST(S3Signing, MatchesAwsPublishedExample) {
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZORNIK_TEST_SOURCE_DIR "/capture_request.py")});
    ASSERT_TRUE(server.waitForReadyRead(30000));
    const QByteArray port = server.readLine().trimmed();
    ASSERT_FALSE(port.isEmpty());

    CurlGlobalInit();
    CurlEasy curl(curl_easy_init());
    UploadTarget target;
    target.Protocol = UploadProtocol::S3;
    target.Region = "us-east-1";
    target.User = "AKIAIOSFODNN7EXAMPLE";
    target.Secret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
    CurlList headers;
    headers.Append("Range: bytes=0-9");
    headers.Append("x-amz-date: 20130524T000000Z");  // the example's time, not now
    SignForS3(curl.get(), target, headers,
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // The example's host name, connected to the local server.
    const QByteArray connectTo = "::127.0.0.1:" + port;
    CurlList connect;
    connect.Append(connectTo.constData());
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_TO, connect.get());
    curl_easy_setopt(curl.get(), CURLOPT_URL, "http://examplebucket.s3.amazonaws.com/test.txt");
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    ASSERT_EQ(curl_easy_perform(curl.get()), CURLE_OK);
    ASSERT_TRUE(server.waitForFinished(30000));
    const QByteArray request = server.readAllStandardOutput();
    EXPECT_TRUE(request.contains(
        "Authorization: AWS4-HMAC-SHA256 "
        "Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request, "
        "SignedHeaders=host;range;x-amz-content-sha256;x-amz-date, "
        "Signature=f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41\r\n"))
        << request.toStdString();
}
