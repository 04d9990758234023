#include "web/basic_auth.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>

#include "web/password_hash.h"

namespace {
// Credentials remembered at once: a few browsers and scripts.
constexpr std::size_t kRemembered = 8;

gboolean checkCallback(SoupAuthDomain*, SoupServerMessage*, const char* user, const char* password,
                       gpointer self) {
    return static_cast<BasicAuth*>(self)->Accepts(user, password);
}
}  // namespace

BasicAuth::BasicAuth(QString user, QByteArray passwordHash)
    : user_(std::move(user)), hash_(std::move(passwordHash)) {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    key_ = QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words);
    domain_.reset(soup_auth_domain_basic_new("realm", "Zornik", nullptr));
    soup_auth_domain_add_path(domain_.get(), "/");
    soup_auth_domain_basic_set_auth_callback(domain_.get(), checkCallback, this, nullptr);
}

QByteArray BasicAuth::fingerprint(const char* user, const char* password) const {
    QByteArray text(user);
    text.append('\0').append(password);
    gchar* digest = g_compute_hmac_for_data(
        G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key_.constData()),
        static_cast<gsize>(key_.size()), reinterpret_cast<const guchar*>(text.constData()),
        static_cast<gsize>(text.size()));
    QByteArray result(digest);
    g_free(digest);
    return result;
}

bool BasicAuth::Accepts(const char* user, const char* password) {
    if (!user || !password || QString::fromUtf8(user) != user_) return false;
    const QByteArray print = fingerprint(user, password);
    if (std::find(passed_.begin(), passed_.end(), print) != passed_.end()) return true;
    if (!PasswordMatches(QByteArray(password), hash_)) return false;
    passed_.push_back(print);
    if (passed_.size() > kRemembered) passed_.pop_front();
    return true;
}
