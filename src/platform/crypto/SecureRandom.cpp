#include "platform/crypto/SecureRandom.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "platform/crypto/CryptoError.h"

namespace tr {

Bytes SecureRandom::bytes(std::size_t count) {
    Bytes out(count);
    fill(out);
    return out;
}

void SecureRandom::fill(std::span<std::uint8_t> out) {
    // The generator takes an int count, so very large requests go in pieces.
    for (std::size_t at = 0; at < out.size();) {
        std::size_t piece = std::min<std::size_t>(out.size() - at, INT_MAX);
        if (RAND_bytes(out.data() + at, static_cast<int>(piece)) != 1) {
            ERR_clear_error();
            throw CryptoError("the secure random generator failed");
        }
        at += piece;
    }
}

}  // namespace tr
