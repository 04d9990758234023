#pragma once

#include <QFile>
#include <QString>
#include <cstdint>

// Reads one 16-bit big-endian number from the current position: the first byte read is the
// high byte. A byte the file no longer holds reads as 0; `ok`, when given, tells whether both
// bytes were there.
std::uint16_t ReadMWord(QFile& f, bool* ok = nullptr);

// Takes the pixel size of a JPEG file from its first baseline or extended-sequential frame
// header (SOF0/SOF1) without decoding the image. Both results are assigned only when such a
// header is read whole; any other file leaves them as the caller passed them. Raises
// EFOpenError ("Cannot open file %s") only when the file can't be opened or is no regular
// file (a FIFO, a device or a folder is never read).
void GetJPGSize(const QString& fileName, std::uint16_t& width, std::uint16_t& height);
