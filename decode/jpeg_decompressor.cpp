#include "decode/jpeg_decompressor.h"

#include "common/errors.h"

namespace {
[[noreturn]] void raiseJpegError(j_common_ptr cinfo) { throw EJPEG(cinfo->err->msg_code); }
// libjpeg's own emit_message stays: it counts the warnings and passes them here.
void dropOutput(j_common_ptr) {}
}  // namespace

JpegDecompressor::JpegDecompressor() {
    cinfo_.err = jpeg_std_error(&err_);
    err_.error_exit = &raiseJpegError;
    err_.output_message = &dropOutput;
    try {
        jpeg_create_decompress(&cinfo_);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo_);
        throw;
    }
}

JpegDecompressor::~JpegDecompressor() { jpeg_destroy_decompress(&cinfo_); }
