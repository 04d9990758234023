#pragma once

#include <QLoggingCategory>

// Diagnostics by subsystem. Information is on and debugging off by default; QT_LOGGING_RULES
// changes either (say "zornik.*.debug=true"). GStreamer's own goes through GST_DEBUG.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
Q_DECLARE_LOGGING_CATEGORY(lcSnapshot)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
