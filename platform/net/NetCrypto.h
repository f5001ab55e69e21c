#pragma once
// The cryptography of the join handshake: unpredictable bytes, a keyed
// message digest, and a comparison whose time does not depend on the bytes.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

using Digest = std::array<uint8_t, 32>;

// Fills the block with bytes from the system's secure generator.
void secureRandomBytes(void* data, size_t length);
// HMAC-SHA-256 of the message under the key (any length, empty included).
Digest hmacSha256(const void* key, size_t keyLength, const void* message, size_t messageLength);
// True when both blocks of the length are equal; takes the same time whatever they hold.
bool equalInConstantTime(const void* a, const void* b, size_t length);

} // namespace platform
