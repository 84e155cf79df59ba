// The character set tables: G2, accents and PC to videotex.
#include "videotex/charsets.h"

#include <array>

#include "videotex/page_model.h"

namespace korvan {

uint8_t ComposeAccent(uint8_t accent, uint8_t letter) {
  if (accent == 0x4B) {
    if (letter == 'c') return 0x87;
    if (letter == 'C') return 0x80;
    return letter;
  }
  int column;
  switch (accent) {
    case 0x41: column = 0; break;
    case 0x42: column = 1; break;
    case 0x43: column = 2; break;
    case 0x48: column = 3; break;
    default: return letter;
  }
  static constexpr uint8_t kTable[5][4] = {
      {0x85, 0x61, 0x83, 0x84},  // a
      {0x8A, 0x82, 0x88, 0x89},  // e
      {0x69, 0x69, 0x8C, 0x8B},  // i
      {0x6F, 0x6F, 0x93, 0x94},  // o
      {0x97, 0x75, 0x96, 0x81},  // u
  };
  switch (letter) {
    case 'a': return kTable[0][column];
    case 'e': return kTable[1][column];
    case 'i': return kTable[2][column];
    case 'o': return kTable[3][column];
    case 'u': return kTable[4][column];
    default: return letter;
  }
}

namespace {

constexpr std::array<uint8_t, 96> MakeG2Table() {
  std::array<uint8_t, 96> t{};
  for (auto& c : t) c = 0x5F;
  auto set = [&t](uint8_t code, uint8_t pc) { t[code - 0x20] = pc; };
  set(0x23, 0x9C);  // pound
  set(0x24, 0x24);  // dollar
  set(0x26, 0x23);  // number sign
  set(0x27, 0x15);  // section
  set(0x2C, 0x1B);  // arrows: left, up, right, down
  set(0x2D, 0x18);
  set(0x2E, 0x1A);
  set(0x2F, 0x19);
  set(0x30, 0xF8);  // degree
  set(0x31, 0xF1);  // plus-minus
  set(0x38, 0xF6);  // division
  set(0x3C, 0xAC);  // one quarter
  set(0x3D, 0xAB);  // one half
  set(0x3E, 0xED);  // three quarters: the nearest glyph code page 437 has
  set(0x6A, 0x92);  // OE shown as AE
  set(0x7A, 0x91);  // oe shown as ae
  set(0x7B, 0xE1);  // sharp s
  return t;
}
constexpr std::array<uint8_t, 96> kG2Table = MakeG2Table();

// For PC codes 0x80-0xFF: a G2 code to send after SS2 (0 = none), then a plain
// byte (0 = none). Both 0: the character has no videotex form.
struct PcPair {
  uint8_t g2;
  uint8_t plain;
};

constexpr std::array<PcPair, 128> MakePcTable() {
  std::array<PcPair, 128> t{};
  auto set = [&t](uint8_t pc, uint8_t g2, uint8_t plain) { t[pc - 0x80] = PcPair{g2, plain}; };
  set(0x80, 0x4B, 0x43);
  set(0x81, 0x48, 0x75);
  set(0x82, 0x42, 0x65);
  set(0x83, 0x43, 0x61);
  set(0x84, 0x48, 0x61);
  set(0x85, 0x41, 0x61);
  set(0x87, 0x4B, 0x63);
  set(0x88, 0x43, 0x65);
  set(0x89, 0x48, 0x65);
  set(0x8A, 0x41, 0x65);
  set(0x8B, 0x48, 0x69);
  set(0x8C, 0x43, 0x69);
  set(0x8D, 0, 0x69);
  set(0x8E, 0, 0x41);
  set(0x8F, 0x43, 0x41);
  set(0x90, 0x42, 0x45);
  set(0x91, 0x7A, 0);
  set(0x92, 0x6A, 0);
  set(0x93, 0x43, 0x6F);
  set(0x94, 0x48, 0x6F);
  set(0x95, 0, 0x6F);
  set(0x96, 0x43, 0x75);
  set(0x97, 0x41, 0x75);
  set(0x98, 0, 0x79);
  set(0x99, 0, 0x4F);
  set(0x9A, 0, 0x55);
  set(0x9C, 0x23, 0);
  set(0xA0, 0, 0x61);
  set(0xA1, 0, 0x69);
  set(0xA2, 0, 0x6F);
  set(0xA3, 0, 0x75);
  set(0xA4, 0, 0x6E);
  set(0xA5, 0, 0x4E);
  set(0xAB, 0x3D, 0);
  set(0xAC, 0x3C, 0);
  set(0xB0, 0, 0x7F);
  set(0xB1, 0, 0x7F);
  set(0xB2, 0, 0x7F);
  set(0xB3, 0, 0x7C);
  set(0xBA, 0, 0x7C);
  set(0xC4, 0, 0x60);
  set(0xCD, 0, 0x60);
  set(0xDB, 0, 0x7F);
  set(0xDC, 0, 0x5F);
  set(0xDD, 0, 0x7B);
  set(0xDE, 0, 0x7D);
  set(0xDF, 0, 0x7E);
  set(0xE1, 0x7B, 0);
  set(0xED, 0x3E, 0);
  set(0xF1, 0x31, 0);
  set(0xF6, 0x38, 0);
  set(0xF8, 0x30, 0);
  return t;
}
constexpr std::array<PcPair, 128> kPcTable = MakePcTable();

// The sequence for one PC character, in out[0..n).
int PcCharSequence(uint8_t c, uint8_t out[3]) {
  if (c >= 0x20 && c <= 0x7F) {
    out[0] = c;
    return 1;
  }
  if (c < 0x20) {
    uint8_t g2 = 0;
    switch (c) {
      case 0x18: g2 = 0x2D; break;
      case 0x19: g2 = 0x2F; break;
      case 0x1A: g2 = 0x2E; break;
      case 0x1B: g2 = 0x2C; break;
      case 0x15: g2 = 0x27; break;
      default: return 0;
    }
    out[0] = kSs2;
    out[1] = g2;
    return 2;
  }
  const PcPair pair = kPcTable[c - 0x80];
  int n = 0;
  if (pair.g2 != 0) {
    out[n++] = kSs2;
    out[n++] = pair.g2;
  }
  if (pair.plain != 0) out[n++] = pair.plain;
  return n;
}

}  // namespace

uint8_t G2Char(uint8_t code) {
  if (code < 0x20 || code > 0x7F) return 0x5F;
  return kG2Table[code - 0x20];
}

ShortString PcToVideotex(const ShortString& text, uint8_t* consumed) {
  ShortString out;
  int used = 0;
  for (; used < text.Length(); ++used) {
    uint8_t seq[3];
    const int n = PcCharSequence(text.data()[used], seq);
    if (out.Length() + n > ShortString::kCapacity) break;
    for (int i = 0; i < n; ++i) out.Append(seq[i]);
  }
  if (consumed != nullptr) *consumed = static_cast<uint8_t>(used);
  return out;
}

}  // namespace korvan
