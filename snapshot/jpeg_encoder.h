#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "common/bitmap.h"

// An encoder's memory: its bitmap copy and its JPEG data, handed from one encoder to the next
// so that frame-sized memory is allocated once. The contents mean nothing once handed over.
struct EncoderMemory {
    Bitmap copy;
    std::vector<std::uint8_t> data;
};

// The snapshot's JPEG image: a compression quality, its own copy of a bitmap and, once
// encoded, the JPEG data. It encodes at most once, so every file saved from it holds the
// same bytes.
class JpegEncoder {
  public:
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int quality) { quality_ = quality; }

    // Takes a copy of the bitmap and discards any JPEG data held.
    void Assign(const Bitmap& bmp);
    const Bitmap& Picture() const { return copy_; }

    // Memory to reuse for the copy and the data (call before Assign), and the memory handed
    // back, which leaves the encoder empty.
    void LendMemory(EncoderMemory&& memory);
    EncoderMemory TakeMemory();

    // The JPEG data, encoded on first use (no bytes for an empty picture); EJPEG on failure.
    const std::vector<std::uint8_t>& Data();

    // Writes the JPEG data under the name (a "\" in it separates folders) by replacing the
    // file whole; a link there that the user set up (ReplacingFile::Links::FollowOwn) stays a
    // link to the new image. Cannot be created: EFCreateError with the name as given; a failing
    // write (a full disk): EInOutError. Either way a file of that name stays as it was.
    void SaveToFile(const QString& name);
    // Writes the JPEG data under the first of nameFor(1), nameFor(2), ... that names no file
    // yet (a link of that name included), and returns that name: nothing already saved is ever
    // replaced. The temporary file is made in the folder of nameFor(1). Errors as SaveToFile.
    QString SaveToNewFile(const std::function<QString(int)>& nameFor);

  private:
    int quality_ = 90;
    Bitmap copy_;
    std::vector<std::uint8_t> data_;
    bool encoded_ = false;
};

// Sets the encoder's quality and gives it its own copy of the bitmap; encodes nothing yet.
void BmpToJpeg(const Bitmap& bmp, std::uint8_t quality, JpegEncoder& encoder);
