/*
 * Looks at environment variables alone, so it can run before an application object exists; one of
 * the three being set and not empty is enough, and no connection to the display is tried.
 */
#include "app/display_check.h"

#include <QtGlobal>

QString MissingDisplayMessage() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    return QStringLiteral(
        "Zornik needs a display: no DISPLAY or WAYLAND_DISPLAY is set.\n"
        "Run it in a desktop session, under xvfb-run, or with QT_QPA_PLATFORM=offscreen;\n"
        "without a window: zornik --headless");
}
