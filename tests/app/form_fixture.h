/*
 * Gives window tests a main form that runs on a temporary folder, with helpers to look inside it.
 * A test writes its settings first and then calls Create, which hands the form the settings path.
 * Afterwards it finds controls by object name and compares the recorded messages.
 */
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "capture/capture_system.h"
#include "tests/common/event_wait.h"
#include "app/error_reporter.h"
#include "app/video_form.h"

// A program folder of its own with a settings file, a snapshot folder, and the main window
// built on them; reported messages are recorded instead of shown.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitCapture();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("snimky")));
        // Set before a form exists, so messages from its construction are recorded too.
        reporter_.SetSink([this](const QString& m) { messages_ << m; });
    }
    void TearDown() override { form_.reset(); }

    QString ProgramDir() const { return dir_.path(); }
    QString SnapshotDir() const { return dir_.filePath(QStringLiteral("snimky")); }

    // Lines go into "setting.ini" with CR LF ends.
    void WriteSettings(const QStringList& lines) {
        // Opened without append, so a second call replaces the earlier settings.
        QFile f(dir_.filePath(QStringLiteral("setting.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    void WriteStandardSettings(int intervalSeconds) {
        WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + SnapshotDir(),
                       QStringLiteral("Jmeno=obrazek"),
                       QStringLiteral("Interval=%1").arg(intervalSeconds),
                       QStringLiteral("JedenSnimek=1"), QStringLiteral("SerieSnimku=0"),
                       QStringLiteral("[APP]"), QStringLiteral("windows_top=120"),
                       QStringLiteral("windows_left=80")});
    }
    QString ReadSettings() const {
        QFile f(dir_.filePath(QStringLiteral("setting.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TVideoForm& Create() {
        // On a second call the new form is built before the old one is destroyed. The capital S
        // differs from the name WriteSettings uses.
        form_ =
            std::make_unique<TVideoForm>(reporter_, ProgramDir() + QStringLiteral("/Setting.ini"));
        return *form_;
    }
    template <class W = QWidget>
    W* Control(const char* name) {
        // Null when no child has both this name and type, so Text and Enabled need an existing
        // name and a created form.
        return form_->findChild<W*>(QString::fromLatin1(name));
    }
    QString Text(const char* name) { return Control<QLabel>(name)->text(); }
    bool Enabled(const char* name) { return Control(name)->isEnabled(); }
    Bitmap PictureCopy() {
        // The guard is released only after the return value is built, so the bitmap is read under
        // the lock.
        std::lock_guard<std::mutex> guard(form_->ThePicture().lock);
        return form_->ThePicture().bitmap;
    }

    QTemporaryDir dir_;
    ErrorReporter reporter_;
    QStringList messages_;
    std::unique_ptr<TVideoForm> form_;
};
