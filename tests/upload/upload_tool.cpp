// The uploader as a process of its own, for the tests that kill it mid-transfer and for the
// benchmark: upload_tool FOLDER TARGET USER SECRET_FILE [ARCHIVE_IMAGE...]
// Queues the images, sends everything waiting in FOLDER's queue, prints each report on
// stderr and "drained" on stdout once the queue is empty, then ends.
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "common/errors.h"
#include "upload/uploader.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: upload_tool FOLDER TARGET USER SECRET_FILE [IMAGE...]\n");
        return 2;
    }
    try {
        UploadSettings settings;
        settings.Target = args[2];
        settings.User = args[3];
        settings.SecretFile = args[4];
        UploaderOptions options;
        options.Limits.Connect = std::chrono::seconds(3);
        options.Limits.Slow = std::chrono::seconds(3);
        options.Limits.Response = std::chrono::seconds(3);
        options.MaxRetry = std::chrono::milliseconds(2000);
        Uploader uploader(
            MakeUploadTarget(settings), args[1],
            [](const QString& error) {
                std::fprintf(stderr, "report: %s\n", qPrintable(error.isEmpty() ? "ok" : error));
            },
            options);
        UploadItem item;
        item.Archive = args.mid(5);
        uploader.Enqueue(item);
        while (uploader.Status().Queued > 0) QThread::msleep(20);
        std::printf("drained\n");
        std::fflush(stdout);
    } catch (const ZornikError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
