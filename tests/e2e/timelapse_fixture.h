#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "snapshot/jpeg_encoder.h"

// An archive image as the program writes it (its own encoder, quality 80): a plain colour
// that changes with n, so that no two frames are alike.
inline void PutArchiveImage(const QString& path, int n, int width = 640, int height = 480) {
    Bitmap bitmap;
    bitmap.resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap.row(y) + 3 * x;
            p[0] = std::uint8_t(n * 37 + x);
            p[1] = std::uint8_t(n * 11 + y);
            p[2] = std::uint8_t(n * 5);
        }
    JpegEncoder encoder;
    encoder.SetCompressionQuality(80);
    encoder.Assign(bitmap);
    encoder.SaveToFile(path);
}

// A damaged image: a good one's header and first part, cut off.
inline void PutDamagedImage(const QString& path, int width, int height) {
    PutArchiveImage(path, 1, width, height);
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.resize(f.size() / 3);
}

// What a decode of a WebM file finds: its frames and their size.
struct VideoFacts {
    int frames = 0;
    int width = 0;
    int height = 0;
    bool complete = false;  // decoded to its end without an error
};

inline VideoFacts DecodeVideo(const QString& path) {
    VideoFacts facts;
    gst_init(nullptr, nullptr);
    GstElement* pipeline = gst_parse_launch(
        "filesrc name=src ! matroskademux ! vp8dec ! appsink name=sink sync=false", nullptr);
    if (!pipeline) return facts;
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    g_object_set(src, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(src);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    while (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
        if (facts.frames++ == 0) {
            const GstStructure* s = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
            gst_structure_get_int(s, "width", &facts.width);
            gst_structure_get_int(s, "height", &facts.height);
        }
        gst_sample_unref(sample);
    }
    facts.complete = gst_app_sink_is_eos(GST_APP_SINK(sink));
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return facts;
}

// The folder's files, hidden ones included.
inline QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
