// The cipher utility: sizes and fresh vectors, round trips of every operation and typed shortcut,
// and the faults it must hand back as CipherError.

#include "sdk/core/AES.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Rijndael.h"

namespace InHouseSDK {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks a cipher class whose keys are static state, installed by the fixture before each test.
// Three groups of operations are compared with one another: those under the configured key string,
// which carry a fresh 16-byte vector in front; those that take the vector, or key and vector, from
// the caller and return the cipher text alone; and Rijndael with 32-byte blocks, whose settings
// form must equal the form given the same key and vector. Expected sizes follow from each padding
// rule. The last two tests turn to failures: bad input must surface as CipherError, and a refused
// configuration must leave the former keys working.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";
const std::string kIv = "fedcba9876543210FEDCBA9876543210";
const std::string kKeyString = "k3y-for-testing!";

// Text that does not decode is recorded as a failure and becomes an empty vector, so the caller
// goes on to its own size check instead of reading an empty optional.
Bytes base64Bytes(const std::string& text) {
    auto bytes = tr::Base64::decode(text);
    EXPECT_TRUE(bytes) << "not Base64: " << text;
    return bytes.value_or(Bytes());
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class AESTest : public ::testing::Test {
  protected:
    // The keys outlive a test, and one test here ends with another key string installed, so they
    // are set again each time to keep the tests independent of their order.
    void SetUp() override { AES::Configure(kKey, kIv, kKeyString); }
};

TEST_F(AESTest, EncryptTakesAFreshVectorEveryTime) {
    // 20 bytes pad to 32, and the 16-byte vector in front makes 48.
    Bytes input(20, 0x5A);
    Bytes first = AES::Encrypt(input);
    Bytes second = AES::Encrypt(input);
    EXPECT_NE(first, second);
    // Different outputs alone would not show where they differ; comparing the first 16 bytes pins
    // the difference to the vector itself.
    EXPECT_NE(Bytes(first.begin(), first.begin() + AES::IvLength),
              Bytes(second.begin(), second.begin() + AES::IvLength));
    EXPECT_EQ(first.size(), 48u);
    EXPECT_EQ(second.size(), 48u);
    EXPECT_EQ(AES::Decrypt(first), input);
    EXPECT_EQ(AES::Decrypt(second), input);
}

TEST_F(AESTest, EncryptPutsTheVectorBeforeThePaddedCipherText) {
    struct Case {
        std::size_t inputBytes, outputBytes;
    };
    // The output is 16 bytes of vector plus the input padded to whole 16-byte blocks, with a full
    // extra block when the input is already whole. So 15 bytes give 16 + 16 = 32, 16 bytes give 16
    // + 32 = 48, and an empty input still gives 32.
    for (Case c : {Case{0, 32}, Case{1, 32}, Case{15, 32}, Case{16, 48}, Case{20, 48}, Case{32, 64}}) {
        Bytes input(c.inputBytes, 0x07);
        Bytes output = AES::Encrypt(input);
        // This has to stop the test, because the iterators below step 16 bytes into the output and
        // would be invalid on a shorter one.
        ASSERT_EQ(output.size(), c.outputBytes) << c.inputBytes << " bytes";
        // The prefix is the vector: encrypting with it alone gives the rest.
        Bytes vector(output.begin(), output.begin() + AES::IvLength);
        EXPECT_EQ(AES::EncryptIV(input, vector), Bytes(output.begin() + AES::IvLength, output.end()));
    }
}

TEST_F(AESTest, GenerateIVGivesSixteenFreshBytes) {
    Bytes a = AES::GenerateIV();
    Bytes b = AES::GenerateIV();
    EXPECT_EQ(a.size(), AES::IvLength);
    EXPECT_NE(a, b);
}

TEST_F(AESTest, IntRoundTripsThroughThirtyTwoBytes) {
    // Four bytes pad to one block, which with the vector makes 32. The negative values and the
    // minimum show that the sign bit survives.
    for (int32_t value : {0, 1, -1, 123456789, std::numeric_limits<int32_t>::min()}) {
        std::string text = AES::Encrypt(value);
        EXPECT_EQ(base64Bytes(text).size(), 32u);
        EXPECT_EQ(AES::DecryptInt(text), value);
    }
}

TEST_F(AESTest, NumbersAreEncryptedAsTheirLittleEndianBytes) {
    // The typed form returns Base64 text, so it is decoded first; the byte form of Decrypt then
    // removes vector and padding and leaves the number's raw bytes. The braces fix the type at
    // four bytes.
    Bytes plain = AES::Decrypt(base64Bytes(AES::Encrypt(int32_t{0x01020304})));
    EXPECT_EQ(plain, (Bytes{0x04, 0x03, 0x02, 0x01}));
    // As an IEEE 754 double 1.0 is 0x3FF0000000000000, so low byte first it is six zeros followed
    // by F0 and 3F.
    plain = AES::Decrypt(base64Bytes(AES::Encrypt(1.0)));
    EXPECT_EQ(plain, (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    // A char16_t travels as its two raw bytes, 0x1EC7 as C7 1E, and not as the three bytes UTF-8
    // would need.
    plain = AES::Decrypt(base64Bytes(AES::Encrypt(u'\u1EC7')));  // "ệ"
    EXPECT_EQ(plain, (Bytes{0xC7, 0x1E}));
    EXPECT_EQ(AES::Decrypt(base64Bytes(AES::Encrypt(true))), Bytes{1});
    EXPECT_EQ(AES::Decrypt(base64Bytes(AES::Encrypt(false))), Bytes{0});
}

TEST_F(AESTest, EveryTypedShortcutRoundTripsInBothForms) {
    // Each case encrypts a value and checks it back through the text form and the byte form.
    struct Case {
        const char* type;
        std::function<std::string()> encrypt;
        std::function<bool(const std::string&)> backFromText;
        std::function<bool(const Bytes&)> backFromBytes;
    };
    // It compares as many bytes as the first argument has, so both arguments must be of one type;
    // a narrower second one would be read past its end. Taking them by value gives temporaries an
    // address.
    auto same = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; };  // keeps -0.0 and NaN bits
    std::vector<Case> cases;
    // Hides the value's type behind std::function so that one loop can run all types. The closures
    // run after this call has returned, so they hold copies of the value and the decrypting
    // functions.
    auto add = [&](const char* type, auto value, auto fromText, auto fromBytes) {
        cases.push_back({type, [value] { return AES::Encrypt(value); },
                         [=](const std::string& t) { return same(fromText(t), value); },
                         [=](const Bytes& b) { return same(fromBytes(b), value); }});
    };
// The decrypting names are overloaded for text and bytes, so they cannot be passed as they are and
// each form gets a lambda of its own. The cast chooses the Encrypt overload: without it -32768
// would be encrypted as a four-byte int. The label is a string literal, so the stored pointer
// stays valid.
#define TYPED(type, value, decryptOp)                                                                       \
    add(                                                                                                    \
        #type " " #value, static_cast<type>(value), [](const std::string& t) { return AES::decryptOp(t); }, \
        [](const Bytes& b) { return AES::decryptOp(b); })
    TYPED(bool, true, DecryptBool);
    TYPED(bool, false, DecryptBool);
    TYPED(char16_t, u'\u00E9', DecryptChar);
    TYPED(char16_t, 0xFFFF, DecryptChar);
    TYPED(double, -0.0, DecryptDouble);
    TYPED(double, 1e308, DecryptDouble);
    // The smallest positive double has just its lowest bit set, so arithmetic that flushed such
    // values to zero would show here.
    TYPED(double, std::numeric_limits<double>::denorm_min(), DecryptDouble);
    TYPED(double, std::nan(""), DecryptDouble);
    TYPED(float, 3.14159f, DecryptFloat);
    TYPED(float, -std::numeric_limits<float>::infinity(), DecryptFloat);
    TYPED(int32_t, std::numeric_limits<int32_t>::max(), DecryptInt);
    TYPED(int64_t, std::numeric_limits<int64_t>::min(), DecryptLong);
    TYPED(int64_t, 0x0102030405060708LL, DecryptLong);
    TYPED(int16_t, -32768, DecryptShort);
    TYPED(uint32_t, 0xDEADBEEFu, DecryptUInt);
    TYPED(uint64_t, std::numeric_limits<uint64_t>::max(), DecryptULong);
    TYPED(uint16_t, 0xBEEF, DecryptUShort);
#undef TYPED
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::string text = c.encrypt();
        // The widest types have eight bytes and still fit one padded block, so the size is the
        // same for every row.
        EXPECT_EQ(base64Bytes(text).size(), 32u);
        EXPECT_TRUE(c.backFromText(text));
        EXPECT_TRUE(c.backFromBytes(base64Bytes(text)));
    }
}

TEST_F(AESTest, TextsRoundTripThroughEveryTextOperation) {
    // In UTF-8 this is 27 bytes, which pad to 32; the size check on the text encrypted with a
    // given vector relies on that.
    const std::string text =
        "Xin ch\xC3\xA0o th\xE1\xBA\xBF gi\xE1\xBB\x9Bi \xF0\x9F\x8E\xAE";  // with an emoji
    std::string encrypted = AES::Encrypt(text);
    EXPECT_EQ(AES::Decrypt(encrypted), text);
    EXPECT_EQ(AES::DecryptString(encrypted), text);
    EXPECT_EQ(AES::DecryptString(base64Bytes(encrypted)), text);
    EXPECT_EQ(AES::Decrypt(AES::Encrypt("")), "");

    Bytes vector(16, 0x42);
    std::string withVector = AES::EncryptIV(text, vector);
    EXPECT_EQ(base64Bytes(withVector).size(), 32u);  // no vector in front
    // With the vector fixed nothing random is left, so equal input gives equal text, unlike
    // Encrypt.
    EXPECT_EQ(withVector, AES::EncryptIV(text, vector));
    EXPECT_EQ(AES::DecryptIV(withVector, vector), text);

    Bytes key(16, 0x99);
    Bytes plain = bytesOf(text);
    Bytes encryptedWithKey = AES::EncryptKeyIV(plain, key, vector);
    EXPECT_EQ(AES::DecryptKeyIV(encryptedWithKey, key, vector), plain);
    EXPECT_NE(encryptedWithKey, AES::EncryptIV(plain, vector));  // another key than the class key
}

TEST_F(AESTest, Rijndael256PadsFortyBytesToTwoBlocks) {
    // Blocks are 32 bytes here: 40 bytes fill up to 64, and the 24 bytes of padding are gone again
    // after decryption.
    const std::string text(40, 'r');
    std::string encrypted = AES::EncryptRJ256(kKey, kIv, text);
    EXPECT_EQ(base64Bytes(encrypted).size(), 64u);
    EXPECT_EQ(AES::DecryptRJ256(kKey, kIv, encrypted), text);

    // A text that fills its block gets no extra one, so 32 bytes stay 32, and an empty text stays
    // empty in both directions.
    EXPECT_EQ(base64Bytes(AES::EncryptRJ256(kKey, kIv, std::string(32, 'x'))).size(), 32u);
    EXPECT_EQ(AES::EncryptRJ256(kKey, kIv, ""), "");
    EXPECT_EQ(AES::DecryptRJ256(kKey, kIv, ""), "");
}

TEST_F(AESTest, Rijndael256IsCbcOverTheUtf8BytesOfKeyVectorAndText) {
    const std::string text = "\xC4\x90\xC3\xA0 N\xE1\xBA\xB5ng";  // "Đà Nẵng", 12 bytes
    Bytes cipher = base64Bytes(AES::EncryptRJ256(kKey, kIv, text));
    ASSERT_EQ(cipher.size(), 32u);

    // Rebuilds the one expected block by hand: fill the text with zeros to 32 bytes, XOR it with
    // the vector, encrypt it once. With a single block there is no chaining to imitate. Key and
    // vector go in as the bytes of their characters, although they look like hex digits.
    Bytes block = bytesOf(text);
    block.resize(32, 0);
    for (std::size_t i = 0; i < 32; ++i)
        block[i] ^= static_cast<uint8_t>(kIv[i]);
    tr::Rijndael(bytesOf(kKey), 32).encryptBlock(block.data(), block.data());
    EXPECT_EQ(cipher, block);

    // The settings family is the same cipher with AES_KEY and AES_IV, and drops the padding on the way back.
    EXPECT_EQ(AES::encrypt(text), AES::EncryptRJ256(kKey, kIv, text));
    EXPECT_EQ(AES::decrypt(AES::encrypt(text)), text);
    // Only zeros at the end count as padding, so one inside the text survives. The explicit length
    // 3 is needed because a string built from the bare literal would stop at that zero.
    EXPECT_EQ(AES::decrypt(AES::encrypt(std::string("a\0b", 3))), std::string("a\0b", 3));
}

TEST_F(AESTest, FaultsComeBackAsCipherError) {
    const Bytes vector(16, 0x01);
    const Bytes goodCipher = AES::Encrypt(Bytes(20, 0x33));
    // Flipping a bit of the next-to-last block flips the same bit of the last padding byte.
    Bytes tampered = goodCipher;
    // 20 bytes give 48: vector at 0 to 15, cipher blocks at 16 to 31 and 32 to 47. Index 48 - 17 =
    // 31 ends the first cipher block, which CBC combines with the last plain block.
    tampered[goodCipher.size() - 17] ^= 0x01;
    const std::string rj = AES::EncryptRJ256(kKey, kIv, "a text of some length for two blocks, more");
    const std::string otherKey = "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ";
    // This is valid Base64, so decoding succeeds and the length, no multiple of 32, has to be the
    // reason for the fault.
    const std::string fortyBytesBase64 = tr::Base64::encode(Bytes(40, 0x20));

    // Each faulty call waits in a closure so that it runs inside EXPECT_THROW and not while the
    // table is built.
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Rijndael key of 31 bytes", [&] { AES::EncryptRJ256(kKey.substr(1), kIv, "x"); }},
        {"Rijndael key of 16 bytes", [&] { AES::EncryptRJ256(kKey.substr(0, 16), kIv, "x"); }},
        {"Rijndael vector of 33 bytes", [&] { AES::DecryptRJ256(kKey, kIv + "!", rj); }},
        {"Rijndael text not Base64", [&] { AES::DecryptRJ256(kKey, kIv, "not base64!"); }},
        {"Rijndael cipher of 40 bytes", [&] { AES::DecryptRJ256(kKey, kIv, fortyBytesBase64); }},
        {"Rijndael with another key", [&] { AES::DecryptRJ256(otherKey, kIv, rj); }},
        {"decrypt of garbage", [&] { AES::decrypt("Zm9v"); }},
        {"key of 15 bytes", [&] { AES::EncryptKeyIV(Bytes(5), Bytes(15), vector); }},
        {"key of 24 bytes", [&] { AES::DecryptKeyIV(goodCipher, Bytes(24), vector); }},
        {"vector of 17 bytes", [&] { AES::EncryptIV(Bytes(5), Bytes(17)); }},
        {"vector of 0 bytes", [&] { AES::DecryptIV(goodCipher, Bytes()); }},
        {"text with vector of 8 bytes", [&] { AES::EncryptIV(std::string("x"), Bytes(8)); }},
        {"shorter than the vector", [&] { AES::Decrypt(Bytes(10)); }},
        {"the vector only", [&] { AES::Decrypt(Bytes(16)); }},
        {"not whole blocks", [&] { AES::Decrypt(Bytes(goodCipher.begin(), goodCipher.end() - 3)); }},
        {"wrong padding", [&] { AES::Decrypt(tampered); }},
        {"text not Base64", [&] { AES::Decrypt(std::string("%%%%")); }},
        {"text with a line break", [&] { AES::DecryptString(AES::Encrypt("hello") + "\n"); }},
        {"number not Base64", [&] { AES::DecryptInt(std::string("AAA")); }},
        {"plain text not UTF-8",
         [&] {
             // C3 opens a two-byte UTF-8 sequence and 28 cannot continue it. Decryption itself
             // succeeds, so the fault comes from the check of the plain text.
             AES::DecryptString(AES::Encrypt(Bytes{0xC3, 0x28}));
         }},
        {"int from a short", [] { AES::DecryptInt(AES::Encrypt(int16_t{7})); }},
        {"long from an int", [] { AES::DecryptLong(AES::Encrypt(int32_t{7})); }},
        {"double from a float", [] { AES::DecryptDouble(AES::Encrypt(1.5f)); }},
        {"char from a bool", [] { AES::DecryptChar(AES::Encrypt(true)); }},
        {"bool from nothing", [] { AES::DecryptBool(AES::Encrypt(Bytes())); }},
        {"ushort from nothing, byte form", [] { AES::DecryptUShort(AES::Encrypt(Bytes())); }},
    };
    // The typed rows decrypt correctly too but hold too few bytes, such as the 2 of a short where
    // an int needs 4. A row that does not throw is reported and the rest still run.
    for (const auto& c : cases)
        EXPECT_THROW(c.call(), CipherError) << c.what;
}

TEST_F(AESTest, ConfigureRefusesWrongLengthsAndKeepsTheKeysItHad) {
    // Made under the good key string and carrying its own vector, this text gives 42 later only if
    // a refused call left that key string in place.
    std::string before = AES::Encrypt(int32_t{42});
    const Bytes vector(16, 0x24);
    const Bytes beforeWithVector = AES::EncryptIV(Bytes(4, 0x01), vector);
    struct Case {
        const char* what;
        std::string key, iv, keyString;
    };
    // Apart from the last, each row spoils one setting and leaves the other two good, so a value
    // stored before all three were checked would show up below. Lengths count bytes: sixteen
    // two-byte characters are 32.
    const Case cases[] = {
        {"short AES_KEY", kKey.substr(1), kIv, kKeyString},
        {"long AES_IV", kKey, kIv + "x", kKeyString},
        {"short keyString", kKey, kIv, kKeyString.substr(1)},
        {"keyString of 16 characters but 32 bytes", kKey, kIv,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(AES::Configure(c.key, c.iv, c.keyString), CipherError) << c.what;
        EXPECT_EQ(AES::DecryptInt(before), 42) << c.what;
        // The number above tests the key string; this tests AES_KEY and AES_IV, which must have
        // survived as well.
        EXPECT_EQ(AES::encrypt("same"), AES::EncryptRJ256(kKey, kIv, "same")) << c.what;
    }

    // Plain bytes and vector are the same as before, so a different result can come only from the
    // new key string.
    AES::Configure(kKey, kIv, "another-key-16by");
    EXPECT_NE(AES::EncryptIV(Bytes(4, 0x01), vector), beforeWithVector);
}

}  // namespace
}  // namespace InHouseSDK
