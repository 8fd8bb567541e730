/*
 * Implements the Rijndael block cipher for keys and blocks of 16, 24 or 32 bytes each, with CBC
 * chaining on top. The lookup tables are computed at compile time from arithmetic in GF(2^8). The
 * constructor checks the sizes and expands the key into round keys, which block encryption uses
 * from first to last and decryption from last to first. The CBC methods call these block by block.
 * The round keys and each block's working state are wiped after use.
 */
#include "platform/crypto/Rijndael.h"

#include <algorithm>
#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecureWipe.h"

namespace tr {
namespace {

// Sizes the state for the largest block; smaller blocks use only its first 4 * nb bytes.
constexpr std::size_t kMaxBlockBytes = 32;

// Multiplies by 2 in GF(2^8). When the top bit falls out, 0x1B brings the result back into the
// field: 0x57 gives 0xAE, and 0xAE gives 0x47.
constexpr std::uint8_t xtime(std::uint8_t b) {
    return static_cast<std::uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1B : 0x00));
}

// Shift-and-add multiplication where adding is XOR. For 0x57 times 3, bits 0 and 1 are set, so the
// product is 0x57 ^ 0xAE = 0xF9.
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int shift) {
    return static_cast<std::uint8_t>((x << shift) | (x >> (8 - shift)));
}

// The S-box from its definition: the multiplicative inverse in GF(2^8) followed by the affine map.
// Walking p over the powers of 3 and q over those of its inverse visits every non-zero element once.
constexpr std::array<std::uint8_t, 256> makeSbox() {
    std::array<std::uint8_t, 256> box{};
    std::uint8_t p = 1, q = 1;
    do {
        // Multiplies p by 3, while the next lines divide q by 3, so p times q stays 1 and q is
        // always the inverse of p.
        p = static_cast<std::uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
        q ^= static_cast<std::uint8_t>(q << 1);
        q ^= static_cast<std::uint8_t>(q << 2);
        q ^= static_cast<std::uint8_t>(q << 4);
        if (q & 0x80) q ^= 0x09;
        box[p] = static_cast<std::uint8_t>(q ^ rotl8(q, 1) ^ rotl8(q, 2) ^ rotl8(q, 3) ^ rotl8(q, 4) ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and the walk never reaches it, so its entry is the affine constant
    // alone.
    box[0] = 0x63;
    return box;
}

// Works because the S-box holds each byte value exactly once, so every slot gets filled. For
// example, kSbox[0] is 0x63, so entry 0x63 becomes 0.
constexpr std::array<std::uint8_t, 256> invert(const std::array<std::uint8_t, 256>& box) {
    std::array<std::uint8_t, 256> inverse{};
    for (int i = 0; i < 256; ++i)
        inverse[box[i]] = static_cast<std::uint8_t>(i);
    return inverse;
}

constexpr std::array<std::uint8_t, 256> timesTable(std::uint8_t factor) {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = gmul(static_cast<std::uint8_t>(i), factor);
    return table;
}

constexpr auto kSbox = makeSbox();
constexpr auto kInvSbox = invert(kSbox);
constexpr auto kTimes2 = timesTable(2);
constexpr auto kTimes3 = timesTable(3);
constexpr auto kTimes9 = timesTable(9);
constexpr auto kTimes11 = timesTable(11);
constexpr auto kTimes13 = timesTable(13);
constexpr auto kTimes14 = timesTable(14);

// Stops the build if the generated table is wrong at any of these sample points.
static_assert(kSbox[0x00] == 0x63 && kSbox[0x01] == 0x7C && kSbox[0x53] == 0xED && kSbox[0xFF] == 0x16);

bool validSize(std::size_t bytes) {
    return bytes == 16 || bytes == 24 || bytes == 32;
}

// Row r of the state moves left by this many columns; wider blocks shift the last rows further.
int shiftOf(std::size_t nb, int row) {
    // Blocks of 4, 6 and 8 columns select rows 0, 1 and 2: with nb = 8, (8 - 4) / 2 = 2, and row 3
    // then shifts by 4.
    static constexpr int kShifts[3][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 3, 4}};
    return kShifts[(nb - 4) / 2][row];
}

std::uint32_t subWord(std::uint32_t w) {
    return (std::uint32_t(kSbox[w >> 24]) << 24) | (std::uint32_t(kSbox[(w >> 16) & 0xFF]) << 16) |
           (std::uint32_t(kSbox[(w >> 8) & 0xFF]) << 8) | kSbox[w & 0xFF];
}

// Rotates left by one byte: 0x01020304 becomes 0x02030401.
std::uint32_t rotWord(std::uint32_t w) {
    return (w << 8) | (w >> 24);
}

// The state is column after column, four bytes a column, as the block arrives.
using State = std::array<std::uint8_t, kMaxBlockBytes>;

// The top byte of a word belongs to row 0, matching how the constructor packs key bytes. XOR
// undoes itself, so decryption uses the same function.
void addRoundKey(State& s, const std::uint32_t* words, std::size_t nb) {
    for (std::size_t c = 0; c < nb; ++c) {
        std::uint32_t w = words[c];
        s[4 * c + 0] ^= static_cast<std::uint8_t>(w >> 24);
        s[4 * c + 1] ^= static_cast<std::uint8_t>(w >> 16);
        s[4 * c + 2] ^= static_cast<std::uint8_t>(w >> 8);
        s[4 * c + 3] ^= static_cast<std::uint8_t>(w);
    }
}

void subBytes(State& s, std::size_t nb, const std::array<std::uint8_t, 256>& box) {
    for (std::size_t i = 0; i < 4 * nb; ++i)
        s[i] = box[s[i]];
}

void shiftRows(State& s, std::size_t nb, bool inverse) {
    // A copy is needed because the moves overlap; reading from the state itself would pick up
    // bytes already replaced.
    State old = s;
    for (int r = 1; r < 4; ++r) {
        std::size_t shift = static_cast<std::size_t>(shiftOf(nb, r));
        for (std::size_t c = 0; c < nb; ++c) {
            // With 4 columns, row 1 and c = 0, `from` is 1: forward copies byte 5 to byte 1,
            // inverse copies byte 1 to byte 5.
            std::size_t from = (c + shift) % nb;
            if (inverse)
                s[r + 4 * from] = old[r + 4 * c];
            else
                s[r + 4 * c] = old[r + 4 * from];
        }
    }
}

void mixColumns(State& s, std::size_t nb) {
    for (std::size_t c = 0; c < nb; ++c) {
        std::uint8_t* col = &s[4 * c];
        // All four bytes are read first, since each new byte depends on the whole old column.
        std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = kTimes2[a0] ^ kTimes3[a1] ^ a2 ^ a3;
        col[1] = a0 ^ kTimes2[a1] ^ kTimes3[a2] ^ a3;
        col[2] = a0 ^ a1 ^ kTimes2[a2] ^ kTimes3[a3];
        col[3] = kTimes3[a0] ^ a1 ^ a2 ^ kTimes2[a3];
    }
}

// Multiplies each column by the inverse of the matrix in mixColumns, which is why the factors are
// 14, 11, 13 and 9.
void invMixColumns(State& s, std::size_t nb) {
    for (std::size_t c = 0; c < nb; ++c) {
        std::uint8_t* col = &s[4 * c];
        std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = kTimes14[a0] ^ kTimes11[a1] ^ kTimes13[a2] ^ kTimes9[a3];
        col[1] = kTimes9[a0] ^ kTimes14[a1] ^ kTimes11[a2] ^ kTimes13[a3];
        col[2] = kTimes13[a0] ^ kTimes9[a1] ^ kTimes14[a2] ^ kTimes11[a3];
        col[3] = kTimes11[a0] ^ kTimes13[a1] ^ kTimes9[a2] ^ kTimes14[a3];
    }
}

}  // namespace

Rijndael::Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes) {
    if (!validSize(key.size()))
        throw CryptoError("Rijndael key of " + std::to_string(key.size()) + " bytes; it takes 16, 24 or 32");
    if (!validSize(blockBytes))
        throw CryptoError("Rijndael block of " + std::to_string(blockBytes) +
                          " bytes; it takes 16, 24 or 32");
    nb_ = blockBytes / 4;
    std::size_t nk = key.size() / 4;
    // The larger of key and block sets the number of rounds: 16-byte key and block give 4 + 6 =
    // 10, and 32 bytes in either gives 14.
    nr_ = static_cast<int>(std::max(nk, nb_)) + 6;

    // One round key more than there are rounds, as one is added before the first. A 16-byte key
    // and block need 4 * 11 = 44 words; the maximum is 8 * 15 = 120.
    std::size_t total = nb_ * static_cast<std::size_t>(nr_ + 1);
    for (std::size_t i = 0; i < nk; ++i)
        roundKeys_[i] = (std::uint32_t(key[4 * i]) << 24) | (std::uint32_t(key[4 * i + 1]) << 16) |
                        (std::uint32_t(key[4 * i + 2]) << 8) | key[4 * i + 3];
    // A 128-bit key with a 256-bit block needs 29 round constants, so they are made, not listed.
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < total; ++i) {
        std::uint32_t temp = roundKeys_[i - 1];
        // The first word of each key-length group is rotated, substituted and mixed with a round
        // constant, which doubles in the field every time: 1, 2, 4 up to 0x80, then 0x1B.
        if (i % nk == 0) {
            temp = subWord(rotWord(temp)) ^ (std::uint32_t(rcon) << 24);
            rcon = xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 32-byte keys get here, with nk = 8: the middle word of each group has an extra
            // substitution.
            temp = subWord(temp);
        }
        roundKeys_[i] = roundKeys_[i - nk] ^ temp;
    }
}

Rijndael::~Rijndael() {
    secureWipe(roundKeys_.data(), sizeof(roundKeys_));
}

// Reads one block and writes one block. The work is done on a local copy, so `in` and `out` may be
// the same memory, which encryptCbc relies on.
void Rijndael::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    State s{};
    std::copy_n(in, blockSize(), s.begin());
    addRoundKey(s, &roundKeys_[0], nb_);
    for (int round = 1; round < nr_; ++round) {
        subBytes(s, nb_, kSbox);
        shiftRows(s, nb_, false);
        mixColumns(s, nb_);
        addRoundKey(s, &roundKeys_[round * nb_], nb_);
    }
    // The last round leaves out mixColumns, so it stands outside the loop.
    subBytes(s, nb_, kSbox);
    shiftRows(s, nb_, false);
    addRoundKey(s, &roundKeys_[nr_ * nb_], nb_);
    std::copy_n(s.begin(), blockSize(), out);
    secureWipe(s.data(), s.size());
}

// Undoes encryptBlock step by step, beginning with the last round key. Row shifting and byte
// substitution may come in either order, but the round key must be removed before the columns are
// unmixed.
void Rijndael::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    State s{};
    std::copy_n(in, blockSize(), s.begin());
    addRoundKey(s, &roundKeys_[nr_ * nb_], nb_);
    for (int round = nr_ - 1; round > 0; --round) {
        shiftRows(s, nb_, true);
        subBytes(s, nb_, kInvSbox);
        addRoundKey(s, &roundKeys_[round * nb_], nb_);
        invMixColumns(s, nb_);
    }
    shiftRows(s, nb_, true);
    subBytes(s, nb_, kInvSbox);
    addRoundKey(s, &roundKeys_[0], nb_);
    std::copy_n(s.begin(), blockSize(), out);
    secureWipe(s.data(), s.size());
}

Bytes Rijndael::encryptCbc(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> iv) const {
    const std::size_t block = blockSize();
    if (iv.size() != block)
        throw CryptoError("Rijndael vector of " + std::to_string(iv.size()) + " bytes; the block is " +
                          std::to_string(block));
    // Rounds up to whole blocks and fills with zeros: 17 bytes with a 16-byte block become 32, 16
    // stay 16, and empty stays empty. The original length is not stored, so decryptCbc returns the
    // zeros too.
    Bytes out((plain.size() + block - 1) / block * block, 0);
    std::copy(plain.begin(), plain.end(), out.begin());
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < out.size(); at += block) {
        for (std::size_t i = 0; i < block; ++i)
            out[at + i] ^= previous[i];
        encryptBlock(&out[at], &out[at]);
        // Points into `out`, which is not resized after this, so the pointer stays valid for the
        // next block.
        previous = &out[at];
    }
    return out;
}

Bytes Rijndael::decryptCbc(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> iv) const {
    const std::size_t block = blockSize();
    if (iv.size() != block)
        throw CryptoError("Rijndael vector of " + std::to_string(iv.size()) + " bytes; the block is " +
                          std::to_string(block));
    if (cipher.size() % block != 0)
        throw CryptoError("Rijndael cipher text of " + std::to_string(cipher.size()) +
                          " bytes is not a whole number of " + std::to_string(block) + "-byte blocks");
    Bytes out(cipher.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < cipher.size(); at += block) {
        // Decrypts into a separate buffer, because the cipher block must survive unchanged to be
        // XORed into the next plain block.
        decryptBlock(&cipher[at], &out[at]);
        for (std::size_t i = 0; i < block; ++i)
            out[at + i] ^= previous[i];
        previous = &cipher[at];
    }
    return out;
}

}  // namespace tr
