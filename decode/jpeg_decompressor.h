#pragma once

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

// A libjpeg decompressor that lives and dies with its owner. A fatal libjpeg error raises EJPEG
// with libjpeg's message code; after jpeg_abort_decompress the object takes the next picture.
// Messages print nothing; warnings (damage libjpeg got past) are still counted, so a caller
// can refuse a picture that libjpeg had to patch up.
class JpegDecompressor {
  public:
    JpegDecompressor();
    ~JpegDecompressor();
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    jpeg_decompress_struct* get() { return &cinfo_; }

    // The warnings since the last jpeg_read_header (libjpeg restarts the count there).
    long Warnings() const { return err_.num_warnings; }

  private:
    jpeg_error_mgr err_{};
    jpeg_decompress_struct cinfo_{};
};
