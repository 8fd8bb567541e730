#pragma once
// Symmetric encryption of texts, byte arrays and numbers: a Rijndael-256 family keyed by settings,
// and an AES-128 family with its random vector in front of the cipher text, plus typed shortcuts.
//
// Every operation throws CipherError (sdk/core/CipherError.h) when it cannot do its work: invalid
// Base64, a cipher text of the wrong length or padding, a key or vector of the wrong length, a plain
// text too short for the value asked for or not valid UTF-8 where a text is asked for, and missing
// settings. Texts are UTF-8; results are byte arrays or Base64 texts. Meant for the main thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sdk/core/CipherError.h"

namespace InHouseSDK {

class AES {
  public:
    AES() = delete;

    static constexpr std::size_t keySize = 16;   // bytes of keyString used as the AES-128 key
    static constexpr std::size_t IvLength = 16;  // vector bytes in front of an AES-128 cipher text

    // Settings. On first use they are read from CipherSettings::defaultFile(); a missing or broken
    // document is logged and leaves the operations that need it failing with CipherError.
    // Configure replaces all three (UTF-8 lengths 32, 32 and 16 bytes) or, when one is of the wrong
    // length, throws CipherError and keeps what was set.
    static void Configure(const std::string& aesKey, const std::string& aesIv, const std::string& keyString);
    // Replaces the settings by the document's; true when all three were usable.
    static bool LoadSettings(const std::filesystem::path& file);

    // Rijndael, 256-bit key and block, CBC, zero padding. Decrypting drops the zero padding (and so
    // any U+0000 at the very end of the original text).
    static std::string EncryptRJ256(const std::string& pkey, const std::string& piv,
                                    const std::string& clearText);
    static std::string DecryptRJ256(const std::string& pkey, const std::string& piv,
                                    const std::string& encryptedText);
    static std::string encrypt(const std::string& clearText);    // with AES_KEY and AES_IV
    static std::string decrypt(const std::string& encryptText);  // with AES_KEY and AES_IV

    // AES-128, CBC, PKCS#7; the class key is the first keySize bytes of keyString.
    static std::vector<uint8_t> GenerateIV();
    static std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& buffer);  // fresh vector + cipher
    static std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& buffer);
    static std::vector<uint8_t> EncryptKeyIV(const std::vector<uint8_t>& buffer,
                                             const std::vector<uint8_t>& key, const std::vector<uint8_t>& IV);
    static std::vector<uint8_t> DecryptKeyIV(const std::vector<uint8_t>& buffer,
                                             const std::vector<uint8_t>& key, const std::vector<uint8_t>& IV);
    static std::vector<uint8_t> EncryptIV(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& IV);
    static std::vector<uint8_t> DecryptIV(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& IV);

    static std::string Encrypt(const std::string& unencrypted);
    // Without it a literal would pick Encrypt(bool).
    static std::string Encrypt(const char* unencrypted);
    static std::string Decrypt(const std::string& encrypted);
    static std::string DecryptString(const std::string& encrypted);
    static std::string DecryptString(const std::vector<uint8_t>& encrypted);
    static std::string EncryptIV(const std::string& unencrypted, const std::vector<uint8_t>& vector);
    static std::string DecryptIV(const std::string& encrypted, const std::vector<uint8_t>& vector);

    // Typed shortcuts: Base64 of Encrypt of the value's little-endian bytes.
    static std::string Encrypt(bool value);
    static std::string Encrypt(char16_t value);  // one UTF-16 code unit
    static std::string Encrypt(double value);
    static std::string Encrypt(float value);
    static std::string Encrypt(int32_t value);
    static std::string Encrypt(int64_t value);
    static std::string Encrypt(int16_t value);
    static std::string Encrypt(uint32_t value);
    static std::string Encrypt(uint64_t value);
    static std::string Encrypt(uint16_t value);
    // A single byte is neither a UTF-16 unit nor an int here: say which one is meant.
    static std::string Encrypt(char value) = delete;

    // The value from the first bytes of the plain text.
    static bool DecryptBool(const std::string& encrypted);
    static bool DecryptBool(const std::vector<uint8_t>& encrypted);
    static char16_t DecryptChar(const std::string& encrypted);
    static char16_t DecryptChar(const std::vector<uint8_t>& encrypted);
    static double DecryptDouble(const std::string& encrypted);
    static double DecryptDouble(const std::vector<uint8_t>& encrypted);
    static float DecryptFloat(const std::string& encrypted);
    static float DecryptFloat(const std::vector<uint8_t>& encrypted);
    static int32_t DecryptInt(const std::string& encrypted);
    static int32_t DecryptInt(const std::vector<uint8_t>& encrypted);
    static int64_t DecryptLong(const std::string& encrypted);
    static int64_t DecryptLong(const std::vector<uint8_t>& encrypted);
    static int16_t DecryptShort(const std::string& encrypted);
    static int16_t DecryptShort(const std::vector<uint8_t>& encrypted);
    static uint32_t DecryptUInt(const std::string& encrypted);
    static uint32_t DecryptUInt(const std::vector<uint8_t>& encrypted);
    static uint64_t DecryptULong(const std::string& encrypted);
    static uint64_t DecryptULong(const std::vector<uint8_t>& encrypted);
    static uint16_t DecryptUShort(const std::string& encrypted);
    static uint16_t DecryptUShort(const std::vector<uint8_t>& encrypted);
};

}  // namespace InHouseSDK
