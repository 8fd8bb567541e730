#pragma once
// The desktop's cipher and secure random generator live in a module of their own, loaded when the
// framework first ciphers something (the system's crypto library is one of the heaviest the
// program would otherwise load at start): the module and the program agree here on its file and
// its functions. Failures cross as text, never as exceptions, so the program throws its own.

#include <cstdint>
#include <span>
#include <string>

#include "platform/crypto/Bytes.h"

namespace tr {

constexpr const char* kCryptoModuleFile = "libtr_crypto_openssl.so";
constexpr const char* kCryptoModuleEntry = "trCryptoModule";

struct CryptoModule {
    // AES-128-CBC with PKCS#7 padding; false with `error` set where Aes128Cbc would throw.
    bool (*aes128Cbc)(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                      std::span<const std::uint8_t> in, bool encrypting, Bytes& out, std::string& error);
    // False with `error` set where SecureRandom would throw.
    bool (*secureFill)(std::span<std::uint8_t> out, std::string& error);
};
using CryptoModuleEntry = const CryptoModule* (*)();

}  // namespace tr
