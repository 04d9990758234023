#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QStringList>

// Clients for the server's tests: curl as a process, and a raw TCP connection for what curl
// will not send (garbage, a stalled reader).

struct HttpAnswer {
    int status = 0;                        // 0: curl failed (see error)
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QByteArray error;
};

// Runs curl on the URL with the extra arguments; the answer's headers and body.
inline HttpAnswer Curl(const QString& url, const QStringList& extra = {}, int timeoutSeconds = 20) {
    QProcess curl;
    QStringList args{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("-i"),
                     QStringLiteral("--max-time"), QString::number(timeoutSeconds)};
    args << extra << url;
    curl.start(QStringLiteral("curl"), args);
    HttpAnswer answer;
    if (!curl.waitForFinished((timeoutSeconds + 10) * 1000)) {
        curl.kill();
        curl.waitForFinished();
    }
    answer.error = curl.readAllStandardError();
    QByteArray out = curl.readAllStandardOutput();
    // Several header blocks when curl retried with authentication: the last one counts.
    for (;;) {
        const qsizetype end = out.indexOf("\r\n\r\n");
        if (end < 0) break;
        const QList<QByteArray> lines = out.left(end).split('\n');
        out = out.mid(end + 4);
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        answer.status = first.size() > 1 ? first[1].toInt() : 0;
        answer.headers.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                answer.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                      lines[i].mid(colon + 1).trimmed());
        }
        if (answer.status != 100 && !(answer.status == 401 && out.startsWith("HTTP/"))) break;
    }
    answer.body = out;
    return answer;
}

// A loopback port that nothing listens on at the time of asking.
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A plain TCP connection to 127.0.0.1.
class RawConnection {
  public:
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    // Keeps the receive buffer small, so that a reader that stops reading stalls the sender soon.
    void SetSmallReceiveBuffer() {
        int size = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    bool Send(const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.constData() + sent,
                                     static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += n;
        }
        return true;
    }
    // Reads until the condition holds for what arrived, the peer closes or the time is up.
    QByteArray ReadUntil(const std::function<bool(const QByteArray&)>& done, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (!done(received_) && !closed_ && clock.elapsed() < timeoutMs) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[65536];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            received_.append(buffer, n);
        }
        return received_;
    }
    // Whether the peer closed the connection within the time.
    bool ClosedWithin(int timeoutMs) {
        ReadUntil([](const QByteArray&) { return false; }, timeoutMs);
        return closed_;
    }
    QByteArray Received() const { return received_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    QByteArray received_;
};

// The JPEGs of a multipart stream's bytes, each checked to be followed at once by the closing
// boundary; false in *whole when a part is cut or its boundary is late.
inline QList<QByteArray> StreamParts(const QByteArray& stream, bool* whole) {
    QList<QByteArray> parts;
    *whole = stream.startsWith("--zornikframe\r\n");
    qsizetype at = 15;
    while (*whole) {
        const qsizetype headerEnd = stream.indexOf("\r\n\r\n", at);
        if (headerEnd < 0) break;
        const QByteArray header = stream.mid(at, headerEnd - at).toLower();
        const qsizetype lengthAt = header.indexOf("content-length:");
        if (lengthAt < 0 || !header.contains("content-type: image/jpeg")) {
            *whole = false;
            break;
        }
        const qsizetype length =
            header.mid(lengthAt + 15).split('\r').first().trimmed().toLongLong();
        const qsizetype bodyAt = headerEnd + 4;
        if (stream.size() < bodyAt + length + 17) {
            // The last part may be cut only by the end of the read.
            break;
        }
        parts << stream.mid(bodyAt, length);
        if (stream.mid(bodyAt + length, 17) != "\r\n--zornikframe\r\n") *whole = false;
        at = bodyAt + length + 17;
    }
    return parts;
}
