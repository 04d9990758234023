#include "snapshot/jpeg_encoder.h"

#include "common/errors.h"
#include "snapshot/image_names.h"
#include "snapshot/jpeg_compress.h"
#include "snapshot/replacing_file.h"

#include <cerrno>

namespace {
// More images than this in one second of one name mean something else is wrong.
constexpr int kMaxNameTries = 1000;
}  // namespace

void JpegEncoder::Assign(const Bitmap& bmp) {
    copy_ = bmp;  // reuses the copy's memory when it is large enough
    data_.clear();
    encoded_ = false;
}

void JpegEncoder::LendMemory(EncoderMemory&& memory) {
    copy_ = std::move(memory.copy);
    data_ = std::move(memory.data);
    data_.clear();
    encoded_ = false;
}

EncoderMemory JpegEncoder::TakeMemory() {
    EncoderMemory memory{std::move(copy_), std::move(data_)};
    copy_ = Bitmap();
    data_ = {};
    encoded_ = false;
    return memory;
}

const std::vector<std::uint8_t>& JpegEncoder::Data() {
    if (!encoded_) {
        EncodeJpeg(copy_, quality_, data_);
        encoded_ = true;
    }
    return data_;
}

void JpegEncoder::SaveToFile(const QString& name) {
    const std::vector<std::uint8_t>& bytes = Data();  // complete before the file is touched
    ReplacingFile file(FilePath(name), ReplacingFile::Links::FollowOwn);
    if (!file.Open()) throw EFCreateError(FilePath(name), file.error());
    if (!file.Write(bytes.data(), bytes.size()) || !file.Close())
        throw EInOutError::FromErrno(file.error());
    if (!file.Commit()) throw EFCreateError(FilePath(name), file.error());
}

QString JpegEncoder::SaveToNewFile(const std::function<QString(int)>& nameFor) {
    const std::vector<std::uint8_t>& bytes = Data();
    const QString first = nameFor(1);
    // The temporary file goes beside the new name, whatever a link of that name points to.
    ReplacingFile file(FilePath(first), ReplacingFile::Links::Replace);
    if (!file.Open()) throw EFCreateError(FilePath(first), file.error());
    if (!file.Write(bytes.data(), bytes.size()) || !file.Close())
        throw EInOutError::FromErrno(file.error());
    // The bytes are written once; only the name is tried until one is free (a link or
    // anything else of that name is left alone).
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QString name = n == 1 ? first : nameFor(n);
        if (file.CommitNew(FilePath(name))) return name;
        if (file.error() != EEXIST) throw EFCreateError(FilePath(name), file.error());
    }
    throw EFCreateError(FilePath(nameFor(kMaxNameTries)));
}

void BmpToJpeg(const Bitmap& bmp, std::uint8_t quality, JpegEncoder& encoder) {
    encoder.SetCompressionQuality(quality);
    encoder.Assign(bmp);
}
