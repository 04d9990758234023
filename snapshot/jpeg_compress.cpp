#include "snapshot/jpeg_compress.h"

#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include "common/errors.h"

namespace {

[[noreturn]] void raiseJpegError(j_common_ptr cinfo) { throw EJPEG(cinfo->err->msg_code); }
void dropMessage(j_common_ptr, int) {}
void dropOutput(j_common_ptr) {}

// A memory destination that grows a vector. libjpeg's own memory destination frees its buffer
// as it grows, which leaves a dangling pointer behind when an error ends the encoding.
struct VectorDestination : jpeg_destination_mgr {
    explicit VectorDestination(std::vector<std::uint8_t>& out, std::size_t initialSize)
        : jpeg_destination_mgr{}, out(out), initialSize(initialSize) {
        init_destination = &init;
        empty_output_buffer = &grow;
        term_destination = &term;
    }
    static VectorDestination& of(j_compress_ptr cinfo) {
        return *static_cast<VectorDestination*>(cinfo->dest);
    }
    static void init(j_compress_ptr cinfo) {
        VectorDestination& d = of(cinfo);
        d.out.resize(std::max(d.initialSize, d.out.capacity()));
        d.next_output_byte = d.out.data();
        d.free_in_buffer = d.out.size();
    }
    // Called when the buffer is full: all of it holds data.
    static boolean grow(j_compress_ptr cinfo) {
        VectorDestination& d = of(cinfo);
        const std::size_t used = d.out.size();
        d.out.resize(used * 2);
        d.next_output_byte = d.out.data() + used;
        d.free_in_buffer = d.out.size() - used;
        return TRUE;
    }
    static void term(j_compress_ptr cinfo) {
        VectorDestination& d = of(cinfo);
        d.out.resize(d.out.size() - d.free_in_buffer);
    }

    std::vector<std::uint8_t>& out;
    std::size_t initialSize;
};

// The compression object with an error manager that raises instead of exiting and keeps
// warnings quiet; destroyed whatever ends the encoding.
class Compressor {
  public:
    Compressor() {
        cinfo_.err = jpeg_std_error(&err_);
        err_.error_exit = &raiseJpegError;
        err_.emit_message = &dropMessage;
        err_.output_message = &dropOutput;
        try {
            jpeg_create_compress(&cinfo_);
        } catch (...) {
            jpeg_destroy_compress(&cinfo_);
            throw;
        }
    }
    ~Compressor() { jpeg_destroy_compress(&cinfo_); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    j_compress_ptr get() { return &cinfo_; }

  private:
    jpeg_error_mgr err_{};
    jpeg_compress_struct cinfo_{};
};

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bmp, int quality) {
    std::vector<std::uint8_t> out;
    EncodeJpeg(bmp, quality, out);
    return out;
}

void EncodeJpeg(const Bitmap& bmp, int quality, std::vector<std::uint8_t>& out) {
    out.clear();
    if (bmp.empty()) return;

    // A quality-80 photo takes about two bits a pixel; start near that to grow rarely.
    VectorDestination dest(
        out,
        std::max<std::size_t>(64 * 1024, static_cast<std::size_t>(bmp.width) * bmp.height / 4));
    Compressor compressor;
    j_compress_ptr cinfo = compressor.get();
    cinfo->dest = &dest;
    cinfo->image_width = static_cast<JDIMENSION>(bmp.width);
    cinfo->image_height = static_cast<JDIMENSION>(bmp.height);
    cinfo->input_components = 3;
    // libjpeg-turbo reads the bitmap's B,G,R order itself: the same bytes as R,G,B rows with
    // JCS_RGB, without swapping every row first.
    cinfo->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    cinfo->dct_method = JDCT_FLOAT;  // after the defaults, which reset it
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);

    // libjpeg only reads the rows; its row type is not const.
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(bmp.height));
    for (int y = 0; y < bmp.height; ++y) rows[y] = const_cast<JSAMPROW>(bmp.row(y));
    while (cinfo->next_scanline < cinfo->image_height) {
        jpeg_write_scanlines(cinfo, rows.data() + cinfo->next_scanline,
                             cinfo->image_height - cinfo->next_scanline);
    }
    jpeg_finish_compress(cinfo);
}
