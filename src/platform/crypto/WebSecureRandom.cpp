#include "platform/crypto/SecureRandom.h"

#include <unistd.h>

#include <algorithm>

#include "platform/crypto/CryptoError.h"

// In the browser getentropy draws on the page's cryptographic generator (crypto.getRandomValues).

namespace tr {
namespace {

constexpr std::size_t kMaxPiece = 256;  // the most getentropy gives in one call

}  // namespace

Bytes SecureRandom::bytes(std::size_t count) {
    Bytes out(count);
    fill(out);
    return out;
}

void SecureRandom::fill(std::span<std::uint8_t> out) {
    for (std::size_t at = 0; at < out.size();) {
        std::size_t piece = std::min(out.size() - at, kMaxPiece);
        if (getentropy(out.data() + at, piece) != 0) throw CryptoError("the secure random generator failed");
        at += piece;
    }
}

}  // namespace tr
