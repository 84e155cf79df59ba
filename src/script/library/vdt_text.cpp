// Videotex controls removal and the videotex <-> code page 437 conversions of
// the script library, with their tables.
#include "script/library/vdt_text.h"

#include <array>
#include <cstdint>

namespace {

constexpr uint8_t kSs2 = 0x19;
constexpr uint8_t kSs2Alt = 0x16;
constexpr uint8_t kSep = 0x13;
constexpr uint8_t kUs = 0x1F;
constexpr uint8_t kEsc = 0x1B;

constexpr uint8_t kGrave = 0x41;
constexpr uint8_t kAcute = 0x42;
constexpr uint8_t kCircumflex = 0x43;
constexpr uint8_t kDiaeresis = 0x48;
constexpr uint8_t kCedilla = 0x4B;

// G2 character after SS2 -> code page 437; '_' for the others.
constexpr std::array<uint8_t, 128> MakeG2Table() {
  std::array<uint8_t, 128> t{};
  for (auto& c : t) c = '_';
  t[0x23] = 0x9C;
  t[0x24] = 0x24;
  t[0x26] = 0x23;
  t[0x27] = 0xE8;
  t[0x2C] = 0xC3;
  t[0x2D] = 0xC2;
  t[0x2E] = 0xB4;
  t[0x2F] = 0xC1;
  t[0x30] = 0xF8;
  t[0x31] = 0xF1;
  t[0x38] = 0xF6;
  t[0x3C] = 0xAC;
  t[0x3D] = 0xAB;
  t[0x3E] = 0xED;
  t[0x6A] = 0x92;
  t[0x7A] = 0x91;
  t[0x7B] = 0xE1;
  return t;
}
constexpr std::array<uint8_t, 128> kG2 = MakeG2Table();

// Accented vowels: rows a e i o u, columns grave, acute, circumflex, diaeresis.
constexpr char kVowels[] = "aeiou";
constexpr uint8_t kAccented[5][4] = {
    {0x85, 0x61, 0x83, 0x84}, {0x8A, 0x82, 0x88, 0x89}, {0x69, 0x69, 0x8C, 0x8B},
    {0x6F, 0x6F, 0x93, 0x94}, {0x97, 0x75, 0x96, 0x81},
};

uint8_t AccentedLetter(uint8_t accent, uint8_t letter) {
  if (accent == kCedilla) {
    if (letter == 'c') return 0x87;
    if (letter == 'C') return 0x80;
    return letter;
  }
  const int column = accent == kGrave ? 0 : accent == kAcute ? 1 : accent == kCircumflex ? 2 : 3;
  for (int row = 0; row < 5; ++row)
    if (letter == static_cast<uint8_t>(kVowels[row])) return kAccented[row][column];
  return letter;
}

// Code page 437 byte 0x80-0xFF -> an SS2 code and a letter, either possibly 0.
struct VdtForm {
  uint8_t code;
  uint8_t letter;
};
constexpr std::array<VdtForm, 128> MakeIbmTable() {
  std::array<VdtForm, 128> t{};
  auto set = [&t](uint8_t pc, uint8_t code, uint8_t letter) { t[pc - 0x80] = VdtForm{code, letter}; };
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
  for (uint8_t pc : {0xB0, 0xB1, 0xB2, 0xDB}) set(pc, 0, 0x7F);
  set(0xB3, 0, 0x7C);
  set(0xBA, 0, 0x7C);
  set(0xB4, 0x2E, 0);
  set(0xC1, 0x2F, 0);
  set(0xC2, 0x2D, 0);
  set(0xC3, 0x2C, 0);
  set(0xC4, 0, 0x60);
  set(0xCD, 0, 0x60);
  set(0xDC, 0, 0x5F);
  set(0xDD, 0, 0x7B);
  set(0xDE, 0, 0x7D);
  set(0xDF, 0, 0x7E);
  set(0xE1, 0x7B, 0);
  set(0xE8, 0x27, 0);
  set(0xED, 0x3E, 0);
  set(0xF1, 0x31, 0);
  set(0xF6, 0x38, 0);
  set(0xF8, 0x30, 0);
  return t;
}
constexpr std::array<VdtForm, 128> kIbmToVdt = MakeIbmTable();

}  // namespace

void StripVideotexControls(ShortString& text) {
  enum class State { Normal, Escape, Skip1, Skip2, Skip3 };
  State state = State::Normal;
  int out = 0;
  for (int i = 1; i <= text.Length(); ++i) {
    const uint8_t b = text.At(i);
    switch (state) {
      case State::Normal:
        if ((b >= 0x20 && b <= 0x7F) || b == kSs2 || b == kSs2Alt) text.data()[out++] = b;
        else if (b == kSep) state = State::Skip1;
        else if (b == kUs) state = State::Skip2;
        else if (b == kEsc) state = State::Escape;
        break;
      case State::Escape:
        state = b == 0x39 ? State::Skip1 : b == 0x3A ? State::Skip2 : b == 0x3B ? State::Skip3 : State::Normal;
        break;
      case State::Skip3: state = State::Skip2; break;
      case State::Skip2: state = State::Skip1; break;
      case State::Skip1: state = State::Normal; break;
    }
  }
  text.Truncate(out);
}

void VdtToIbmText(const ShortString& source, ShortString& destination) {
  enum class State { Normal, AfterSs2, AfterAccent };
  State state = State::Normal;
  uint8_t accent = 0;
  destination.Clear();
  for (int i = 1; i <= source.Length(); ++i) {
    const uint8_t b = source.At(i);
    if (b == kSs2 || b == kSs2Alt) {
      state = State::AfterSs2;
    } else if (b < 0x20) {
      state = State::Normal;
    } else if (b >= 0x80) {
      // bytes of the top half carry nothing and leave the state as it is
    } else if (state == State::Normal) {
      destination.Append(b);
    } else if (state == State::AfterSs2) {
      if (b == kGrave || b == kAcute || b == kCircumflex || b == kDiaeresis || b == kCedilla) {
        accent = b;
        state = State::AfterAccent;
      } else {
        destination.Append(kG2[b]);
        state = State::Normal;
      }
    } else {
      destination.Append(AccentedLetter(accent, b));
      state = State::Normal;
    }
  }
}

void IbmToVdtText(const ShortString& source, ShortString& destination) {
  destination.Clear();
  for (int i = 1; i <= source.Length(); ++i) {
    const uint8_t b = source.At(i);
    uint8_t bytes[3];
    int count = 0;
    if (b < 0x80) {
      bytes[count++] = b;
    } else {
      const VdtForm form = kIbmToVdt[b - 0x80];
      if (form.code != 0) {
        bytes[count++] = kSs2;
        bytes[count++] = form.code;
      }
      if (form.letter != 0) bytes[count++] = form.letter;
      if (count == 0) bytes[count++] = '?';
    }
    if (destination.Length() + count > ShortString::kCapacity) return;
    for (int k = 0; k < count; ++k) destination.Append(bytes[k]);
  }
}
