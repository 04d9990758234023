/*
 * Makes a video from archive images in one pass: each listed image is decoded straight into a
 * buffer of the writer and pushed, then the stream is finished and the file committed. The output
 * file and the writer are created together at an image whose header can be read, and both are
 * dropped again if it then fails to decode before any frame is in. Early returns rely on the
 * destructors to stop the pipeline and give up the uncommitted file.
 */
#include "timelapse/timelapse_run.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

#include "snapshot/replacing_file.h"
#include "timelapse/archive_frame_decoder.h"
#include "timelapse/webm_writer.h"

namespace {
// The messages' translation context.
struct Timelapse {
    Q_DECLARE_TR_FUNCTIONS(Timelapse)
};

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Serves failed and cancelled runs too. The counts in the result stay zero, even when frames had
// already been encoded.
TimelapseResult refused(const QString& message,
                        TimelapseResult::Outcome outcome = TimelapseResult::Outcome::Refused) {
    TimelapseResult result;
    result.outcome = outcome;
    result.message = message;
    return result;
}

struct FrameMap {
    // This member must stand before mapped: members are initialised in the order of their
    // declaration, so the other way round the {} would wipe the mapping just made.
    GstVideoFrame frame{};
    bool mapped = false;
    FrameMap(const GstVideoInfo& info, GstBuffer* buffer)
        : mapped(gst_video_frame_map(&frame, const_cast<GstVideoInfo*>(&info), buffer,
                                     GST_MAP_WRITE)) {}
    ~FrameMap() {
        if (mapped) gst_video_frame_unmap(&frame);
    }
};
}  // namespace

QString TimelapseOutputProblem(const QString& output) {
    // The suffix alone is five characters, so ".webm" is refused while "a.webm" passes.
    if (!output.endsWith(QStringLiteral(".webm"), Qt::CaseInsensitive) ||
        QFileInfo(output).fileName().size() <= 5)
        return Timelapse::tr("Video musí mít název končící na .webm: %1").arg(output);
    if (QFileInfo(output).isDir())
        return Timelapse::tr("%1 je složka, ne soubor videa.").arg(output);
    return {};
}

TimelapseResult MakeTimelapse(const TimelapseJob& job, const TimelapseEvents& events) {
    if (const QString problem = TimelapseOutputProblem(job.output); !problem.isEmpty())
        return refused(problem);
    const auto cancelled = [&] { return events.cancelled && events.cancelled(); };
    QString listError;
    const std::vector<ArchiveImage> images =
        ArchiveImagesIn(job.folder, job.baseName, job.range, &listError);
    const QString folderShown = job.folder.isEmpty() ? QStringLiteral(".") : job.folder;
    // An unreadable folder and one without matches both give an empty list; only the error text
    // tells them apart, so it is tested first.
    if (!listError.isEmpty())
        return refused(
            Timelapse::tr("Složku archivu %1 nelze projít: %2").arg(folderShown, listError),
            TimelapseResult::Outcome::Failed);
    if (images.empty())
        return refused(
            Timelapse::tr("V archivu %1 není v zadaném rozsahu žádný snímek %2-*.jpg; video "
                          "nevzniklo.")
                .arg(folderShown, job.baseName));

    TimelapseResult result;
    const int total = int(images.size());
    if (events.progress) events.progress(0, total);
    ArchiveFrameDecoder decoder;
    std::unique_ptr<ReplacingFile> file;
    std::unique_ptr<WebmWriter> writer;  // after the file: stopped before the file closes
    QString error;
    const auto skip = [&](const QString& message) {
        ++result.skipped;
        if (events.skipped) events.skipped(message);
    };
    for (int i = 0; i < total; ++i) {
        // Asked before the image is read, so a cancel that comes during a decode takes effect at
        // the next image.
        if (cancelled())
            return refused(Timelapse::tr("Časosběr zrušen."), TimelapseResult::Outcome::Cancelled);
        const QString& path = images[std::size_t(i)].path;
        QFile in(path);
        QByteArray jpeg;
        // An image that retention deleted after the listing is gone: no fault of the video.
        if (!in.open(QIODevice::ReadOnly) || (jpeg = in.readAll()).isEmpty()) {
            skip(Timelapse::tr("Snímek nelze přečíst, vynechán: %1").arg(path));
        } else {
            if (!writer) {
                int width = 0, height = 0;
                // Only the header is read here, so a truncated image can still pass and create the
                // writer; Decode finds the damage later.
                if (decoder.Size(jpeg, width, height)) {
                    file = std::make_unique<ReplacingFile>(job.output);
                    if (!file->Open())
                        return refused(Timelapse::tr("Video %1 nelze vytvořit: %2")
                                           .arg(job.output, systemText(file->error())),
                                       TimelapseResult::Outcome::Failed);
                    // VP8 wants even sizes; the first image's odd row or column is left off.
                    writer = std::make_unique<WebmWriter>(file->Descriptor(), width & ~1,
                                                          height & ~1, job.fps);
                    if (!writer->Start(error))
                        return refused(
                            Timelapse::tr("Video %1 nelze vytvořit: %2").arg(job.output, error),
                            TimelapseResult::Outcome::Failed);
                }
            }
            // While no header could be read there is no writer, and the null buffer leads into the
            // damaged-image branch below.
            GstBuffer* buffer = writer ? writer->NewFrame() : nullptr;
            bool good = false;
            if (buffer) {
                // The mapping lasts for this block only, so it has ended before the buffer is
                // pushed or given up.
                FrameMap map(writer->Info(), buffer);
                good = map.mapped && decoder.Decode(jpeg, map.frame);
            }
            if (!good) {
                // This buffer was never pushed, so its reference is still held here; Push, by
                // contrast, takes it over even when it fails.
                if (buffer) gst_buffer_unref(buffer);
                // The video takes its size from the first good image, not from a damaged one.
                if (result.frames == 0) {
                    // The next readable image then starts a new pair at its own size. Once a frame
                    // is in, a damaged image costs only its own place in the video.
                    writer.reset();
                    file.reset();
                }
                skip(Timelapse::tr("Poškozený snímek vynechán: %1").arg(path));
            } else if (!writer->Push(buffer, error)) {
                return refused(Timelapse::tr("Video %1 nelze zapsat: %2").arg(job.output, error),
                               TimelapseResult::Outcome::Failed);
            } else {
                ++result.frames;
            }
        }
        if (events.progress) events.progress(i + 1, total);
    }
    // No writer at this point means that not one image was decoded, since a failed decode before
    // the first frame drops it. From here on both writer and file exist.
    if (!writer)
        return refused(
            Timelapse::tr("V archivu %1 není v zadaném rozsahu žádný čitelný snímek; video "
                          "nevzniklo.")
                .arg(folderShown));
    if (!writer->Finish(events.cancelled, error)) {
        // Finish returns false for a cancel as well as for an error, so the callback is asked
        // again to choose the outcome; it has to go on answering true once cancelled.
        if (cancelled())
            return refused(Timelapse::tr("Časosběr zrušen."), TimelapseResult::Outcome::Cancelled);
        return refused(Timelapse::tr("Video %1 nelze zapsat: %2").arg(job.output, error),
                       TimelapseResult::Outcome::Failed);
    }
    writer.reset();
    if (!file->Commit())
        return refused(
            Timelapse::tr("Video %1 nelze zapsat: %2").arg(job.output, systemText(file->error())),
            TimelapseResult::Outcome::Failed);
    result.outcome = TimelapseResult::Outcome::Written;
    result.message = Timelapse::tr("Video %1 je hotové (snímků: %2, vynechaných: %3).")
                         .arg(job.output)
                         .arg(result.frames)
                         .arg(result.skipped);
    return result;
}
