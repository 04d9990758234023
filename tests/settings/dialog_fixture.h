#pragma once

#include "settings/setting_dialog.h"
#include "settings/autostart.h"
#include "settings/click_list_box.h"
#include "settings/settings_path.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/common/qt_print.h"
#include "tests/common/texts_fit.h"

// A dialog over a settings folder and an XDG config folder of its own; failures that the
// dialog's controls report are recorded instead of shown.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(iniDir.isValid() && configDir.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedConfig); }

    std::unique_ptr<TfrmSet> Open() {
        auto dialog = std::make_unique<TfrmSet>(nullptr, DialogIni());
        dialog->SetErrorSink(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        return dialog;
    }

    // Shows the dialog without a modal run, for mouse and keyboard input.
    static void Show(TfrmSet& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    void WriteIni(const QString& text) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString(text).replace("\n", "\r\n").toUtf8());
    }
    QString IniPath() const { return iniDir.filePath("setting.ini"); }
    // The settings file under whichever case its name has.
    QByteArray IniBytes() const {
        QFile file(FindFileIgnoringCase(IniPath()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file's key lines as (section, key, value), in file order.
    std::vector<std::tuple<QString, QString, QString>> IniEntries() const {
        std::vector<std::tuple<QString, QString, QString>> entries;
        QString section;
        for (const QString& line :
             QString::fromUtf8(IniBytes()).split("\r\n", Qt::SkipEmptyParts)) {
            if (line.startsWith('[')) {
                section = line.mid(1, line.size() - 2);
            } else {
                const qsizetype eq = line.indexOf('=');
                entries.emplace_back(section, line.left(eq), line.mid(eq + 1));
            }
        }
        return entries;
    }
    QString Value(const QString& section, const QString& key) const {
        for (const auto& [s, k, v] : IniEntries())
            if (s.compare(section, Qt::CaseInsensitive) == 0 &&
                k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        return QStringLiteral("<missing>");
    }

    // The dialog's settings file, and its log-on entry: the file is not the program's own
    // choice, so the entry names it.
    QString DialogIni() const { return iniDir.filePath("Setting.ini"); }
    QString EntryPath() const {
        return configDir.filePath("autostart/" + AutostartEntryName(DialogIni()));
    }

    static QStringList Lines(const QListWidget* list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    static int Selected(const QListWidget* list) {
        const auto rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    QTemporaryDir iniDir;
    QTemporaryDir configDir;
    QByteArray savedConfig;
    QStringList errors;
};
