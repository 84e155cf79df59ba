// PNG written straight through zlib: an 8-colour palette at four bits a
// pixel, each row unfiltered, deflated in one call at a level chosen for
// speed (kPictureDeflateLevel).
#include "picture/png_picture.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "picture/dot_palette.h"

namespace korvan {

namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// One chunk: length, type, data, and the CRC of type and data.
void AppendChunk(std::string& out, const char type[5], const uint8_t* data, size_t size) {
  AppendBigEndian(out, static_cast<uint32_t>(size));
  const size_t typeAt = out.size();
  out.append(type, 4);
  if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + typeAt), static_cast<uInt>(size + 4));
  AppendBigEndian(out, static_cast<uint32_t>(crc));
}

// The picture's rows as PNG holds them before deflating: a filter byte (0,
// none), then two pixels a byte, each dot repeated `scale` times across and
// each row `scale` times down.
std::vector<uint8_t> PackedRows(const PageDots& dots, int scale) {
  const size_t width = static_cast<size_t>(kPageDotsWide * scale);  // even
  const size_t rowBytes = 1 + width / 2;
  std::vector<uint8_t> rows(rowBytes * kPageDotsHigh * static_cast<size_t>(scale));
  uint8_t widened[kPageDotsWide * kMaxPictureScale];
  uint8_t* out = rows.data();
  for (const auto& line : dots.colour) {
    const uint8_t* pixels = line;
    if (scale > 1) {
      uint8_t* w = widened;
      for (uint8_t dot : line)
        for (int i = 0; i < scale; ++i) *w++ = dot;
      pixels = widened;
    }
    uint8_t* first = out;
    *out++ = 0;
    for (size_t x = 0; x < width; x += 2)
      *out++ = static_cast<uint8_t>(((pixels[x] & 7) << 4) | (pixels[x + 1] & 7));
    for (int i = 1; i < scale; ++i, out += rowBytes) std::memcpy(out, first, rowBytes);
  }
  return rows;
}

// The rows deflated as one zlib stream. A page's rows are 160 bytes long
// and repeat within a few of them: an 8 KB window and small match tables
// (64 KB in all, not zlib's default 320 KB) compress as well, faster, and
// leave a one-page process less memory to fault in.
bool Deflate(const std::vector<uint8_t>& rows, int level, std::vector<uint8_t>& out) {
  constexpr int kWindowBits = 13;
  constexpr int kMemoryLevel = 6;
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(rows.size())));
  z.next_in = const_cast<Bytef*>(rows.data());
  z.avail_in = static_cast<uInt>(rows.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  return done;
}

}  // namespace

bool EncodePng(const PageDots& dots, const PictureOptions& options, std::string& png) {
  png.clear();
  if (options.scale < 1 || options.scale > kMaxPictureScale || options.deflateLevel < 0 || options.deflateLevel > 9)
    return false;
  const std::vector<uint8_t> rows = PackedRows(dots, options.scale);
  std::vector<uint8_t> deflated;
  if (!Deflate(rows, options.deflateLevel, deflated)) return false;

  uint8_t header[13];
  const uint32_t width = static_cast<uint32_t>(PictureWidth(options));
  const uint32_t height = static_cast<uint32_t>(PictureHeight(options));
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    header[4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  header[8] = 4;   // bits a pixel
  header[9] = 3;   // palette colour
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering, each row's filter byte
  header[12] = 0;  // not interlaced
  uint8_t palette[8 * 3];
  for (uint8_t code = 0; code < 8; ++code) {
    const Rgb c = DotColour(code, options.greyLevels);
    palette[code * 3] = c.red;
    palette[code * 3 + 1] = c.green;
    palette[code * 3 + 2] = c.blue;
  }
  png.reserve(deflated.size() + 128);
  png.assign("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header, sizeof(header));
  AppendChunk(png, "PLTE", palette, sizeof(palette));
  AppendChunk(png, "IDAT", deflated.data(), deflated.size());
  AppendChunk(png, "IEND", nullptr, 0);
  return true;
}

bool WritePng(const PageDots& dots, const PictureOptions& options, std::FILE* out) {
  std::string png;
  return EncodePng(dots, options, png) && std::fwrite(png.data(), 1, png.size(), out) == png.size();
}

}  // namespace korvan
