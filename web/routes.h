#pragma once

#include <libsoup/soup.h>

#include <QByteArray>

#include "web/shared_state.h"

// The answers of the routes that need no stream, each filling a response to a GET or HEAD.

// /latest.jpg: the snapshot's bytes, or 304 when the client has them, or 503 before the first.
void AnswerLatest(SoupServerMessage* msg, const SnapshotView& snapshot);
// /status.json.
void AnswerStatus(SoupServerMessage* msg, const QByteArray& json);
// /: the status page.
void AnswerPage(SoupServerMessage* msg, const SharedBytes& page);
// A status with a short text body (errors: 404, 405, 503, ...).
void AnswerText(SoupServerMessage* msg, guint status, const char* text);
// The headers every answer carries.
void SetCommonHeaders(SoupServerMessage* msg);
