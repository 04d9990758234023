#include "error_reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "errors.h"

TEST(ErrorReporter, AnExceptionEndsTheHandlerAndItsMessageIsReported) {
    ErrorReporter reporter;
    QStringList shown;
    reporter.SetSink([&](const QString& m) { shown << m; });
    bool after = false;
    EXPECT_FALSE(reporter.Run([&] {
        throw EFCreateError(QStringLiteral("/nikde/obrazek.jpg"));
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(reporter.Run([] {}));
    EXPECT_FALSE(reporter.Run([] { throw 42; }));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Cannot create file /nikde/obrazek.jpg"),
                                  QStringLiteral("Unknown error")}));
}

// A lasting failure reported from inside the open box's event loop (as a snapshot tick would)
// opens no second box; the box shows the first message with the error icon and the title.
TEST(ErrorReporter, OneBoxAtATimeAndNoneOnceUnattended) {
    ErrorReporter reporter;
    int boxesSeen = 0;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++boxesSeen;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // Two more failures while this box waits: neither may open a box of its own.
        reporter.Report(QStringLiteral("second"));
        reporter.Report(QStringLiteral("third"));
        EXPECT_TRUE(reporter.BoxOpen());
        box->accept();
    });
    poll.start();
    reporter.Report(QStringLiteral("first"));
    poll.stop();
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_EQ(title, QStringLiteral("Zornik"));
    EXPECT_EQ(text, QStringLiteral("first"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_FALSE(reporter.BoxOpen());

    // A box that is open when the session ends is closed, and no further box opens.
    QTimer::singleShot(50, [&] { reporter.SetUnattended(); });
    reporter.Report(QStringLiteral("waiting"));
    EXPECT_FALSE(reporter.BoxOpen());
    reporter.Report(QStringLiteral("nobody answers"));  // returns at once
    EXPECT_FALSE(reporter.BoxOpen());
}
