/*
 * Decodes a PNG held in memory into RGBA pixels. readPng() checks the header, gathers the
 * compressed data, palette and palette alphas, and works out how many filtered bytes the picture
 * needs. Inflater unpacks the stream up to that number; then unfilter() restores the rows of each
 * pass and writePixel() puts their pixels in place, reading them through sample(). The order
 * matters: later sizes and shifts rely on the header checks, and sample() needs rows already
 * unfiltered.
 */
#include "platform/render/PngReader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tr {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Inflate (RFC 1951) into `out`, which may not grow past `limit` bytes.
class Inflater {
  public:
    Inflater(const Bytes& in, Bytes& out, std::size_t limit) : in_(in), out_(out), limit_(limit) {}

    // "" when the stream ended properly, else why not.
    std::string run() {
        // Each block opens with a last-block bit and a two-bit type: a first byte ending in 101
        // gives last = true and type 2, a block with its own tables.
        for (bool last = false; !last;) {
            last = bits(1) == 1;
            int type = int(bits(2));
            // bits() returns 0 once the data runs out, which would pass for a stored block, so the
            // flag is looked at before the type.
            if (failed_) break;
            std::string why = type == 0   ? stored()
                              : type == 1 ? compressed(fixedTables())
                              : type == 2 ? dynamic()
                                          : std::string("a bad block type");
            if (!why.empty()) return why;
        }
        return failed_ ? "the data ends early" : "";
    }

  private:
    // A canonical code: how many codes there are of each length, and the symbols sorted by length,
    // then by value. The codes themselves follow from these, so they are not kept.
    struct Huffman {
        std::array<std::uint16_t, 16> counts{};
        std::vector<std::uint16_t> symbols;
    };

    // Takes n bits, lowest first, across byte borders. Past the end it sets failed_ and returns 0,
    // so a result means something only while the flag is clear; n = 0 reads nothing and cannot
    // fail.
    std::uint32_t bits(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ >= in_.size()) {
                failed_ = true;
                return 0;
            }
            v |= std::uint32_t((in_[pos_] >> bit_) & 1) << i;
            if (++bit_ == 8) bit_ = 0, ++pos_;
        }
        return v;
    }

    // Each length must be below 16, the size of counts; the callers pass constants, three-bit
    // values or symbols under 16. Codes left unused are accepted, and decode() answers -1 for
    // them.
    bool build(Huffman& h, const std::uint8_t* lengths, int n) {
        h.counts.fill(0);
        h.symbols.assign(std::size_t(n), 0);
        for (int i = 0; i < n; ++i)
            ++h.counts[lengths[i]];
        h.counts[0] = 0;
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            // left is the number of codes still free at this length: three codes of length 1 give
            // 2 - 3 = -1, more than one bit can tell apart.
            left <<= 1;
            left -= h.counts[len];
            if (left < 0) return false;  // over-subscribed
        }
        std::array<std::uint16_t, 16> offsets{};
        for (int len = 1; len < 15; ++len)
            offsets[len + 1] = std::uint16_t(offsets[len] + h.counts[len]);
        for (int i = 0; i < n; ++i)
            if (lengths[i]) h.symbols[offsets[lengths[i]]++] = std::uint16_t(i);
        return true;
    }

    // Grows the code bit by bit until it falls among the codes of that length. With lengths 1, 2,
    // 2 for A, B, C, the bits 1, 0 miss A, then make code 2 with first 2 and index 1, which picks
    // symbols[1], B. -1 means the data ended or no code matched.
    int decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= int(bits(1));
            if (failed_) return -1;
            int count = h.counts[len];
            if (code - count < first) return h.symbols[std::size_t(index + (code - first))];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        return -1;
    }

    std::string stored() {
        if (bit_ != 0) bit_ = 0, ++pos_;  // a stored block starts on a byte
        if (pos_ + 4 > in_.size()) return "the data ends early";
        unsigned len = in_[pos_] | unsigned(in_[pos_ + 1]) << 8;
        unsigned nlen = in_[pos_ + 2] | unsigned(in_[pos_ + 3]) << 8;
        pos_ += 4;
        // The length comes twice, the second time with its bits flipped: 5 pairs with 0xFFFA.
        if ((len ^ 0xFFFFu) != nlen) return "a stored block with a broken length";
        if (pos_ + len > in_.size()) return "the data ends early";
        if (out_.size() + len > limit_) return "more data than the picture holds";
        out_.insert(out_.end(), in_.begin() + long(pos_), in_.begin() + long(pos_ + len));
        pos_ += len;
        return {};
    }

    struct Tables {
        Huffman lengths, distances;
    };

    Tables fixedTables() {
        Tables t;
        std::uint8_t l[288];
        for (int i = 0; i < 144; ++i)
            l[i] = 8;
        for (int i = 144; i < 256; ++i)
            l[i] = 9;
        for (int i = 256; i < 280; ++i)
            l[i] = 7;
        for (int i = 280; i < 288; ++i)
            l[i] = 8;
        build(t.lengths, l, 288);
        std::uint8_t d[30];
        std::memset(d, 5, sizeof d);
        build(t.distances, d, 30);
        return t;
    }

    std::string dynamic() {
        int nlen = int(bits(5)) + 257, ndist = int(bits(5)) + 1, ncode = int(bits(4)) + 4;
        if (failed_) return "the data ends early";
        // The five-bit fields could reach 288 and 32, but compressed() has meanings for only 286
        // and 30 symbols. The largest sum, 316, also fits in lengths.
        if (nlen > 286 || ndist > 30) return "bad code counts";
        static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::uint8_t lengths[320] = {};
        // Three-bit lengths arrive in the order of kOrder; those not sent stay 0, and ncode is at
        // most 19, the size of kOrder.
        for (int i = 0; i < ncode; ++i)
            lengths[kOrder[i]] = std::uint8_t(bits(3));
        Huffman codes;
        if (!build(codes, lengths, 19)) return "a bad code-length table";
        std::memset(lengths, 0, sizeof lengths);
        // Literal and distance lengths form one run, so a repeat may start in the first table and
        // end in the second.
        for (int i = 0; i < nlen + ndist;) {
            int sym = decode(codes);
            if (sym < 0) return "a bad code length";
            if (sym < 16) {
                lengths[i++] = std::uint8_t(sym);
                continue;
            }
            int repeat = 0;
            std::uint8_t value = 0;
            if (sym == 16) {
                if (i == 0) return "a repeat with nothing before it";
                value = lengths[i - 1];
                // Repeats the last length 3 to 6 times; the two cases below write 3 to 10 and 11
                // to 138 zeros.
                repeat = 3 + int(bits(2));
            } else if (sym == 17) {
                repeat = 3 + int(bits(3));
            } else {
                repeat = 11 + int(bits(7));
            }
            if (i + repeat > nlen + ndist) return "too many code lengths";
            while (repeat--)
                lengths[i++] = value;
        }
        if (failed_) return "the data ends early";
        // Symbol 256 is what ends the loop in compressed(); without a code for it the block could
        // only stop at an error.
        if (lengths[256] == 0) return "no end-of-block code";
        Tables t;
        if (!build(t.lengths, lengths, nlen) || !build(t.distances, lengths + nlen, ndist))
            return "a bad code table";
        return compressed(t);
    }

    std::string compressed(const Tables& t) {
        static constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::uint16_t kDistBase[30] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int sym = decode(t.lengths);
            if (sym < 0) return failed_ ? "the data ends early" : "a bad code";
            if (sym < 256) {
                if (out_.size() >= limit_) return "more data than the picture holds";
                out_.push_back(std::uint8_t(sym));
                continue;
            }
            if (sym == 256) return {};
            sym -= 257;
            if (sym >= 29) return "a bad length code";
            // Symbol 266 has become 9 here: base 13 and one extra bit, so a length of 13 or 14.
            std::size_t len = kLengthBase[sym] + bits(kLengthExtra[sym]);
            int d = decode(t.distances);
            if (d < 0 || d >= 30) return "a bad distance code";
            std::size_t dist = kDistBase[d] + bits(kDistExtra[d]);
            if (failed_) return "the data ends early";
            if (dist > out_.size()) return "a distance before the start";
            if (out_.size() + len > limit_) return "more data than the picture holds";
            std::size_t from = out_.size() - dist;
            // Byte by byte, since the source may run into bytes this loop has just written:
            // distance 1 and length 5 repeat the last byte five times.
            for (std::size_t i = 0; i < len; ++i)
                out_.push_back(out_[from + i]);
        }
    }

    const Bytes& in_;
    Bytes& out_;
    std::size_t limit_;
    // The next bit to read is bit bit_ (0 to 7, lowest first) of byte pos_.
    std::size_t pos_ = 0;
    int bit_ = 0;
    bool failed_ = false;
};

struct Header {
    std::uint32_t w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    int channels() const { return colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : 4; }
    std::size_t rowBytes(std::uint32_t width) const {
        // Rows are padded to whole bytes: 10 pixels of one bit take (10 + 7) / 8 = 2.
        return (std::size_t(width) * channels() * depth + 7) / 8;
    }
};

// Picks the neighbour nearest to a + b - c, ties going to a, then b: for 10, 20, 12 the estimate
// is 18, the distances are 8, 2 and 6, and the answer is 20.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the row filters of one (sub)image in place; false for an unknown filter.
bool unfilter(std::uint8_t* data, std::size_t rowBytes, std::uint32_t rows, std::size_t pixelBytes) {
    std::vector<std::uint8_t> zero(rowBytes, 0);
    const std::uint8_t* previous = zero.data();
    for (std::uint32_t y = 0; y < rows; ++y) {
        std::uint8_t* row = data + y * (rowBytes + 1);
        int filter = row[0];
        std::uint8_t* p = row + 1;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Left, above and above left, with 0 beyond the left edge. Going forward and downward
            // means all three are already restored, which the filters need.
            int a = i >= pixelBytes ? p[i - pixelBytes] : 0, b = previous[i],
                c = i >= pixelBytes ? previous[i - pixelBytes] : 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    p[i] = std::uint8_t(p[i] + a);
                    break;
                case 2:
                    p[i] = std::uint8_t(p[i] + b);
                    break;
                case 3:
                    p[i] = std::uint8_t(p[i] + ((a + b) >> 1));
                    break;
                case 4:
                    p[i] = std::uint8_t(p[i] + paeth(a, b, c));
                    break;
                default:
                    return false;
            }
        }
        previous = p;
    }
    return true;
}

// One sample of channel `ch` of pixel `x` of a row, scaled to 8 bits.
int sample(const Header& hd, const std::uint8_t* row, std::uint32_t x, int ch) {
    std::size_t index = std::size_t(x) * hd.channels() + ch;
    if (hd.depth == 8) return row[index];
    if (hd.depth == 16) return row[index * 2];
    std::size_t bit = index * hd.depth;
    // Samples are packed from the high bit down: at depth 2, sample 1 starts at bit 2 and is
    // shifted right by 4.
    int v = (row[bit / 8] >> (8 - hd.depth - int(bit % 8))) & ((1 << hd.depth) - 1);
    // A palette index stays as it is; a grey level is stretched to 255, so 2 out of 3 becomes 170.
    return hd.colour == 3 ? v : v * 255 / ((1 << hd.depth) - 1);
}

void writePixel(const Header& hd, const std::uint8_t* row, std::uint32_t x, const Bytes& palette,
                const Bytes& alphas, std::uint8_t* out) {
    switch (hd.colour) {
        case 0:
            out[0] = out[1] = out[2] = std::uint8_t(sample(hd, row, x, 0)), out[3] = 255;
            break;
        case 2:
            for (int c = 0; c < 3; ++c)
                out[c] = std::uint8_t(sample(hd, row, x, c));
            out[3] = 255;
            break;
        case 3: {
            std::size_t i = std::size_t(sample(hd, row, x, 0));
            // An index past the palette gives black instead of reading beyond it; with 6 bytes,
            // indexes 0 and 1 are known.
            bool known = i * 3 + 2 < palette.size();
            for (int c = 0; c < 3; ++c)
                out[c] = known ? palette[i * 3 + c] : 0;
            out[3] = i < alphas.size() ? alphas[i] : 255;
            break;
        }
        case 4:
            out[0] = out[1] = out[2] = std::uint8_t(sample(hd, row, x, 0)),
            out[3] = std::uint8_t(sample(hd, row, x, 1));
            break;
        default:
            for (int c = 0; c < 4; ++c)
                out[c] = std::uint8_t(sample(hd, row, x, c));
    }
}

}  // namespace

std::optional<Picture> readPng(std::string_view bytes, std::string& error, int maxSide) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // 33 bytes are the signature (8) and a whole header chunk (25), so the fixed offsets read
    // below, up to 28, lie inside the data.
    if (bytes.size() < 33 || std::memcmp(data, kSignature, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    if (std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "the PNG file has no header chunk";
        return std::nullopt;
    }
    Header hd;
    hd.w = bigEndian(data + 16);
    hd.h = bigEndian(data + 20);
    if (hd.w == 0 || hd.h == 0 || hd.w > std::uint32_t(maxSide) || hd.h > std::uint32_t(maxSide)) {
        error = "the picture is " + std::to_string(hd.w) + "x" + std::to_string(hd.h) + ", outside 1 to " +
                std::to_string(maxSide) + " a side";
        return std::nullopt;
    }
    hd.depth = data[24];
    hd.colour = data[25];
    hd.interlace = data[28];
    bool depthOk =
        (hd.colour == 0 &&
         (hd.depth == 1 || hd.depth == 2 || hd.depth == 4 || hd.depth == 8 || hd.depth == 16)) ||
        (hd.colour == 3 && (hd.depth == 1 || hd.depth == 2 || hd.depth == 4 || hd.depth == 8)) ||
        ((hd.colour == 2 || hd.colour == 4 || hd.colour == 6) && (hd.depth == 8 || hd.depth == 16));
    if (!depthOk || data[26] != 0 || data[27] != 0 || hd.interlace > 1) {
        error = "the PNG file has an unknown pixel format";
        return std::nullopt;
    }
    Bytes compressed, palette, alphas;
    bool ended = false;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        std::uint32_t len = bigEndian(data + at);
        // The loop condition keeps this subtraction from going below zero, and comparing this way
        // adds nothing to len that could overflow. The 12 bytes are length, type and checksum.
        if (len > bytes.size() - at - 12) {
            error = "a PNG chunk runs past the end of the file";
            return std::nullopt;
        }
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = data + at + 8;
        // One compressed stream may be split over several of these chunks at any byte, so they are
        // joined before inflating.
        if (!std::memcmp(type, "IDAT", 4))
            compressed.insert(compressed.end(), body, body + len);
        else if (!std::memcmp(type, "PLTE", 4))
            palette.assign(body, body + len);
        else if (!std::memcmp(type, "tRNS", 4) && hd.colour == 3)
            alphas.assign(body, body + len);
        else if (!std::memcmp(type, "IEND", 4)) {
            ended = true;
            break;
        }
        at += 12 + len;
    }
    if (!ended || compressed.size() < 2) {
        error = "the PNG file is cut short";
        return std::nullopt;
    }
    if (hd.colour == 3 && palette.empty()) {
        error = "the PNG file has no palette";
        return std::nullopt;
    }
    // The seven passes of an interlaced picture, or one pass of the whole.
    struct Pass {
        std::uint32_t x0, y0, dx, dy;
    };
    const std::vector<Pass> passes =
        hd.interlace ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                     : std::vector<Pass>{{0, 0, 1, 1}};
    std::size_t expected = 0;
    for (const Pass& p : passes) {
        // Columns and rows of the pass, rounded up: a width of 10 with start 4 and step 8 gives
        // (10 - 4 + 7) / 8 = 1, namely column 4.
        std::uint32_t pw = (hd.w - p.x0 + p.dx - 1) / p.dx, ph = (hd.h - p.y0 + p.dy - 1) / p.dy;
        // A pass with no pixels has no filter bytes either, so it must stay out of the sum.
        if (hd.w > p.x0 && hd.h > p.y0) expected += (hd.rowBytes(pw) + 1) * ph;
    }
    Bytes raw;
    raw.reserve(expected);
    // Two bytes of zlib header first; the checksum after the stream is not needed to read it.
    Bytes stream(compressed.begin() + 2, compressed.end());
    // 0x78 0x9C passes: the low four bits of the first byte are 8 (deflate), and 30876 is 31 *
    // 996.
    if ((compressed[0] & 0x0F) != 8 || ((compressed[0] << 8) | compressed[1]) % 31 != 0) {
        error = "the PNG file's data is not a zlib stream";
        return std::nullopt;
    }
    std::string why = Inflater(stream, raw, expected).run();
    // Inflater stops anything longer than expected and this catches anything shorter, so the loops
    // below can walk raw without checking for its end.
    if (!why.empty() || raw.size() != expected) {
        error = "the PNG file cannot be decoded: " + (why.empty() ? std::string("too little data") : why);
        return std::nullopt;
    }
    Picture picture;
    picture.w = int(hd.w);
    picture.h = int(hd.h);
    picture.rgba.assign(std::size_t(hd.w) * hd.h * 4, 0);
    // Distance in bytes to the pixel on the left, as the filters count it, and at least 1: 16-bit
    // RGB gives 6, one-bit grey gives 0 raised to 1.
    std::size_t pixelBytes = std::max<std::size_t>(1, std::size_t(hd.channels()) * hd.depth / 8);
    std::uint8_t* at = raw.data();
    for (const Pass& p : passes) {
        // Must leave out the same passes as the sum above, or at would point into the wrong pass.
        if (hd.w <= p.x0 || hd.h <= p.y0) continue;
        std::uint32_t pw = (hd.w - p.x0 + p.dx - 1) / p.dx, ph = (hd.h - p.y0 + p.dy - 1) / p.dy;
        std::size_t rowBytes = hd.rowBytes(pw);
        if (!unfilter(at, rowBytes, ph, pixelBytes)) {
            error = "the PNG file has an unknown row filter";
            return std::nullopt;
        }
        for (std::uint32_t y = 0; y < ph; ++y) {
            const std::uint8_t* row = at + y * (rowBytes + 1) + 1;
            for (std::uint32_t x = 0; x < pw; ++x) {
                // Pixel x of the pass goes to column x0 + x * dx: in the pass 4, 0, 8, 8, pixel 1
                // lands in column 12.
                std::size_t px = (std::size_t(p.y0 + y * p.dy) * hd.w + p.x0 + x * p.dx) * 4;
                writePixel(hd, row, x, palette, alphas, picture.rgba.data() + px);
            }
        }
        at += (rowBytes + 1) * ph;
    }
    picture.serial = 1;
    return picture;
}

}  // namespace tr
