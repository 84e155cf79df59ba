// Terminal key sequences to Minitel keyboard bytes.
#include "sim/minitel_keyboard.h"

#include "common/short_string.h"
#include "platform/cp437.h"
#include "videotex/charsets.h"
#include "videotex/videotex_codes.h"

namespace sim {
namespace vdt = korvan::vdt;

namespace {
constexpr uint8_t kCtrlC = 0x03;

void FunctionKey(uint8_t letter, std::string& out) {
  out += static_cast<char>(vdt::kSep);
  out += static_cast<char>(letter);
}

// F1-F9 by their number in the "ESC [ n ~" form (vt220, xterm).
uint8_t FunctionKeyForTilde(int n) {
  switch (n) {
    case 11: return vdt::key::kEnvoi;
    case 12: return vdt::key::kRetour;
    case 13: return vdt::key::kRepetition;
    case 14: return vdt::key::kGuide;
    case 15: return vdt::key::kAnnulation;
    case 17: return vdt::key::kSommaire;
    case 18: return vdt::key::kCorrection;
    case 19: return vdt::key::kSuite;
    case 20: return vdt::key::kConnexionFin;
    default: return 0;
  }
}
}  // namespace

void MinitelKeyboard::Letter(char32_t c, std::string& out) {
  if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
    return;
  }
  // Through code page 437, whose accented letters the Minitel's SS2 table knows.
  const int pc = pc::Cp437FromUnicode(c);
  if (pc < 0x80) return;  // nothing a Minitel keyboard could type
  ShortString one;
  one.Append(static_cast<uint8_t>(pc));
  const ShortString bytes = korvan::PcToVideotex(one);
  out.append(reinterpret_cast<const char*>(bytes.data()), bytes.Length());
}

void MinitelKeyboard::EscapeSequenceDone(std::string& out) {
  int n = 0;
  for (char c : params_) {
    if (c < '0' || c > '9') return;  // modifiers (";2") name no Minitel key
    n = n * 10 + (c - '0');
    if (n > 99) return;
  }
  if (const uint8_t letter = FunctionKeyForTilde(n)) FunctionKey(letter, out);
}

bool MinitelKeyboard::Feed(uint8_t value, std::string& out) {
  switch (state_) {
    case State::Escape:
      if (value == 'O') {
        state_ = State::Ss3;
        return true;
      }
      if (value == '[') {
        state_ = State::Csi;
        params_.clear();
        return true;
      }
      state_ = State::Ground;
      if (value == vdt::kEsc) break;  // the first Esc was alone
      return true;                    // an Alt-key: no Minitel key
    case State::Ss3:
      state_ = State::Ground;
      if (value >= 'P' && value <= 'S') FunctionKey(static_cast<uint8_t>(vdt::key::kEnvoi + (value - 'P')), out);
      return true;
    case State::Csi:
      if (value >= 0x40 && value <= 0x7E) {
        state_ = State::Ground;
        if (value == '~') EscapeSequenceDone(out);
        return true;  // arrows and the like have no Minitel key here
      }
      if (params_.size() < 8) params_ += static_cast<char>(value);
      return true;
    case State::Utf8:
      if ((value & 0xC0) == 0x80) {
        codePoint_ = (codePoint_ << 6) | (value & 0x3F);
        if (--utf8Left_ == 0) {
          state_ = State::Ground;
          Letter(codePoint_, out);
        }
        return true;
      }
      // Not UTF-8 after all: the lead byte was a Latin-1 letter.
      state_ = State::Ground;
      Letter(utf8Lead_, out);
      break;
    case State::Ground:
      break;
  }
  if (value == kCtrlC) return false;
  if (value == vdt::kEsc) {
    state_ = State::Escape;
  } else if (value == '\r' || value == '\n') {
    FunctionKey(vdt::key::kEnvoi, out);
  } else if (value == 0x7F || value == 0x08) {
    FunctionKey(vdt::key::kCorrection, out);
  } else if (value >= 0xC2 && value <= 0xF4) {
    state_ = State::Utf8;
    utf8Lead_ = value;
    utf8Left_ = utf8Length_ = value >= 0xF0 ? 3 : value >= 0xE0 ? 2 : 1;
    codePoint_ = value & (value >= 0xF0 ? 0x07 : value >= 0xE0 ? 0x0F : 0x1F);
  } else {
    Letter(value, out);  // ASCII, or a byte of a Latin-1 terminal
  }
  return true;
}

void MinitelKeyboard::EndOfInput(std::string& out) {
  if (state_ == State::Escape) state_ = State::Ground;
  // A lead byte left alone was a Latin-1 letter (a terminal writes a whole
  // character at once).
  if (state_ == State::Utf8 && utf8Left_ == utf8Length_) {
    state_ = State::Ground;
    Letter(utf8Lead_, out);
  }
}

}  // namespace sim
