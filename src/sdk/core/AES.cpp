/*
 * Encrypts and decrypts text, byte buffers and single values in two separate formats. EncryptRJ256
 * and DecryptRJ256, with encrypt and decrypt on top, use Rijndael with 32-byte blocks and a
 * separate vector. The Encrypt and Decrypt overloads use AES-128 in CBC mode, with the key cut
 * from keyString and a random vector stored in front of the cipher text; typed values pass through
 * them as little-endian bytes. Keys come from one shared, mutex-guarded settings object, read on
 * first need unless Configure or LoadSettings filled it earlier. Bad input and platform crypto
 * faults surface as CipherError, named after the operation.
 */
#include "sdk/core/AES.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Rijndael.h"
#include "platform/crypto/SecureRandom.h"
#include "sdk/core/CipherSettings.h"

namespace InHouseSDK {
namespace {

using Bytes = std::vector<uint8_t>;

// Key and block are both 256 bits. Standard AES fixes the block at 16 bytes, so this format can't
// be read by an AES-256 routine; the vector has the size of a block.
constexpr std::size_t kRijndaelKeyBytes = 32;
constexpr std::size_t kRijndaelBlockBytes = 32;

// The mutex guards both other members; `loaded` tells settings that were read or set from the
// initial empty ones.
struct SettingsState {
    std::mutex mutex;
    bool loaded = false;
    CipherSettings settings;
};

// A function-local static, so it exists by the time any caller needs it, even during the start-up
// of other static objects.
SettingsState& settingsState() {
    static SettingsState state;
    return state;
}

// The settings as they are now, read from the shipped document the first time any are needed.
CipherSettings currentSettings() {
    auto& state = settingsState();
    // Held across the read, so two threads arriving first don't both load the file. Callers get a
    // copy and use it after the lock is released.
    std::lock_guard lock(state.mutex);
    if (!state.loaded) {
        state.settings = CipherSettings::read(CipherSettings::defaultFile());
        // Set only after the read returns: if it throws, the next call tries again.
        state.loaded = true;
    }
    return state.settings;
}

// Settings may be incomplete as a whole; the error comes only when an operation needs the absent
// one, and names both.
std::string required(const std::optional<std::string>& setting, std::string_view name,
                     std::string_view operation) {
    if (!setting)
        throw CipherError(std::string(operation) + ": the cipher setting " + std::string(name) +
                          " is missing or of the wrong length");
    return *setting;
}

// A view without a copy: the text must outlive the span.
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Platform faults become the caller's CipherError, named after the operation that met them.
template <class F>
auto guarded(std::string_view operation, F&& work) -> decltype(work()) {
    // Only tr::CryptoError is translated; other exceptions, a CipherError among them, pass through
    // unchanged.
    try {
        return work();
    } catch (const tr::CryptoError& error) {
        throw CipherError(std::string(operation) + ": " + error.what());
    }
}

// The decoder answers an empty optional for malformed text, which becomes an error here so that
// callers can use the bytes directly.
Bytes fromBase64(std::string_view text, std::string_view operation) {
    auto bytes = tr::Base64::decode(text);
    if (!bytes) throw CipherError(std::string(operation) + ": the text is not valid Base64");
    return std::move(*bytes);
}

// Strict: a truncated or overlong sequence, a surrogate or a value above U+10FFFF is refused rather
// than handed on as replacement characters, since it almost always means a wrong key.
bool isValidUtf8(std::span<const uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // The lead byte gives the length and the first bits. For E2 82 AC the length is 3 and the
        // value starts at 0x02; the next bytes make it 0x82 and then 0x20AC, the euro sign.
        uint8_t lead = bytes[i];
        std::size_t length;
        uint32_t codepoint;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codepoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codepoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codepoint = lead & 0x07;
        } else {
            // Reached by a continuation byte standing where a character should start (0x80 to
            // 0xBF) and by 0xF8 and above.
            return false;
        }
        // Must come before the loop, which reads up to i + length - 1. The subtraction can't wrap,
        // since i is below the size.
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            codepoint = (codepoint << 6) | (bytes[i + k] & 0x3F);
        }
        // Indexed by length, with the first two places unused. Refuses overlong forms: C0 AF
        // decodes to 0x2F, which is below 0x80 and belongs in one byte.
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codepoint < kSmallest[length] || codepoint > 0x10FFFF) return false;
        if (codepoint >= 0xD800 && codepoint <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

// The last step of the text decryptions: checks the bytes, then copies them unchanged. Empty input
// gives an empty string.
std::string toText(std::span<const uint8_t> bytes, std::string_view operation) {
    if (!isValidUtf8(bytes))
        throw CipherError(std::string(operation) + ": the plain text is not valid UTF-8");
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Uses the first AES::keySize bytes of keyString as they are, without hashing. The setting must be
// at least that long, or the copy would run past its end.
Bytes classKey(std::string_view operation) {
    std::string key = required(currentSettings().keyString, "keyString", operation);
    return Bytes(key.begin(), key.begin() + AES::keySize);
}

// Counts bytes, not characters: a key with a two-byte UTF-8 letter reaches 32 with 31 characters.
void checkRijndaelSizes(std::string_view pkey, std::string_view piv, std::string_view operation) {
    if (pkey.size() != kRijndaelKeyBytes)
        throw CipherError(std::string(operation) + ": the key has " + std::to_string(pkey.size()) +
                          " bytes, it needs 32");
    if (piv.size() != kRijndaelBlockBytes)
        throw CipherError(std::string(operation) + ": the vector has " + std::to_string(piv.size()) +
                          " bytes, it needs 32");
}

// The unsigned integer as wide as T. It lets floats and signed values be shifted byte by byte, and
// makes the sizes in the memcpy calls match.
template <class T>
using Bits = std::conditional_t<
    sizeof(T) == 1, uint8_t,
    std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

// Shifts instead of copying memory, so the byte order is the same on every host: the int32_t 258
// (0x0102) gives 02 01 00 00.
template <class T>
Bytes littleEndian(T value) {
    Bits<T> bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    Bytes out(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
    return out;
}

// Reverses littleEndian: 02 01 00 00 gives 2 + (1 << 8) = 258. Too few bytes are refused; extra
// ones are ignored.
template <class T>
T fromLittleEndian(const Bytes& plain, std::string_view operation) {
    if (plain.size() < sizeof(T))
        throw CipherError(std::string(operation) + ": the plain text has " + std::to_string(plain.size()) +
                          " bytes, the value needs " + std::to_string(sizeof(T)));
    Bits<T> bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<Bits<T>>(Bits<T>(plain[i]) << (8 * i));
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}

// The byte-level Encrypt draws a new vector each time, so equal values give different texts.
template <class T>
std::string encryptValue(T value) {
    return tr::Base64::encode(AES::Encrypt(littleEndian(value)));
}

// The stored bytes carry no type, so T must match the one encrypted. An int32_t read as int64_t
// fails for lack of bytes, but 65538 read as int16_t gives 2, its low half.
template <class T>
T decryptValue(const Bytes& encrypted, std::string_view operation) {
    return fromLittleEndian<T>(AES::Decrypt(encrypted), operation);
}

}  // namespace

// All three lengths are checked before the state is touched, so a refused call leaves the earlier
// settings in place. Setting `loaded` keeps the first later use from reading the default file over
// these.
void AES::Configure(const std::string& aesKey, const std::string& aesIv, const std::string& keyString) {
    for (auto problem :
         {CipherSettings::lengthProblem("AES_KEY", aesKey, CipherSettings::kAesKeyLength),
          CipherSettings::lengthProblem("AES_IV", aesIv, CipherSettings::kAesIvLength),
          CipherSettings::lengthProblem("keyString", keyString, CipherSettings::kKeyStringLength)})
        if (problem) throw CipherError("Configure: " + *problem);
    auto& state = settingsState();
    std::lock_guard lock(state.mutex);
    state.settings = CipherSettings{aesKey, aesIv, keyString};
    state.loaded = true;
}

// Reads the file before taking the lock. The result replaces the old settings even when
// incomplete; false then warns that operations needing an absent setting will throw.
bool AES::LoadSettings(const std::filesystem::path& file) {
    CipherSettings settings = CipherSettings::read(file);
    bool complete = settings.complete();
    auto& state = settingsState();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(settings);
    state.loaded = true;
    return complete;
}

// The vector is not part of the output, so decryption needs the same `piv` again.
std::string AES::EncryptRJ256(const std::string& pkey, const std::string& piv, const std::string& clearText) {
    constexpr std::string_view op = "EncryptRJ256";
    checkRijndaelSizes(pkey, piv, op);
    return guarded(op, [&] {
        tr::Rijndael cipher(bytesOf(pkey), kRijndaelBlockBytes);
        return tr::Base64::encode(cipher.encryptCbc(bytesOf(clearText), bytesOf(piv)));
    });
}

// Checks sizes, decodes Base64, decrypts, strips the padding and validates the text, in that
// order.
std::string AES::DecryptRJ256(const std::string& pkey, const std::string& piv,
                              const std::string& encryptedText) {
    constexpr std::string_view op = "DecryptRJ256";
    checkRijndaelSizes(pkey, piv, op);
    Bytes encrypted = fromBase64(encryptedText, op);
    Bytes plain = guarded(op, [&] {
        tr::Rijndael cipher(bytesOf(pkey), kRijndaelBlockBytes);
        return cipher.decryptCbc(encrypted, bytesOf(piv));
    });
    // Trailing zero bytes count as padding: 41 42 00 00 becomes "AB". Zeros that ended the
    // original text are therefore dropped too. This has to precede toText, which would accept
    // zeros as valid characters.
    while (!plain.empty() && plain.back() == 0)
        plain.pop_back();
    return toText(plain, op);
}

std::string AES::encrypt(const std::string& clearText) {
    // One copy supplies both key and vector, so a Configure on another thread can't mix an old key
    // with a new vector.
    CipherSettings settings = currentSettings();
    return EncryptRJ256(required(settings.AES_KEY, "AES_KEY", "encrypt"),
                        required(settings.AES_IV, "AES_IV", "encrypt"), clearText);
}

std::string AES::decrypt(const std::string& encryptText) {
    CipherSettings settings = currentSettings();
    return DecryptRJ256(required(settings.AES_KEY, "AES_KEY", "decrypt"),
                        required(settings.AES_IV, "AES_IV", "decrypt"), encryptText);
}

// For callers of the variants that take a vector; they have to keep it for decryption.
std::vector<uint8_t> AES::GenerateIV() {
    return guarded("GenerateIV", [] { return tr::SecureRandom::bytes(IvLength); });
}

// Output is the vector followed by the cipher text, the layout Decrypt expects.
std::vector<uint8_t> AES::Encrypt(const std::vector<uint8_t>& buffer) {
    constexpr std::string_view op = "Encrypt";
    Bytes key = classKey(op);
    return guarded(op, [&] {
        // Starts as the vector alone and is passed to the cipher in that state; the cipher text
        // may be appended only afterwards.
        Bytes out = tr::SecureRandom::bytes(IvLength);
        Bytes cipher = tr::Aes128Cbc::encrypt(key, out, buffer);
        out.insert(out.end(), cipher.begin(), cipher.end());
        return out;
    });
}

// Splits the buffer by position: of 48 bytes, the first 16 are the vector and the other 32 the
// cipher text. Input without a vector in front would have its first block taken for one.
std::vector<uint8_t> AES::Decrypt(const std::vector<uint8_t>& buffer) {
    constexpr std::string_view op = "Decrypt";
    Bytes key = classKey(op);
    if (buffer.size() < IvLength)
        throw CipherError(std::string(op) + ": the cipher text has " + std::to_string(buffer.size()) +
                          " bytes, fewer than its 16-byte vector");
    std::span<const uint8_t> all(buffer);
    return guarded(op,
                   [&] { return tr::Aes128Cbc::decrypt(key, all.first(IvLength), all.subspan(IvLength)); });
}

// Uses only its arguments, so it works without any settings. Sizes of key and vector are not
// checked here but left to the cipher call.
std::vector<uint8_t> AES::EncryptKeyIV(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& key,
                                       const std::vector<uint8_t>& IV) {
    return guarded("EncryptKeyIV", [&] { return tr::Aes128Cbc::encrypt(key, IV, buffer); });
}

std::vector<uint8_t> AES::DecryptKeyIV(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& key,
                                       const std::vector<uint8_t>& IV) {
    return guarded("DecryptKeyIV", [&] { return tr::Aes128Cbc::decrypt(key, IV, buffer); });
}

// Configured key, caller's vector. The vector is not stored in the result, so it is read back with
// DecryptIV and the same vector, not with Decrypt.
std::vector<uint8_t> AES::EncryptIV(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& IV) {
    constexpr std::string_view op = "EncryptIV";
    Bytes key = classKey(op);
    return guarded(op, [&] { return tr::Aes128Cbc::encrypt(key, IV, buffer); });
}

std::vector<uint8_t> AES::DecryptIV(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& IV) {
    constexpr std::string_view op = "DecryptIV";
    Bytes key = classKey(op);
    return guarded(op, [&] { return tr::Aes128Cbc::decrypt(key, IV, buffer); });
}

// Takes the bytes as they are, embedded zeros included. Text that isn't UTF-8 is accepted here but
// refused by DecryptString.
std::string AES::Encrypt(const std::string& unencrypted) {
    return tr::Base64::encode(Encrypt(Bytes(unencrypted.begin(), unencrypted.end())));
}

// Without this overload a string literal would pick Encrypt(bool), because pointer to bool is a
// built-in conversion and ranks above the one to std::string.
std::string AES::Encrypt(const char* unencrypted) {
    if (!unencrypted) throw CipherError("Encrypt: no text given");
    return Encrypt(std::string(unencrypted));
}

// Same path as DecryptString; only the operation named in a Base64 error differs.
std::string AES::Decrypt(const std::string& encrypted) {
    return DecryptString(fromBase64(encrypted, "Decrypt"));
}

std::string AES::DecryptString(const std::string& encrypted) {
    return DecryptString(fromBase64(encrypted, "DecryptString"));
}

std::string AES::DecryptString(const std::vector<uint8_t>& encrypted) {
    return toText(Decrypt(encrypted), "DecryptString");
}

std::string AES::EncryptIV(const std::string& unencrypted, const std::vector<uint8_t>& vector) {
    return tr::Base64::encode(EncryptIV(Bytes(unencrypted.begin(), unencrypted.end()), vector));
}

std::string AES::DecryptIV(const std::string& encrypted, const std::vector<uint8_t>& vector) {
    return toText(DecryptIV(fromBase64(encrypted, "DecryptIV"), vector), "DecryptIV");
}

// Stored as one byte, 1 or 0, whatever the size of bool on the platform.
std::string AES::Encrypt(bool value) {
    return encryptValue<uint8_t>(value ? 1 : 0);
}
std::string AES::Encrypt(char16_t value) {
    return encryptValue(value);
}
// Floating-point values keep their exact bit pattern, so nothing is lost to text formatting.
std::string AES::Encrypt(double value) {
    return encryptValue(value);
}
std::string AES::Encrypt(float value) {
    return encryptValue(value);
}
std::string AES::Encrypt(int32_t value) {
    return encryptValue(value);
}
std::string AES::Encrypt(int64_t value) {
    return encryptValue(value);
}
std::string AES::Encrypt(int16_t value) {
    return encryptValue(value);
}
std::string AES::Encrypt(uint32_t value) {
    return encryptValue(value);
}
std::string AES::Encrypt(uint64_t value) {
    return encryptValue(value);
}
std::string AES::Encrypt(uint16_t value) {
    return encryptValue(value);
}

bool AES::DecryptBool(const std::string& encrypted) {
    return DecryptBool(fromBase64(encrypted, "DecryptBool"));
}
// Any nonzero first byte counts as true.
bool AES::DecryptBool(const std::vector<uint8_t>& encrypted) {
    return decryptValue<uint8_t>(encrypted, "DecryptBool") != 0;
}

char16_t AES::DecryptChar(const std::string& encrypted) {
    return DecryptChar(fromBase64(encrypted, "DecryptChar"));
}
// Returns one UTF-16 unit without checking it, so half of a surrogate pair comes back as stored.
char16_t AES::DecryptChar(const std::vector<uint8_t>& encrypted) {
    return decryptValue<char16_t>(encrypted, "DecryptChar");
}

double AES::DecryptDouble(const std::string& encrypted) {
    return DecryptDouble(fromBase64(encrypted, "DecryptDouble"));
}
double AES::DecryptDouble(const std::vector<uint8_t>& encrypted) {
    return decryptValue<double>(encrypted, "DecryptDouble");
}

float AES::DecryptFloat(const std::string& encrypted) {
    return DecryptFloat(fromBase64(encrypted, "DecryptFloat"));
}
float AES::DecryptFloat(const std::vector<uint8_t>& encrypted) {
    return decryptValue<float>(encrypted, "DecryptFloat");
}

int32_t AES::DecryptInt(const std::string& encrypted) {
    return DecryptInt(fromBase64(encrypted, "DecryptInt"));
}
int32_t AES::DecryptInt(const std::vector<uint8_t>& encrypted) {
    return decryptValue<int32_t>(encrypted, "DecryptInt");
}

int64_t AES::DecryptLong(const std::string& encrypted) {
    return DecryptLong(fromBase64(encrypted, "DecryptLong"));
}
// Needs eight plain bytes, so text made from an int32_t is refused.
int64_t AES::DecryptLong(const std::vector<uint8_t>& encrypted) {
    return decryptValue<int64_t>(encrypted, "DecryptLong");
}

int16_t AES::DecryptShort(const std::string& encrypted) {
    return DecryptShort(fromBase64(encrypted, "DecryptShort"));
}
int16_t AES::DecryptShort(const std::vector<uint8_t>& encrypted) {
    return decryptValue<int16_t>(encrypted, "DecryptShort");
}

uint32_t AES::DecryptUInt(const std::string& encrypted) {
    return DecryptUInt(fromBase64(encrypted, "DecryptUInt"));
}
// Signedness isn't stored: an encrypted int32_t of -1 reads here as 4294967295.
uint32_t AES::DecryptUInt(const std::vector<uint8_t>& encrypted) {
    return decryptValue<uint32_t>(encrypted, "DecryptUInt");
}

uint64_t AES::DecryptULong(const std::string& encrypted) {
    return DecryptULong(fromBase64(encrypted, "DecryptULong"));
}
uint64_t AES::DecryptULong(const std::vector<uint8_t>& encrypted) {
    return decryptValue<uint64_t>(encrypted, "DecryptULong");
}

uint16_t AES::DecryptUShort(const std::string& encrypted) {
    return DecryptUShort(fromBase64(encrypted, "DecryptUShort"));
}
// Needs two bytes; a longer plain text gives its lowest two.
uint16_t AES::DecryptUShort(const std::vector<uint8_t>& encrypted) {
    return decryptValue<uint16_t>(encrypted, "DecryptUShort");
}

}  // namespace InHouseSDK
