// The entry point of the crypto module: the program reaches the system's crypto library only
// through it.

#include <exception>

#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/CryptoModule.h"
#include "platform/crypto/SecureRandom.h"

namespace {

// Catches what the cipher throws and hands over its text, because exceptions must not cross the
// module's border. `out` is assigned only when the cipher succeeds.
bool moduleAes128Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                     std::span<const std::uint8_t> in, bool encrypting, tr::Bytes& out, std::string& error) {
    try {
        out = encrypting ? tr::Aes128Cbc::encrypt(key, iv, in) : tr::Aes128Cbc::decrypt(key, iv, in);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool moduleSecureFill(std::span<std::uint8_t> out, std::string& error) {
    try {
        tr::SecureRandom::fill(out);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// The functions must stand in the order of CryptoModule's fields.
constexpr tr::CryptoModule kCryptoModule{&moduleAes128Cbc, &moduleSecureFill};

}  // namespace

// The unmangled, exported name lets the program find this by text. The table is static, so the
// caller must not free it.
extern "C" __attribute__((visibility("default"))) const tr::CryptoModule* trCryptoModule() {
    return &kCryptoModule;
}
