// AES-128-CBC with PKCS#7 through the crypto library, and the secure random source beside it.

#include "platform/crypto/Aes128Cbc.h"

#include <gtest/gtest.h>

#include "CbcExample.h"
#include "Hex.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecureRandom.h"

namespace tr {
namespace {

using cbc_example::kIv;
using cbc_example::kKey;
using testing_hex::fromHex;
using testing_hex::toHex;

// The CBC example of the NIST modes-of-operation publication; padding adds one block after it.
TEST(Aes128Cbc, MatchesThePublishedCbcExample) {
    Bytes plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    Bytes encrypted = Aes128Cbc::encrypt(kKey, kIv, plain);
    // 64 plain bytes are four whole blocks, so PKCS#7 adds a fifth: 64 + 16 = 80. The published
    // text covers the first four only, which is why the comparison below stops at 64.
    ASSERT_EQ(encrypted.size(), 80u);
    EXPECT_EQ(toHex(Bytes(encrypted.begin(), encrypted.begin() + 64)),
              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    EXPECT_EQ(Aes128Cbc::decrypt(kKey, kIv, encrypted), plain);
}

TEST(Aes128Cbc, PadsToTheNextWholeBlockAndRoundTrips) {
    struct Case {
        std::size_t plainBytes, cipherBytes;
    };
    // The expected size is (n / 16 + 1) * 16, because PKCS#7 adds at least one byte: 15 bytes fit
    // in 16, while 16 need 32 and 1024 need 1040.
    for (Case c : {Case{0, 16}, Case{1, 16}, Case{15, 16}, Case{16, 32}, Case{20, 32}, Case{1024, 1040}}) {
        Bytes plain(c.plainBytes, 0x3C);
        Bytes encrypted = Aes128Cbc::encrypt(kKey, kIv, plain);
        EXPECT_EQ(encrypted.size(), c.cipherBytes) << c.plainBytes << " bytes";
        EXPECT_EQ(Aes128Cbc::decrypt(kKey, kIv, encrypted), plain) << c.plainBytes << " bytes";
    }
}

TEST(Aes128Cbc, RefusesWrongSizesAndBrokenCipherTexts) {
    Bytes plain(20, 0x41);
    Bytes encrypted = Aes128Cbc::encrypt(kKey, kIv, plain);
    Bytes wrongKey = kKey;
    wrongKey[0] ^= 0x80;
    Bytes tampered = encrypted;
    // Changing the last cipher block garbles the whole block it decrypts to, so its padding no
    // longer checks out. About one garbled block in 256 would still end in valid padding by
    // chance, so new values for the key, vector or text here need a fresh look at the two decrypt
    // checks that rely on this.
    tampered.back() ^= 0x01;

    EXPECT_THROW(Aes128Cbc::encrypt(Bytes(15), kIv, plain), CryptoError);
    // 32 bytes is a proper AES-256 key, but this class takes 16 only.
    EXPECT_THROW(Aes128Cbc::encrypt(Bytes(32), kIv, plain), CryptoError);
    EXPECT_THROW(Aes128Cbc::encrypt(kKey, Bytes(8), plain), CryptoError);
    EXPECT_THROW(Aes128Cbc::decrypt(kKey, Bytes(17), encrypted), CryptoError);
    // Even an empty plain text encrypts to one block, so no cipher text is empty.
    EXPECT_THROW(Aes128Cbc::decrypt(kKey, kIv, Bytes()), CryptoError);
    EXPECT_THROW(Aes128Cbc::decrypt(kKey, kIv, Bytes(encrypted.begin(), encrypted.end() - 1)), CryptoError);
    EXPECT_THROW(Aes128Cbc::decrypt(wrongKey, kIv, encrypted), CryptoError);
    EXPECT_THROW(Aes128Cbc::decrypt(kKey, kIv, tampered), CryptoError);
    // A failure leaves nothing behind: the next call works.
    EXPECT_EQ(Aes128Cbc::decrypt(kKey, kIv, encrypted), plain);
}

TEST(SecureRandom, GivesTheCountAskedForAndFreshBytesEachTime) {
    EXPECT_TRUE(SecureRandom::bytes(0).empty());
    Bytes a = SecureRandom::bytes(32);
    Bytes b = SecureRandom::bytes(32);
    ASSERT_EQ(a.size(), 32u);
    // Two draws of 32 random bytes match with a chance of 1 in 2^256, so this does not fail by bad
    // luck.
    EXPECT_NE(a, b);
    EXPECT_NE(a, Bytes(32, 0));
}

}  // namespace
}  // namespace tr
