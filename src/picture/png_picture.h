// The drawn page as a PNG picture (deflated by zlib): an 8-colour palette,
// each dot scale x scale pixels.
#pragma once

#include <cstdio>
#include <string>

#include "picture/page_dots.h"

namespace korvan {

constexpr int kMaxPictureScale = 8;
// zlib's fastest level: on real pages it deflates two to three times as
// fast as its default (6), for files of about 1.8 KB instead of 1.1 KB,
// which is nothing to keep; row filters and run-length matching gain
// neither (see bench/picture_bench.cpp, BM_EncodePngLevel).
constexpr int kPictureDeflateLevel = 1;

struct PictureOptions {
  int scale = 1;            // 1 to kMaxPictureScale
  bool greyLevels = false;  // a monochrome Minitel's grey levels
  int deflateLevel = kPictureDeflateLevel;  // zlib's 0 to 9
};

constexpr int PictureWidth(const PictureOptions& o) { return kPageDotsWide * o.scale; }
constexpr int PictureHeight(const PictureOptions& o) { return kPageDotsHigh * o.scale; }

// The PNG file's bytes into `png`; false (and `png` empty) when the scale is
// out of range or zlib fails.
bool EncodePng(const PageDots& dots, const PictureOptions& options, std::string& png);

// EncodePng written to `out`; false when it fails or the write does.
bool WritePng(const PageDots& dots, const PictureOptions& options, std::FILE* out);

}  // namespace korvan
