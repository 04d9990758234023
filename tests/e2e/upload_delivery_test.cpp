// The program without a display sends its snapshots to an FTP server (pyftpdlib) on
// 127.0.0.1 and loses none through an outage: the server stopped, the program restarted while
// it is down, the server started again and then frozen for a while; retention at 3 images
// keeps those still waiting. The outage and its end are each written once, the secret never.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>

#include "tests/e2e/upload_program.h"

namespace {
constexpr char kSecret[] = "Ftp-Heslo-77";

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UploadDelivery : public ::testing::Test, public UploadProgram {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeFolders(kSecret));
        run_.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder_,
                            QStringLiteral("Interval=1"), QStringLiteral("JedenSnimek=1"),
                            QStringLiteral("SerieSnimku=1"), QStringLiteral("ArchivMaxSouboru=3"),
                            QStringLiteral("[ODESILANI]"),
                            QStringLiteral("Cil=ftp://127.0.0.1:%1/kam1/").arg(port_),
                            QStringLiteral("Uzivatel=kamera"),
                            QStringLiteral("HesloSoubor=") + secretFile_});
    }

    std::unique_ptr<ServerProcess> StartServer() { return StartFtpServer(); }

    void StartProgram() {
        run_.StartWithoutDisplay(run_.ExePath(), {QStringLiteral("--headless")});
    }

    // Notes each archive image the program has made (it may be deleted once sent).
    void Record() {
        for (const QString& name : ArchiveImages(folder_))
            if (!made_.contains(name)) {
                const QByteArray bytes = Read(QDir(folder_).filePath(name));
                if (!bytes.isEmpty()) made_.insert(name, bytes);
            }
    }
    QString There(const QString& name) const { return remote_ + QStringLiteral("/kam1/") + name; }
    // The images made so far that have not arrived whole.
    QStringList Missing() const {
        QStringList missing;
        for (auto it = made_.cbegin(); it != made_.cend(); ++it)
            if (Read(There(it.key())) != it.value()) missing << it.key();
        return missing;
    }
    qsizetype Arrived() const { return ArchiveImages(remote_ + QStringLiteral("/kam1")).size(); }
    // Waits while snapshots go on, noting every image.
    bool WaitWhileRecording(const std::function<bool()>& condition, int ms = 60000) {
        return run_.WaitFor(
            [&] {
                Record();
                return condition();
            },
            ms);
    }
    void Pause(int ms) {
        QElapsedTimer clock;
        clock.start();
        WaitWhileRecording([&] { return clock.elapsed() > ms; }, ms + 5000);
    }

    QHash<QString, QByteArray> made_;
};

TEST_F(UploadDelivery, NothingLostThroughOutageRestartAndFreeze) {
    auto server = StartServer();
    StartProgram();
    ASSERT_TRUE(WaitWhileRecording([&] { return Arrived() >= 2; })) << run_.Errors().toStdString();

    // Down: the images wait, retention keeps more than its 3, the outage is written once.
    server.reset();
    Pause(8000);
    const QString outage = QStringLiteral("nelze odeslat na ftp://127.0.0.1:%1/kam1/").arg(port_);
    EXPECT_EQ(run_.Errors().count(outage), 1) << run_.Errors().toStdString();
    EXPECT_GT(ArchiveImages(folder_).size(), 3);

    // Restarted while the server is still down: the queue on disk is taken up again.
    ASSERT_EQ(run_.Terminate(), 0) << run_.Errors().toStdString();
    const qsizetype firstRun = run_.Errors().size();
    StartProgram();
    Pause(4000);
    server = StartServer();
    ASSERT_TRUE(WaitWhileRecording([&] { return Missing().isEmpty(); }, 90000))
        << Missing().join(u' ').toStdString() << run_.Errors().toStdString();
    const QString back =
        QStringLiteral("Odesílání na ftp://127.0.0.1:%1/kam1/ opět funguje").arg(port_);
    ASSERT_TRUE(run_.WaitFor([&] { return run_.Errors().contains(back); }))
        << run_.Errors().toStdString();

    // Frozen for 10 s, then going again: the hung transfer goes on or is retried.
    server->Signal(SIGSTOP);
    Pause(10000);
    server->Signal(SIGCONT);
    const qsizetype before = made_.size();
    ASSERT_TRUE(
        WaitWhileRecording([&] { return made_.size() > before + 2 && Missing().isEmpty(); }, 90000))
        << Missing().join(u' ').toStdString() << run_.Errors().toStdString();
    // Retention caught up once the images had gone.
    EXPECT_TRUE(WaitWhileRecording([&] { return ArchiveImages(folder_).size() <= 4; }));

    const QString single = There(QStringLiteral("obrazek.jpg"));
    ASSERT_TRUE(run_.WaitFor([&] { return QFile::exists(single); }));
    EXPECT_TRUE(Read(single).startsWith("\xFF\xD8")) << single.toStdString();
    EXPECT_TRUE(Read(There(QStringLiteral("zornik.xml"))).contains("obrazek"));
    // A temporary name exists only while its file is on the way (a snapshot a second).
    EXPECT_TRUE(run_.WaitFor([&] {
        return QDir(remote_ + QStringLiteral("/kam1"))
            .entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)
            .isEmpty();
    }));
    ASSERT_EQ(run_.Terminate(), 0) << run_.Errors().toStdString();
    const QString second = run_.Errors().mid(firstRun);
    // After the restart: the outage still on, then perhaps one more for the freeze (a command
    // unanswered for 10 s gives up), each with its end.
    const qsizetype outages = second.count(outage);
    EXPECT_GE(outages, 1);
    EXPECT_LE(outages, 2) << second.toStdString();
    EXPECT_EQ(second.count(back), outages) << second.toStdString();
    EXPECT_FALSE(run_.Errors().contains(QString::fromLatin1(kSecret)));
}
}  // namespace
