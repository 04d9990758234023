#include "tests/capture/capture_fixture.h"

#include "capture/filter_graph.h"

#include <QDir>
#include <QFile>

namespace {

using GraphDumpTest = CaptureTest;

// GStreamer reads GST_DEBUG_DUMP_DOT_DIR when it starts, so this test has a process of its own
// with the variable set (see CMakeLists.txt).
TEST_F(GraphDumpTest, TheRunningGraphIsDumpedForInspection) {
    const QString dir = qEnvironmentVariable("GST_DEBUG_DUMP_DOT_DIR");
    ASSERT_FALSE(dir.isEmpty());
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/zornik-preview.dot");
    QFile::remove(path);

    DeviceList list;
    FilterGraph graph;
    graph.StartPreview(&list, IndexOf(list, kCamera1));
    QFile dot(path);
    ASSERT_TRUE(dot.open(QIODevice::ReadOnly));
    const QByteArray text = dot.readAll();
    EXPECT_TRUE(text.contains("Filter"));
    EXPECT_TRUE(text.contains("SampleGrabber"));
    EXPECT_TRUE(text.contains("BGR"));
    graph.StopPreview();
}

}  // namespace
