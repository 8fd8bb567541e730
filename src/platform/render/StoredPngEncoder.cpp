/*
 * Builds a PNG in memory without compressing anything. The pixels become rows with a leading
 * filter byte, the rows are wrapped in a zlib stream, and that stream becomes the body of the one
 * IDAT chunk between IHDR and IEND. Two checksums are involved: Adler-32 over the raw rows inside
 * the stream, and CRC-32 over each chunk.
 */
#include "platform/render/StoredPngEncoder.h"

#include <algorithm>
#include <array>

namespace tr {
namespace {

// A stored block holds its length in 16 bits, so longer data has to be split.
constexpr std::size_t kMaxStoredBlock = 65535;

// Table-driven, one lookup per byte. The inversions on entry and exit cancel between calls, so
// passing an earlier result as `crc` continues that checksum.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(),
               {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& body) {
    putBig32(out, std::uint32_t(body.size()));
    // The CRC covers type and body but not the length, so the start is taken after the length is
    // written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    // The two header bytes read as one number must divide by 31: 0x7801 is 30721, or 31 * 991.
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t at = 0;
    // Runs at least once, so empty input still gets its final block. 70000 bytes give blocks of
    // 65535 and 4465, the second marked last.
    do {
        std::size_t n = std::min(kMaxStoredBlock, raw.size() - at);
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Length, then its complement, both low byte first, unlike the big-endian checksum at the
        // end: 4465 (0x1171) is written 71 11 8E EE.
        z.insert(z.end(), {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    putBig32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::optional<std::string> StoredPngEncoder::encodePng(int w, int h, const std::vector<std::uint8_t>& rgba,
                                                       std::string& error) const {
    if (!isWholeFrame(w, h, rgba)) {
        error = std::to_string(rgba.size()) + " bytes do not make " + std::to_string(w) + "x" +
                std::to_string(h) + " RGBA";
        return std::nullopt;
    }
    // Each row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve((std::size_t(w) * 4 + 1) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        auto row = rgba.begin() + long(std::size_t(y) * std::size_t(w) * 4);
        raw.insert(raw.end(), row, row + long(std::size_t(w) * 4));
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, std::uint32_t(w));
    putBig32(header, std::uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", storedZlib(raw));
    chunk(png, "IEND", {});
    return std::string(png.begin(), png.end());
}

}  // namespace tr
