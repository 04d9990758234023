/*
 * Decodes a JPEG into a video frame that the caller has mapped. Decode reads the header, refuses
 * pictures over kMaxPixels and has libjpeg fill pixels with I420 planes or RGB rows; toFrame then
 * copies the planes or runs a GStreamer converter. The libjpeg context, the buffer and the
 * converter live in State and are reused, so calls on one decoder must not overlap. libjpeg errors
 * arrive as EJPEG, and the context is finished or aborted before the next picture.
 */
#include "timelapse/archive_frame_decoder.h"

#include <cstring>
#include <jerror.h>
#include <vector>

#include "common/errors.h"
#include "decode/jpeg_decompressor.h"

namespace {
// For n of zero or more: roundUp(1080, 16) is 1095 / 16 * 16 = 68 * 16 = 1088.
int roundUp(int n, int to) { return (n + to - 1) / to * to; }

struct BufferUnref {
    void operator()(GstBuffer* b) const { gst_buffer_unref(b); }
};
struct ConverterFree {
    void operator()(GstVideoConverter* c) const { gst_video_converter_free(c); }
};

// The stored layout of a 4:2:0 JPEG: whole MCUs of 16 x 16 luma samples.
bool isStoredI420(const jpeg_decompress_struct& c) {
    // The component count is tested first, so a grey picture never has its second and third
    // component looked at.
    return c.num_components == 3 && c.jpeg_color_space == JCS_YCbCr &&
           c.comp_info[0].h_samp_factor == 2 && c.comp_info[0].v_samp_factor == 2 &&
           c.comp_info[1].h_samp_factor == 1 && c.comp_info[1].v_samp_factor == 1 &&
           c.comp_info[2].h_samp_factor == 1 && c.comp_info[2].v_samp_factor == 1;
}

// Goes row by row because the strides may differ; the padding at the end of a row is not copied.
void copyPlane(const guint8* from, int fromStride, guint8* to, int toStride, int width, int rows) {
    for (int r = 0; r < rows; ++r)
        std::memcpy(to + std::ptrdiff_t(r) * toStride, from + std::ptrdiff_t(r) * fromStride,
                    std::size_t(width));
}
}  // namespace

struct ArchiveFrameDecoder::State {
    JpegDecompressor jpeg;
    // Refers into jpeg, which therefore has to be declared before it.
    jpeg_decompress_struct& cinfo = *jpeg.get();
    std::vector<guint8> pixels;  // the decoded picture: I420 planes or RGB rows
    GstVideoInfo pixelsInfo{};   // their layout
    std::unique_ptr<GstVideoConverter, ConverterFree> converter;
    // The layouts the converter was built for, compared in toFrame before it is used again.
    GstVideoInfo converterIn{}, converterOut{};

    void decodeStoredI420();
    void decodeRgb();
    bool toFrame(GstVideoFrame& frame);
};

ArchiveFrameDecoder::ArchiveFrameDecoder() : state_(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it.
ArchiveFrameDecoder::~ArchiveFrameDecoder() = default;

bool ArchiveFrameDecoder::Size(const QByteArray& jpeg, int& width, int& height) {
    j_decompress_ptr cinfo = &state_->cinfo;
    try {
        jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                     static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(cinfo, TRUE);
        width = int(cinfo->image_width);
        height = int(cinfo->image_height);
        // Only the header was read; the abort readies the context for another picture.
        jpeg_abort_decompress(cinfo);
        // Widened before multiplying: 50000 x 50000 = 2500000000 does not fit in an int.
        return width > 0 && height > 0 && quint64(width) * quint64(height) <= kMaxPixels;
    } catch (const EJPEG&) {
        jpeg_abort_decompress(cinfo);
        return false;
    }
}

bool ArchiveFrameDecoder::Decode(const QByteArray& jpeg, GstVideoFrame& frame) {
    j_decompress_ptr cinfo = &state_->cinfo;
    try {
        jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                     static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(cinfo, TRUE);
        // Checked before pixels is sized, so a header that claims a huge picture does not cause a
        // huge allocation.
        if (quint64(cinfo->image_width) * cinfo->image_height > kMaxPixels) {
            jpeg_abort_decompress(cinfo);
            return false;
        }
        // The fast integer transform, as GStreamer's own JPEG decoder uses by default.
        cinfo->dct_method = JDCT_IFAST;
        if (isStoredI420(*cinfo))
            state_->decodeStoredI420();
        else
            state_->decodeRgb();
        jpeg_finish_decompress(cinfo);
    } catch (const EJPEG&) {
        jpeg_abort_decompress(cinfo);
        return false;
    }
    // libjpeg can finish a damaged picture with mere warnings, so any warning rejects it, and the
    // frame is then left untouched.
    return state_->jpeg.Warnings() == 0 && state_->toFrame(frame);
}

void ArchiveFrameDecoder::State::decodeStoredI420() {
    // These settings belong between jpeg_read_header, which sets the defaults, and
    // jpeg_start_decompress, which acts on them. Raw output skips upsampling and colour
    // conversion.
    cinfo.raw_data_out = TRUE;
    cinfo.out_color_space = JCS_YCbCr;
    cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width), height = int(cinfo.output_height);
    // libjpeg writes whole MCUs: the planes are padded to them.
    const int yStride = roundUp(width, 16), yRows = roundUp(height, 16);
    const int cStride = yStride / 2, cRows = yRows / 2;
    // For 1920 x 1080 the luma plane is 1920 x 1088 and each chroma plane 960 x 544: 2088960 + 2 *
    // 522240 = 3133440 bytes.
    pixels.resize(std::size_t(yStride) * yRows + 2 * std::size_t(cStride) * cRows);
    gst_video_info_set_format(&pixelsInfo, GST_VIDEO_FORMAT_I420, guint(width), guint(height));
    // Replaces the default strides and offsets, which need not match the padded planes; width and
    // height stay those of the picture.
    pixelsInfo.stride[0] = yStride;
    pixelsInfo.stride[1] = pixelsInfo.stride[2] = cStride;
    pixelsInfo.offset[0] = 0;
    pixelsInfo.offset[1] = gsize(yStride) * yRows;
    pixelsInfo.offset[2] = pixelsInfo.offset[1] + gsize(cStride) * cRows;
    pixelsInfo.size = pixels.size();

    JSAMPROW yRowsAt[16], uRowsAt[8], vRowsAt[8];
    JSAMPARRAY planes[3] = {yRowsAt, uRowsAt, vRowsAt};
    guint8* const base = pixels.data();
    // Each pass fills 16 luma rows and 8 rows of each chroma plane. At 1080 lines the last pass
    // starts at 1072 and ends in row 1087, inside the 1088 allocated.
    while (cinfo.output_scanline < cinfo.output_height) {
        const int line = int(cinfo.output_scanline);
        for (int i = 0; i < 16; ++i) yRowsAt[i] = base + std::ptrdiff_t(line + i) * yStride;
        for (int i = 0; i < 8; ++i) {
            const std::ptrdiff_t row = line / 2 + i;
            uRowsAt[i] = base + pixelsInfo.offset[1] + row * cStride;
            vRowsAt[i] = base + pixelsInfo.offset[2] + row * cStride;
        }
        // Zero means that no rows were delivered; output_scanline would stand still and the loop
        // would not end.
        if (jpeg_read_raw_data(&cinfo, planes, 16) == 0) throw EJPEG(JERR_INPUT_EOF);
    }
}

void ArchiveFrameDecoder::State::decodeRgb() {
    cinfo.raw_data_out = FALSE;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width), height = int(cinfo.output_height);
    gst_video_info_set_format(&pixelsInfo, GST_VIDEO_FORMAT_RGB, guint(width), guint(height));
    // The size includes row padding: GStreamer rounds RGB rows up to 4 bytes, so a width of 5
    // takes 16 bytes, not 15.
    pixels.resize(pixelsInfo.size);
    const int stride = pixelsInfo.stride[0];
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::ptrdiff_t(cinfo.output_scanline) * stride;
        if (jpeg_read_scanlines(&cinfo, &row, 1) == 0) throw EJPEG(JERR_INPUT_EOF);
    }
}

bool ArchiveFrameDecoder::State::toFrame(GstVideoFrame& frame) {
    const GstVideoInfo& out = frame.info;
    if (GST_VIDEO_INFO_FORMAT(&pixelsInfo) == GST_VIDEO_FORMAT_I420 &&
        pixelsInfo.width == out.width && pixelsInfo.height == out.height) {
        for (guint p = 0; p < 3; ++p)
            copyPlane(pixels.data() + pixelsInfo.offset[p], pixelsInfo.stride[p],
                      static_cast<guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, p)),
                      GST_VIDEO_FRAME_PLANE_STRIDE(&frame, p),
                      GST_VIDEO_FRAME_COMP_WIDTH(&frame, p),
                      GST_VIDEO_FRAME_COMP_HEIGHT(&frame, p));
        return true;
    }
    // Another size or colour model: GStreamer's converter scales and converts in one pass
    // (it wants the rates alike; a still picture has none of its own).
    pixelsInfo.fps_n = out.fps_n;
    pixelsInfo.fps_d = out.fps_d;
    // The rates are part of this comparison, so they are copied first. A converter that could not
    // be made stays null and is tried again on the next call.
    if (!converter || !gst_video_info_is_equal(&converterIn, &pixelsInfo) ||
        !gst_video_info_is_equal(&converterOut, &out)) {
        converter.reset(
            gst_video_converter_new(&pixelsInfo, const_cast<GstVideoInfo*>(&out), nullptr));
        converterIn = pixelsInfo;
        converterOut = out;
    }
    // Wraps pixels without copying or owning it, so the buffer must be gone before the vector is
    // resized again.
    std::unique_ptr<GstBuffer, BufferUnref> in(gst_buffer_new_wrapped_full(
        GstMemoryFlags(0), pixels.data(), pixels.size(), 0, pixels.size(), nullptr, nullptr));
    GstVideoFrame inFrame;
    if (!converter || !gst_video_frame_map(&inFrame, &pixelsInfo, in.get(), GST_MAP_READ))
        return false;
    gst_video_converter_frame(converter.get(), &inFrame, &frame);
    gst_video_frame_unmap(&inFrame);
    return true;
}
