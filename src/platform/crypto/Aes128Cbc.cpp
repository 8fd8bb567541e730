/*
 * Encrypts and decrypts whole buffers with AES-128-CBC through OpenSSL's EVP interface. Both
 * public methods check the sizes first and then share one routine, which differs only in a
 * direction flag. Every failure leaves as a CryptoError; once the output buffer exists, it is
 * wiped and OpenSSL's error queue emptied before the throw.
 */
#include "platform/crypto/Aes128Cbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecureWipe.h"

namespace tr {
namespace {

// Frees the context on every way out of run, including the throws in fail.
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// Leaves nothing behind on failure: no half-decrypted bytes, no queued library errors that a later
// caller would mistake for its own.
[[noreturn]] void fail(Bytes& out, const std::string& why) {
    secureWipe(out.data(), out.size());
    ERR_clear_error();
    throw CryptoError(why);
}

void checkSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, std::size_t input) {
    if (key.size() != Aes128Cbc::kKeySize)
        throw CryptoError("AES-128 key of " + std::to_string(key.size()) + " bytes; it takes 16");
    if (iv.size() != Aes128Cbc::kBlockSize)
        throw CryptoError("AES-128 vector of " + std::to_string(iv.size()) + " bytes; it takes 16");
    // EVP lengths are plain ints, and the output can be one block longer than the input, so a
    // block of room is kept below INT_MAX.
    if (input > static_cast<std::size_t>(INT_MAX) - Aes128Cbc::kBlockSize)
        throw CryptoError("AES-128 input of " + std::to_string(input) + " bytes is too long");
}

Bytes run(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
          std::span<const std::uint8_t> in, bool encrypting) {
    // Padding adds 1 to 16 bytes, so 16 bytes of plain text become 32; the spare block covers the
    // worst case. Decryption ends up shorter and is trimmed below.
    Bytes out(in.size() + Aes128Cbc::kBlockSize);
    Context context(EVP_CIPHER_CTX_new());
    if (!context) fail(out, "AES-128: no cipher context could be made");
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                          encrypting ? 1 : 0) != 1)
        fail(out, "AES-128: the cipher could not be set up");

    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        fail(out, "AES-128: the cipher failed");
    int last = 0;
    // Writes what the update held back. Encrypting 20 bytes gives 16 from the update and 16 here;
    // decrypting those 32 gives 16 and then 4, since the last block is kept until its padding can
    // be checked.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
        fail(out, "AES-128 cipher text has wrong padding (wrong key or vector?)");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

Bytes Aes128Cbc::encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plain) {
    checkSizes(key, iv, plain.size());
    return run(key, iv, plain, true);
}

Bytes Aes128Cbc::decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher) {
    checkSizes(key, iv, cipher.size());
    // Padding is added even to empty plain text, so a genuine cipher text has at least one block.
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        throw CryptoError("AES-128 cipher text of " + std::to_string(cipher.size()) +
                          " bytes is not a whole, non-zero number of 16-byte blocks");
    return run(key, iv, cipher, false);
}

}  // namespace tr
