/*
 * Wraps libsodium for the callers; each function starts the library itself, so no set-up call has
 * to come first.
 */
#include "platform/net/NetCrypto.h"

#include <cstdlib>

#include <sodium.h>

namespace platform {

namespace {

void startSodium()
{
    // sodium_init answers 1 when the library was already started, so only a negative result is a
    // failure.
    static const bool started = sodium_init() >= 0;
    if (!started)
        std::abort(); // no secure generator: nothing may be sent that relies on one
}

} // namespace

void secureRandomBytes(void* data, size_t length)
{
    startSodium();
    randombytes_buf(data, length);
}

Digest hmacSha256(const void* key, size_t keyLength, const void* message, size_t messageLength)
{
    startSodium();
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, static_cast<const unsigned char*>(key), keyLength);
    crypto_auth_hmacsha256_update(&state, static_cast<const unsigned char*>(message), messageLength);
    Digest digest{};
    crypto_auth_hmacsha256_final(&state, digest.data());
    // The state is derived from the key, so it is wiped before its stack space is used again.
    sodium_memzero(&state, sizeof state);
    return digest;
}

bool equalInConstantTime(const void* a, const void* b, size_t length)
{
    startSodium();
    return sodium_memcmp(a, b, length) == 0;
}

} // namespace platform
