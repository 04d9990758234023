#include "web/password_hash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace {
// crypt_data is large (over 32 KB): it lives on the heap, and is zeroed before its first use as
// crypt_r asks.
std::unique_ptr<crypt_data> freshCryptData() {
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    return data;
}

// Compares without stopping at the first difference, so the time tells nothing of the hash.
bool sameBytes(const char* a, const QByteArray& b) {
    const std::size_t length = std::strlen(a);
    if (length != static_cast<std::size_t>(b.size())) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < length; ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[static_cast<qsizetype>(i)]);
    return difference == 0;
}
}  // namespace

QByteArray HashPassword(const QByteArray& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) return {};
    auto data = freshCryptData();
    const char* hash = crypt_r(password.constData(), setting, data.get());
    // A failed crypt returns a text starting with "*", never a hash.
    if (!hash || hash[0] == '*') return {};
    return QByteArray(hash);
}

bool PasswordMatches(const QByteArray& password, const QByteArray& hash) {
    // A password with a NUL in it would be cut there by crypt(3): it matches nothing.
    if (hash.isEmpty() || hash.startsWith('*') || password.contains('\0')) return false;
    auto data = freshCryptData();
    const char* computed = crypt_r(password.constData(), hash.constData(), data.get());
    return computed && computed[0] != '*' && sameBytes(computed, hash);
}
