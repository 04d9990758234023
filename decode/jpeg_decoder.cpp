#include "decode/jpeg_decoder.h"

#include <algorithm>

#include "decode/jpeg_decompressor.h"

namespace {

constexpr int kScaleDenom = 8;

// libjpeg's rounding of a scaled dimension: up.
int scaled(int size, int num) { return (size * num + kScaleDenom - 1) / kScaleDenom; }

int reducedScale(int width, int height, int minWidth, int minHeight) {
    for (int num = 1; num < kScaleDenom; ++num)
        if (scaled(width, num) >= minWidth && scaled(height, num) >= minHeight) return num;
    return kScaleDenom;
}

}  // namespace

struct JpegDecoder::State {
    JpegDecompressor jpeg;
    std::vector<JSAMPROW> rows;
};

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {}

JpegDecoder::~JpegDecoder() = default;

void JpegDecoder::Decode(const std::uint8_t* data, std::size_t size, Bitmap& out) {
    decode(data, size, 0, 0, out);
}

void JpegDecoder::DecodeReduced(const std::uint8_t* data, std::size_t size, int minWidth,
                                int minHeight, Bitmap& out) {
    decode(data, size, std::max(minWidth, 1), std::max(minHeight, 1), out);
}

void JpegDecoder::ReducedSize(int width, int height, int minWidth, int minHeight, int& outWidth,
                              int& outHeight) {
    const int num = reducedScale(width, height, std::max(minWidth, 1), std::max(minHeight, 1));
    outWidth = scaled(width, num);
    outHeight = scaled(height, num);
}

void JpegDecoder::decode(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                         Bitmap& out) {
    j_decompress_ptr cinfo = state_->jpeg.get();
    // libjpeg reads an empty source as a fatal error of its own; keep its message code.
    try {
        jpeg_mem_src(cinfo, data, static_cast<unsigned long>(data ? size : 0));
        jpeg_read_header(cinfo, TRUE);
        cinfo->out_color_space = JCS_EXT_BGR;  // the bitmap's byte order, without a swap
        if (minWidth > 0) {
            cinfo->scale_num = static_cast<unsigned>(reducedScale(
                int(cinfo->image_width), int(cinfo->image_height), minWidth, minHeight));
            cinfo->scale_denom = kScaleDenom;
            // A reduced picture is only looked at: the cheaper paths are good enough.
            cinfo->dct_method = JDCT_IFAST;
            cinfo->do_fancy_upsampling = FALSE;
        }
        jpeg_start_decompress(cinfo);
        const int width = static_cast<int>(cinfo->output_width);
        const int height = static_cast<int>(cinfo->output_height);
        out.resize(width, height);
        state_->rows.resize(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) state_->rows[y] = out.row(y);
        while (cinfo->output_scanline < cinfo->output_height) {
            jpeg_read_scanlines(cinfo, state_->rows.data() + cinfo->output_scanline,
                                cinfo->output_height - cinfo->output_scanline);
        }
        jpeg_finish_decompress(cinfo);
    } catch (...) {
        jpeg_abort_decompress(cinfo);  // ready for the next frame
        throw;
    }
}
