#pragma once
// Random bytes fit for keys and vectors, from the system's cryptographic generator (not the
// seeded game random source, which is predictable on purpose).

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/crypto/Bytes.h"

namespace tr {

class SecureRandom {
  public:
    // Throw CryptoError when the generator cannot deliver.
    static Bytes bytes(std::size_t count);
    static void fill(std::span<std::uint8_t> out);
};

}  // namespace tr
