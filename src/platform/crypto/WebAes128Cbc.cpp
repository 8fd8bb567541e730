#include "platform/crypto/Aes128Cbc.h"

#include <climits>
#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Rijndael.h"
#include "platform/crypto/SecureWipe.h"

// In the browser there is no system crypto library: AES-128 is our own Rijndael with 16-byte
// blocks, CBC chaining and PKCS#7 padding, giving the same bytes as the desktop's.

namespace tr {
namespace {

constexpr std::size_t kBlock = Aes128Cbc::kBlockSize;

void checkSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, std::size_t input) {
    if (key.size() != Aes128Cbc::kKeySize)
        throw CryptoError("AES-128 key of " + std::to_string(key.size()) + " bytes; it takes 16");
    if (iv.size() != kBlock)
        throw CryptoError("AES-128 vector of " + std::to_string(iv.size()) + " bytes; it takes 16");
    if (input > static_cast<std::size_t>(INT_MAX) - kBlock)
        throw CryptoError("AES-128 input of " + std::to_string(input) + " bytes is too long");
}

[[noreturn]] void fail(Bytes& out, const std::string& why) {
    secureWipe(out.data(), out.size());
    throw CryptoError(why);
}

}  // namespace

Bytes Aes128Cbc::encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plain) {
    checkSizes(key, iv, plain.size());
    Rijndael cipher(key, kBlock);
    // Always one to sixteen bytes of padding, each holding the count, so it can be taken off again.
    std::size_t pad = kBlock - plain.size() % kBlock;
    Bytes out(plain.begin(), plain.end());
    out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));
    std::uint8_t chain[kBlock];
    std::copy(iv.begin(), iv.end(), chain);
    for (std::size_t at = 0; at < out.size(); at += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i)
            out[at + i] ^= chain[i];
        cipher.encryptBlock(&out[at], &out[at]);
        std::copy(&out[at], &out[at] + kBlock, chain);
    }
    return out;
}

Bytes Aes128Cbc::decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipherText) {
    checkSizes(key, iv, cipherText.size());
    if (cipherText.empty() || cipherText.size() % kBlock != 0)
        throw CryptoError("AES-128 cipher text of " + std::to_string(cipherText.size()) +
                          " bytes is not a whole, non-zero number of 16-byte blocks");
    Rijndael cipher(key, kBlock);
    Bytes out(cipherText.size());
    std::uint8_t chain[kBlock];
    std::copy(iv.begin(), iv.end(), chain);
    for (std::size_t at = 0; at < cipherText.size(); at += kBlock) {
        cipher.decryptBlock(&cipherText[at], &out[at]);
        for (std::size_t i = 0; i < kBlock; ++i)
            out[at + i] ^= chain[i];
        std::copy(&cipherText[at], &cipherText[at] + kBlock, chain);
    }
    // Every padding byte is checked, not only the last, as the desktop's library does.
    std::size_t pad = out.back();
    bool padded = pad >= 1 && pad <= kBlock;
    for (std::size_t i = 0; padded && i < pad; ++i)
        padded = out[out.size() - 1 - i] == pad;
    if (!padded) fail(out, "AES-128 cipher text has wrong padding (wrong key or vector?)");
    secureWipe(out.data() + out.size() - pad, pad);
    out.resize(out.size() - pad);
    return out;
}

}  // namespace tr
