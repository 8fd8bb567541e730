#pragma once
// AES-128 in CBC mode with PKCS#7 padding, served by the system's crypto library.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/crypto/Bytes.h"

namespace tr {

class Aes128Cbc {
  public:
    static constexpr std::size_t kKeySize = 16;
    static constexpr std::size_t kBlockSize = 16;

    // Throws CryptoError unless the key and the vector are 16 bytes each.
    static Bytes encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plain);
    // Also throws CryptoError for a cipher text that is not whole blocks or whose padding is wrong
    // (the usual sign of a wrong key or vector).
    static Bytes decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher);
};

}  // namespace tr
