/*
 * Fills the responses of the routes that end at once, through libsoup. The caller chooses the
 * route and passes data it has already taken out of the shared state, so nothing here locks. A
 * snapshot is answered with 503, 304 or 200, depending on whether there is one and on what the
 * client says it holds. Each function sets the status and, where there is one, the body; the
 * headers set earlier by SetCommonHeaders stay.
 */
#include "web/routes.h"

#include <glib.h>

#include <cstring>
#include <memory>

namespace {
SoupMessageHeaders* responseHeaders(SoupServerMessage* msg) {
    return soup_server_message_get_response_headers(msg);
}

struct GDateTimeUnref {
    void operator()(GDateTime* time) const { g_date_time_unref(time); }
};
using GDateTimePtr = std::unique_ptr<GDateTime, GDateTimeUnref>;

GDateTimePtr httpTime(const QDateTime& time) {
    return GDateTimePtr(g_date_time_new_from_unix_utc(time.toSecsSinceEpoch()));
}

// Whether the client's copy is the current one: If-None-Match names the snapshot's tag (or
// "*"), or, without If-None-Match, If-Modified-Since is not before its time.
bool clientHasIt(SoupServerMessage* msg, const SnapshotView& snapshot) {
    SoupMessageHeaders* request = soup_server_message_get_request_headers(msg);
    if (const char* match = soup_message_headers_get_list(request, "If-None-Match")) {
        // Repeated headers arrive joined by commas, so one split covers them. PublishSnapshot
        // builds tags from base-36 digits, a hyphen and quotes, so no tag contains a comma. With
        // the tag "k3-1", the header W/"k3-1", "k3-0" matches at its first entry.
        for (const QByteArray& tag : QByteArray(match).split(',')) {
            const QByteArray t = tag.trimmed();
            if (t == "*" || t == snapshot.etag || t == "W/" + snapshot.etag) return true;
        }
        // Tags that do not match settle the question: the date is not consulted.
        return false;
    }
    const char* since = soup_message_headers_get_one(request, "If-Modified-Since");
    if (!since) return false;
    GDateTimePtr sinceTime(soup_date_time_new_from_http_string(since));
    // HTTP dates carry whole seconds, so both sides are compared in seconds: a snapshot of
    // 10:00:05.700 went out as 10:00:05 and must equal that when the client sends it back. An
    // unreadable date gives null, and the full image is sent.
    return sinceTime && g_date_time_to_unix(sinceTime.get()) >= snapshot.savedAt.toSecsSinceEpoch();
}
}  // namespace

void SetCommonHeaders(SoupServerMessage* msg) {
    SoupMessageHeaders* headers = responseHeaders(msg);
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    // The client may keep a copy but must ask again before using it, which brings the conditional
    // requests that AnswerLatest can answer with 304.
    soup_message_headers_replace(headers, "Cache-Control", "no-cache");
}

void AnswerText(SoupServerMessage* msg, guint status, const char* text) {
    soup_server_message_set_status(msg, status, nullptr);
    // The text is not copied, so it must outlive the response; callers pass string literals.
    soup_server_message_set_response(msg, "text/plain; charset=utf-8", SOUP_MEMORY_STATIC, text,
                                     std::strlen(text));
}

void AnswerLatest(SoupServerMessage* msg, const SnapshotView& snapshot) {
    if (!snapshot.frame) {
        soup_message_headers_replace(responseHeaders(msg), "Retry-After", "5");
        AnswerText(msg, SOUP_STATUS_SERVICE_UNAVAILABLE, "No snapshot yet\n");
        return;
    }
    SoupMessageHeaders* headers = responseHeaders(msg);
    // The tag and the date are set before the check, so a 304 carries them as well as a 200.
    soup_message_headers_replace(headers, "ETag", snapshot.etag.constData());
    const GDateTimePtr modified = httpTime(snapshot.savedAt);
    char* modifiedText = soup_date_time_to_string(modified.get(), SOUP_DATE_HTTP);
    soup_message_headers_replace(headers, "Last-Modified", modifiedText);
    g_free(modifiedText);
    if (clientHasIt(msg, snapshot)) {
        soup_server_message_set_status(msg, SOUP_STATUS_NOT_MODIFIED, nullptr);
        return;
    }
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    soup_message_headers_set_content_type(headers, "image/jpeg", nullptr);
    // The shared buffer itself goes into the body: no copy for this request.
    soup_message_body_append_bytes(soup_server_message_get_response_body(msg),
                                   snapshot.frame.jpeg.get());
}

void AnswerStatus(SoupServerMessage* msg, const QByteArray& json) {
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    // Copied, because the caller's JSON is a temporary that is gone before the response is
    // written.
    soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, json.constData(),
                                     static_cast<gsize>(json.size()));
}

void AnswerPage(SoupServerMessage* msg, const SharedBytes& page) {
    SoupMessageHeaders* headers = responseHeaders(msg);
    // The page loads nothing from elsewhere and runs only its own inline script.
    soup_message_headers_replace(headers, "Content-Security-Policy",
                                 "default-src 'none'; img-src 'self'; connect-src 'self'; "
                                 "script-src 'unsafe-inline'; style-src 'unsafe-inline'");
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    soup_message_headers_set_content_type(headers, "text/html; charset=utf-8", nullptr);
    soup_message_body_append_bytes(soup_server_message_get_response_body(msg), page.get());
}
