// The program's side of the crypto module, as the program links it: the cipher and the random
// generator answer from the module, and its failures come back as the program's own CryptoError
// with the backend's words.

#include <gtest/gtest.h>

#include <algorithm>

#include "CbcExample.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecureRandom.h"

namespace tr {
namespace {

using cbc_example::kIv;
using cbc_example::kKey;

TEST(CipherThroughModule, MatchesThePublishedCbcExampleAndRoundTrips) {
    Bytes encrypted = Aes128Cbc::encrypt(kKey, kIv, cbc_example::kPlain);
    ASSERT_EQ(encrypted.size(), 48u);
    EXPECT_EQ(testing_hex::toHex(Bytes(encrypted.begin(), encrypted.begin() + 32)), cbc_example::kCipherHex);
    EXPECT_EQ(Aes128Cbc::decrypt(kKey, kIv, encrypted), cbc_example::kPlain);
}

TEST(CipherThroughModule, FailuresArriveAsCryptoErrorsThatSayWhy) {
    struct Case {
        const char* what;
        Bytes key, iv, input;
        const char* says;
    };
    const Case cases[] = {
        {"a short key", Bytes(15, 1), kIv, Bytes(16, 0), "key of 15 bytes"},
        {"a long vector", kKey, Bytes(17, 1), Bytes(16, 0), "vector of 17 bytes"},
        {"a cipher text of no whole blocks", kKey, kIv, Bytes(15, 0), ""},
        {"a wrong padding", kKey, kIv, Bytes(16, 0), ""},
    };
    for (const Case& c : cases) {
        try {
            Aes128Cbc::decrypt(c.key, c.iv, c.input);
            ADD_FAILURE() << c.what << " was deciphered";
        } catch (const CryptoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()), "") << c.what;
        }
    }
}

TEST(CipherThroughModule, RandomBytesComeFromTheModule) {
    Bytes a = SecureRandom::bytes(32), b = SecureRandom::bytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_FALSE(std::all_of(a.begin(), a.end(), [](std::uint8_t v) { return v == 0; }));
}

}  // namespace
}  // namespace tr
