// The program's cipher and secure random generator: the crypto module's, loaded by the first call.

#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/CryptoModule.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/engine/SharedModule.h"

namespace tr {
namespace {

// The static is set up once, even if several threads arrive together. A failed load is remembered
// as null, so later calls throw again without another attempt.
const CryptoModule& loadedCryptoModule() {
    static const CryptoModule* loaded = [] {
        auto entry = reinterpret_cast<CryptoModuleEntry>(moduleEntry(kCryptoModuleFile, kCryptoModuleEntry));
        return entry ? entry() : nullptr;
    }();
    if (!loaded) throw CryptoError("the cipher is not available: its module did not load");
    return *loaded;
}

// The module reports failure as false plus a text, and the exception is raised here, on the
// program's side. `out` is returned only after success.
Bytes cipherThroughModule(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                          std::span<const std::uint8_t> in, bool encrypting) {
    Bytes out;
    std::string error;
    if (!loadedCryptoModule().aes128Cbc(key, iv, in, encrypting, out, error)) throw CryptoError(error);
    return out;
}

}  // namespace

Bytes Aes128Cbc::encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plain) {
    return cipherThroughModule(key, iv, plain, true);
}

Bytes Aes128Cbc::decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher) {
    return cipherThroughModule(key, iv, cipher, false);
}

// A failure in fill throws, so a buffer that was not filled never reaches the caller.
Bytes SecureRandom::bytes(std::size_t count) {
    Bytes out(count);
    fill(out);
    return out;
}

void SecureRandom::fill(std::span<std::uint8_t> out) {
    std::string error;
    // Loads the module if this is the first use, so it can also throw because the module is
    // absent.
    if (!loadedCryptoModule().secureFill(out, error)) throw CryptoError(error);
}

}  // namespace tr
