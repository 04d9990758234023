#include "common/log_categories.h"

Q_LOGGING_CATEGORY(lcApp, "zornik.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCapture, "zornik.capture", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSnapshot, "zornik.snapshot", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "zornik.settings", QtInfoMsg)
