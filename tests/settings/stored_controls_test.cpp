#include "settings/ini_file.h"
#include "settings/stored_controls.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// Each camera reads its own section only; lines that are no id and number are passed over, the
// first of a key written twice counts, and the section's name is matched whatever its case.
TEST(StoredControls, EachCameraReadsItsOwnSection) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setting.ini"));
    put(path,
        "[OVLADANI usb-Cam_A-video-index0]\r\n0x00980900=160\r\n0x009A0901 = 1\r\n"
        "brightness=10\r\n0x00980901=bright\r\n0x00980900=20\r\n"
        "[ovladani usb-Cam_B-video-index0]\r\n0x00980900=-5\r\n"
        "[OVLADANI usb-Cam_A-video-index0]\r\n0x00980902=1\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ReadStoredControls(ini, QStringLiteral("usb-Cam_A-video-index0")),
              (std::map<std::uint32_t, std::int64_t>{{0x00980900, 160}, {0x009A0901, 1}}));
    EXPECT_EQ(ReadStoredControls(ini, QStringLiteral("usb-Cam_B-video-index0")),
              (std::map<std::uint32_t, std::int64_t>{{0x00980900, -5}}));
    EXPECT_TRUE(ReadStoredControls(ini, QStringLiteral("usb-Cam_C")).empty());
}

// A changed value is written by id in the camera's section; one set back to its default leaves
// the file, the other lines and sections staying byte for byte; brackets in a device's name do
// not end the section's header.
TEST(StoredControls, ChangedValuesWrittenDefaultsTakenOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setting.ini"));
    put(path, "; mine\n[KAMERA]\nIndex=0\n");
    IniFile ini(path);
    ini.WriteStrings(
        StoredControlChanges(QStringLiteral("Cam [1] usb-1"),
                             {{0x00980900, 160, 128}, {0x00980903, 0, 0}, {0x009A0902, 2, 3}}));
    EXPECT_EQ(bytesOf(path), QByteArray("; mine\n[KAMERA]\nIndex=0\n"
                                        "[OVLADANI Cam _1_ usb-1]\r\n0x00980900=160\r\n"
                                        "0x009a0902=2\r\n"));
    ini.WriteStrings(StoredControlChanges(QStringLiteral("Cam [1] usb-1"),
                                          {{0x00980900, 128, 128}, {0x009A0902, 1, 3}}));
    EXPECT_EQ(bytesOf(path), QByteArray("; mine\n[KAMERA]\nIndex=0\n"
                                        "[OVLADANI Cam _1_ usb-1]\r\n0x009a0902=1\r\n"));
    EXPECT_EQ(ReadStoredControls(ini, QStringLiteral("Cam [1] usb-1")),
              (std::map<std::uint32_t, std::int64_t>{{0x009A0902, 1}}));
}
