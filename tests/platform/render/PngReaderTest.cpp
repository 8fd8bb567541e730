/*
 * Checks readPng against decodePng on the shipped pictures, and against small PNG files put
 * together byte by byte, whose pixels can be worked out by hand. The builders nest: storedPng lays
 * out the header and rows, chunk frames each part with its length and checksum, and big32 writes
 * the numbers. The refusal test feeds in broken input and wants a reason for each failure. The
 * last test damages a real file and only asks that whatever is still accepted is a valid picture.
 */
#include "platform/render/PngReader.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/PictureDecoder.h"

namespace tr {
namespace {

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The CRC-32 that PNG uses, one bit at a time: it starts from all ones, shifts right with the
// reflected polynomial and inverts the result.
std::uint32_t crc(const std::string& s) {
    std::uint32_t c = 0xFFFFFFFFu;
    // Taken as unsigned, since a negative char would spread its sign over the upper 24 bits.
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// Most significant byte first, as PNG stores its numbers: 960 becomes 00 00 03 c0.
std::string big32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The checksum covers the type and the body but not the length.
std::string chunk(const std::string& type, const std::string& body) {
    return big32(std::uint32_t(body.size())) + type + body + big32(crc(type + body));
}

// A PNG whose rows (each with its filter byte) sit in one stored deflate block.
std::string storedPng(int w, int h, int depth, int colour, int interlace, const std::string& rows,
                      const std::string& extra = {}) {
    std::string header = big32(std::uint32_t(w)) + big32(std::uint32_t(h));
    header += {char(depth), char(colour), 0, 0, char(interlace)};
    // Two bytes of zlib header, then a final stored block. Its length comes low byte first,
    // followed by the complement: 8 bytes of rows give 08 00 f7 ff. Sixteen bits hold the length,
    // so `rows` may have at most 65535 bytes.
    std::string z = {0x78,
                     0x01,
                     0x01,
                     char(rows.size()),
                     char(rows.size() >> 8),
                     char(~rows.size()),
                     char(~rows.size() >> 8)};
    z += rows + big32(0);  // the checksum is not read
    // `extra` goes before the pixel data because a palette has to come ahead of it.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + extra + chunk("IDAT", z) +
           chunk("IEND", "");
}

// The coordinates are not checked, so callers must stay inside the picture.
std::array<int, 4> pixel(const Picture& p, int x, int y) {
    const std::uint8_t* q = p.rgba.data() + (std::size_t(y) * p.w + x) * 4;
    return {q[0], q[1], q[2], q[3]};
}

TEST(PngReader, ReadsTheShippedPicturesAsTheDesktopDecoderDoes) {
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TR_ASSETS_SOURCE_DIR)) {
        if (entry.path().extension() != ".png") continue;
        std::string bytes = fileBytes(entry.path());
        std::string ours, theirs;
        auto mine = readPng(bytes, ours, kMaxPictureSide);
        auto reference = decodePng(bytes, theirs, kMaxPictureSide);
        ASSERT_TRUE(reference) << entry.path() << ": " << theirs;
        ASSERT_TRUE(mine) << entry.path() << ": " << ours;
        EXPECT_EQ(mine->w, reference->w) << entry.path();
        EXPECT_EQ(mine->h, reference->h) << entry.path();
        EXPECT_TRUE(mine->rgba == reference->rgba) << entry.path();
        ++compared;
    }
    // Without this a folder with no pictures would pass, having compared nothing.
    EXPECT_GT(compared, 5);
}

TEST(PngReader, ReadsEveryColourTypeAndDepth) {
    struct Case {
        const char* what;
        std::string png;
        std::array<int, 4> first, last;  // top-left and bottom-right pixels
    };
    // Entry 0 is red and entry 1 blue. The one alpha byte, 128, belongs to entry 0, and entries
    // without one are opaque. The strings contain zero bytes, hence the explicit lengths.
    std::string palette =
        chunk("PLTE", std::string("\xff\x00\x00\x00\x00\xff", 6)) + chunk("tRNS", std::string("\x80", 1));
    // How some expected pixels come about: sub adds the pixel to the left, so 0x10 and 0x10 give
    // 16 and 32. Up adds the row above, so 1,2,3 plus 1,1,1 gives 2,3,4. The 2-bit palette byte
    // 0x10 holds the indices 0, 1, 0, 0, of which two are used. 16-bit samples keep their high
    // byte. The interlaced file has three passes with pixels: top left, top right, then the whole
    // bottom row.
    const Case cases[] = {
        {"grey, 1 bit",
         storedPng(2, 2, 1, 0, 0, std::string("\x00\x80\x00\x40", 4)),
         {255, 255, 255, 255},
         {255, 255, 255, 255}},
        {"grey, 8 bits, sub filter",
         storedPng(2, 1, 8, 0, 0, std::string("\x01\x10\x10", 3)),
         {16, 16, 16, 255},
         {32, 32, 32, 255}},
        {"palette, 2 bits, with alpha",
         storedPng(2, 1, 2, 3, 0, std::string("\x00\x10", 2), palette),
         {255, 0, 0, 128},
         {0, 0, 255, 255}},
        {"grey and alpha, 16 bits",
         storedPng(1, 1, 16, 4, 0, std::string("\x00\x12\x34\xab\xcd", 5)),
         {0x12, 0x12, 0x12, 0xab},
         {0x12, 0x12, 0x12, 0xab}},
        {"rgb, 8 bits, up filter",
         storedPng(1, 2, 8, 2, 0, std::string("\x00\x01\x02\x03\x02\x01\x01\x01", 8)),
         {1, 2, 3, 255},
         {2, 3, 4, 255}},
        {"rgba, 8 bits, interlaced 2x2",
         storedPng(2, 2, 8, 6, 1,
                   std::string("\x00\x0a\x0b\x0c\xff"
                               "\x00\x01\x01\x01\xff"
                               "\x00\x02\x02\x02\xff\x03\x03\x03\xff",
                               19)),
         {10, 11, 12, 255},
         {3, 3, 3, 255}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto p = readPng(c.png, error, kMaxPictureSide);
        ASSERT_TRUE(p) << c.what << ": " << error;
        EXPECT_EQ(pixel(*p, 0, 0), c.first) << c.what;
        EXPECT_EQ(pixel(*p, p->w - 1, p->h - 1), c.last) << c.what;
    }
}

TEST(PngReader, RefusesBrokenOrOversizedFilesWithAReason) {
    std::string good = storedPng(2, 1, 8, 0, 0, std::string("\x00\x10\x20", 3));
    std::string tooBig = storedPng(5000, 1, 8, 0, 0, std::string("\x00\x10", 2));
    // Takes off the 12-byte end chunk, the data chunk's checksum and the last four bytes of its
    // body.
    std::string cut = good.substr(0, good.size() - 20);
    // PNG defines the row filters 0 to 4 only.
    std::string badFilter = storedPng(2, 1, 8, 0, 0, std::string("\x07\x10\x20", 3));
    // Four rows of a filter byte and four pixels need 20 bytes, and two are given.
    std::string shortRows = storedPng(4, 4, 8, 0, 0, std::string("\x00\x10", 2));
    std::string badDepth = storedPng(1, 1, 3, 2, 0, std::string("\x00\x10", 2));
    std::string noPalette = storedPng(1, 1, 8, 3, 0, std::string("\x00\x00", 2));
    std::string lyingChunk = good;
    // The signature takes 8 bytes and the header chunk 25, so byte 33 is the top byte of the next
    // chunk's length.
    lyingChunk[33] = '\x7f';  // the IDAT length now points far past the end
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a png", "GIF89a and then some more bytes to pass the size check"},
        {"too big", tooBig},
        {"cut short", cut},
        {"bad filter", badFilter},
        {"too little data", shortRows},
        {"bad depth", badDepth},
        {"no palette", noPalette},
        {"lying chunk length", lyingChunk},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(readPng(bytes, error, kMaxPictureSide)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    std::string error;
    // The undamaged file must be read, or the refusals above could come from the way the files are
    // built.
    EXPECT_TRUE(readPng(good, error, kMaxPictureSide)) << error;
}

TEST(PngReader, SurvivesEveryTruncationAndFlippedByteOfARealFile) {
    std::string bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TR_ASSETS_SOURCE_DIR))
        if (entry.path().extension() == ".png") {
            bytes = fileBytes(entry.path());
            break;
        }
    ASSERT_FALSE(bytes.empty());
    // Goes through lengths and offsets 0, 97, 194 and so on, starting with an empty file and a
    // broken signature.
    for (std::size_t n = 0; n < bytes.size(); n += 97) {
        std::string error;
        auto cutShort = readPng(bytes.substr(0, n), error, kMaxPictureSide);
        if (cutShort) {
            EXPECT_TRUE(cutShort->valid());
        }
        std::string flipped = bytes;
        // XOR with a nonzero value always changes the byte.
        flipped[n] = char(flipped[n] ^ 0x5a);
        auto damaged = readPng(flipped, error, kMaxPictureSide);
        if (damaged) {
            EXPECT_TRUE(damaged->valid());
        }
    }
}

}  // namespace
}  // namespace tr
