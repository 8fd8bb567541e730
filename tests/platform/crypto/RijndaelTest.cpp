// The Rijndael block cipher against published known answers, the AES case against the system's
// crypto library, and CBC with zero padding.

#include "platform/crypto/Rijndael.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Hex.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/CryptoError.h"

namespace tr {
namespace {

using testing_hex::fromHex;
using testing_hex::toHex;

// One row of the reference file. The bit counts are kept as written, so that the test can check
// them against the decoded bytes; line is the row's place in the file, for failure messages.
struct KnownAnswer {
    int line = 0;
    int keyBits = 0;
    int blockBits = 0;
    Bytes key, plain, cipher;
};

// Reads one answer per row and skips blank lines and those starting with '#'. A row with missing
// fields is reported and left out, so the others are still checked. A missing file gives an empty
// list, which the caller must refuse, or its loop would pass without testing anything. A bad hex
// digit throws out of fromHex.
std::vector<KnownAnswer> readKnownAnswers() {
    std::ifstream in(std::string(TR_TEST_DATA_DIR) + "/rijndael-known-answers.txt");
    EXPECT_TRUE(in) << "reference file missing";
    std::vector<KnownAnswer> answers;
    std::string text;
    // Skipped rows count too, since continue still runs the increment; the number therefore
    // matches the line in the file.
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        KnownAnswer answer;
        answer.line = line;
        std::string key, plain, cipher;
        fields >> answer.keyBits >> answer.blockBits >> key >> plain >> cipher;
        EXPECT_FALSE(fields.fail()) << "line " << line << " is not 'key_bits block_bits key plain cipher'";
        if (fields.fail()) continue;
        answer.key = fromHex(key);
        answer.plain = fromHex(plain);
        answer.cipher = fromHex(cipher);
        answers.push_back(answer);
    }
    return answers;
}

TEST(Rijndael, MatchesEveryKnownAnswerBothWays) {
    auto answers = readKnownAnswers();
    ASSERT_FALSE(answers.empty());
    for (const auto& answer : answers) {
        SCOPED_TRACE("reference line " + std::to_string(answer.line));
        // These sizes must hold before the cipher runs: it is built from the plain text's size,
        // and decryptBlock reads a whole block from the cipher bytes.
        ASSERT_EQ(answer.key.size() * 8, static_cast<std::size_t>(answer.keyBits));
        ASSERT_EQ(answer.plain.size() * 8, static_cast<std::size_t>(answer.blockBits));
        ASSERT_EQ(answer.cipher.size(), answer.plain.size());

        Rijndael cipher(answer.key, answer.plain.size());
        Bytes out(answer.plain.size());
        cipher.encryptBlock(answer.plain.data(), out.data());
        EXPECT_EQ(toHex(out), toHex(answer.cipher));
        cipher.decryptBlock(answer.cipher.data(), out.data());
        EXPECT_EQ(toHex(out), toHex(answer.plain));
    }
}

TEST(Rijndael, RoundCountFollowsTheLargerOfKeyAndBlock) {
    struct Case {
        std::size_t keyBytes, blockBytes;
        int rounds;
    };
    // The expected count is the larger size in 32-bit words plus 6: a 16-byte key with a 24-byte
    // block gives 24 / 4 + 6 = 12, and a 32-byte key gives 14 with either smaller block.
    for (Case c : {Case{16, 16, 10}, Case{24, 16, 12}, Case{32, 16, 14}, Case{16, 24, 12}, Case{16, 32, 14},
                   Case{24, 32, 14}, Case{32, 24, 14}}) {
        Rijndael cipher(Bytes(c.keyBytes, 7), c.blockBytes);
        EXPECT_EQ(cipher.rounds(), c.rounds) << c.keyBytes << "-byte key, " << c.blockBytes << "-byte block";
        EXPECT_EQ(cipher.blockSize(), c.blockBytes);
    }
}

// With a 128-bit block Rijndael is AES; the library's AES-128-CBC adds one PKCS#7 block to
// whole-block input and must otherwise agree byte for byte.
TEST(Rijndael, AgreesWithTheLibraryOnAes128Cbc) {
    Bytes key = fromHex("000102030405060708090a0b0c0d0e0f");
    Bytes iv = fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    Bytes plain(96);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>(i * 37 + 11);

    // 96 bytes are six whole blocks, so zero padding adds nothing here and the two outputs differ
    // only by the library's extra block.
    Bytes ours = Rijndael(key, 16).encryptCbc(plain, iv);
    Bytes library = Aes128Cbc::encrypt(key, iv, plain);
    ASSERT_EQ(library.size(), plain.size() + 16);
    // Drops the padding block. In CBC a cipher block depends only on the blocks up to it, so the
    // first 96 bytes are not affected by what follows them.
    library.resize(plain.size());
    EXPECT_EQ(toHex(ours), toHex(library));

    Rijndael fips(key, 16);
    Bytes block = fromHex("00112233445566778899aabbccddeeff");
    // Input and output are the same buffer, so encryptBlock must work in place.
    fips.encryptBlock(block.data(), block.data());
    EXPECT_EQ(toHex(block), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(Rijndael, CbcPadsWithZerosToWholeBlocksAndRoundTrips) {
    struct Case {
        std::size_t plainBytes, cipherBytes;
    };
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
        for (std::size_t block : {16u, 24u, 32u}) {
            Rijndael cipher(Bytes(keyBytes, 0x5A), block);
            Bytes iv(block, 0xC3);
            // Sizes on both sides of a block border. Unlike PKCS#7, zero padding adds nothing to
            // an empty or whole-block text. The last case rounds 40 up: (40 + 23) / 24 * 24 = 48
            // for a 24-byte block, and 64 for a 32-byte one.
            for (Case c : {Case{0, 0}, Case{1, block}, Case{block - 1, block}, Case{block, block},
                           Case{block + 1, 2 * block}, Case{40, (40 + block - 1) / block * block}}) {
                SCOPED_TRACE(std::to_string(keyBytes) + "-byte key, " + std::to_string(block) +
                             "-byte block, " + std::to_string(c.plainBytes) + " bytes");
                Bytes plain(c.plainBytes);
                // Starting at 1 keeps every plain byte non-zero, so padding zeros cannot be
                // mistaken for data in the comparison.
                for (std::size_t i = 0; i < plain.size(); ++i)
                    plain[i] = static_cast<std::uint8_t>(i + 1);
                Bytes encrypted = cipher.encryptCbc(plain, iv);
                ASSERT_EQ(encrypted.size(), c.cipherBytes);
                Bytes decrypted = cipher.decryptCbc(encrypted, iv);
                Bytes expected = plain;
                // decryptCbc leaves the padding in place, as zeros cannot be told from data; a
                // caller that needs the exact text must know its length. One byte in a 16-byte
                // block comes back as that byte and 15 zeros.
                expected.resize(c.cipherBytes, 0);
                EXPECT_EQ(decrypted, expected);
            }
        }
    }
}

TEST(Rijndael, CbcChainsEachBlockToThePreviousOne) {
    Rijndael cipher(Bytes(32, 0x11), 32);
    Bytes iv(32, 0x22);
    Bytes plain(96, 0xAB);  // three equal blocks
    Bytes encrypted = cipher.encryptCbc(plain, iv);

    // Works out the first cipher block by hand: plain XOR vector, here 0xAB ^ 0x22 = 0x89 in each
    // byte, then one run of the block cipher.
    Bytes first(32);
    for (std::size_t i = 0; i < 32; ++i)
        first[i] = plain[i] ^ iv[i];
    cipher.encryptBlock(first.data(), first.data());
    EXPECT_EQ(Bytes(encrypted.begin(), encrypted.begin() + 32), first);
    // The plain blocks are equal, so without chaining the second and third cipher blocks would be
    // equal too.
    EXPECT_NE(Bytes(encrypted.begin(), encrypted.begin() + 32),
              Bytes(encrypted.begin() + 32, encrypted.begin() + 64));
    EXPECT_NE(Bytes(encrypted.begin() + 32, encrypted.begin() + 64),
              Bytes(encrypted.begin() + 64, encrypted.end()));

    // A changed vector changes every block after it.
    Bytes otherIv = iv;
    // One flipped bit in the vector alters the first cipher block, which feeds the second, and so
    // on to the third.
    otherIv[0] ^= 1;
    Bytes other = cipher.encryptCbc(plain, otherIv);
    for (std::size_t at = 0; at < 96; at += 32)
        EXPECT_NE(Bytes(other.begin() + at, other.begin() + at + 32),
                  Bytes(encrypted.begin() + at, encrypted.begin() + at + 32));
}

TEST(Rijndael, RefusesSizesOutsideItsDefinition) {
    // 20 and 64 are multiples of four, so a check for whole words would not be enough.
    for (std::size_t keyBytes : {0u, 8u, 15u, 17u, 20u, 33u, 64u})
        EXPECT_THROW(Rijndael(Bytes(keyBytes, 1), 32), CryptoError) << keyBytes << "-byte key";
    for (std::size_t block : {0u, 8u, 20u, 28u, 64u})
        EXPECT_THROW(Rijndael(Bytes(32, 1), block), CryptoError) << block << "-byte block";

    Rijndael cipher(Bytes(32, 1), 32);
    // The vector must be as long as the block, here 32 bytes; the usual 16 of AES is refused.
    EXPECT_THROW(cipher.encryptCbc(Bytes(32), Bytes(16)), CryptoError);
    EXPECT_THROW(cipher.decryptCbc(Bytes(32), Bytes(33)), CryptoError);
    // Encryption pads, but decryption takes whole blocks only: 40 is one block and a quarter, 31
    // one byte short.
    EXPECT_THROW(cipher.decryptCbc(Bytes(40), Bytes(32)), CryptoError);
    EXPECT_THROW(cipher.decryptCbc(Bytes(31), Bytes(32)), CryptoError);
}

}  // namespace
}  // namespace tr
