#pragma once

#include <libsoup/soup.h>

#include <QByteArray>
#include <QString>
#include <deque>

#include "web/glib_handles.h"

// Basic authentication against one user and a crypt(3) password hash. A yescrypt check takes
// tens of milliseconds by design, so a credential that passed is remembered (as a keyed hash,
// never the password) and the next request with it is let in at once: a page refreshing its
// image does not pay the check again and again. Lives on the server's thread.
class BasicAuth {
  public:
    BasicAuth(QString user, QByteArray passwordHash);
    BasicAuth(const BasicAuth&) = delete;
    BasicAuth& operator=(const BasicAuth&) = delete;

    // The domain that guards every path, for the server.
    SoupAuthDomain* Domain() const { return domain_.get(); }

    bool Accepts(const char* user, const char* password);

  private:
    QByteArray fingerprint(const char* user, const char* password) const;

    QString user_;
    QByteArray hash_;
    QByteArray key_;  // random, this process only
    std::deque<QByteArray> passed_;
    GObjectPtr<SoupAuthDomain> domain_;
};
