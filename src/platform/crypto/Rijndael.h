#pragma once
// The Rijndael block cipher with every key and block size of its definition (128, 192 or 256 bits
// each), and CBC with zero padding on top. AES is the 128-bit-block case; the wider blocks are why
// this is written here rather than borrowed from a library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/crypto/Bytes.h"

namespace tr {

class Rijndael {
  public:
    // Throws CryptoError unless the key and the block are 16, 24 or 32 bytes.
    Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes);
    ~Rijndael();
    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

    std::size_t blockSize() const { return 4 * nb_; }
    int rounds() const { return nr_; }

    // One block each; `in` and `out` hold blockSize() bytes and may be the same buffer.
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // CBC over `plain` padded with zero bytes to whole blocks (nothing added when it already fills
    // them; the empty input gives the empty output). Throws CryptoError unless `iv` is one block.
    Bytes encryptCbc(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> iv) const;
    // The whole decrypted buffer, padding included: zero padding cannot be told from trailing zeros
    // of the plain text, so the caller decides. Throws CryptoError unless `iv` is one block and
    // `cipher` is whole blocks.
    Bytes decryptCbc(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> iv) const;

  private:
    static constexpr std::size_t kMaxRoundKeyWords = 8 * (14 + 1);

    std::size_t nb_ = 4;  // block length in 32-bit columns
    int nr_ = 10;         // rounds
    std::array<std::uint32_t, kMaxRoundKeyWords> roundKeys_{};
};

}  // namespace tr
