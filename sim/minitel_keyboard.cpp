// Terminal keys to Minitel keyboard bytes.
#include "sim/minitel_keyboard.h"

#include <curses.h>

#include "common/short_string.h"
#include "platform/cp437.h"
#include "platform/key_sequences.h"
#include "sim/local_minitel.h"
#include "videotex/charsets.h"
#include "videotex/videotex_codes.h"

namespace sim {
namespace vdt = korvan::vdt;

namespace {
constexpr char32_t kCtrlC = 0x03;

void FunctionKey(uint8_t letter, std::string& out) {
  out += static_cast<char>(vdt::kSep);
  out += static_cast<char>(letter);
}

// F1-F8 in the order of the line naming them under the page (F9 is
// Connexion/Fin, Shift-F9 Maj + Connexion/Fin).
constexpr uint8_t kFunctionKeys[] = {
    vdt::key::kEnvoi,    vdt::key::kRetour,     vdt::key::kRepetition, vdt::key::kGuide,
    vdt::key::kAnnulation, vdt::key::kSommaire, vdt::key::kCorrection, vdt::key::kSuite,
};

void Letter(char32_t c, std::string& out) {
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

// False for Ctrl-C. Alt-keys, arrows and the other keys have no Minitel key here.
bool MinitelBytes(const pc::TerminalKey& key, std::string& out) {
  using Kind = pc::TerminalKey::Kind;
  // Shift-F9, as xterm's kin send it or as F21: Maj + Connexion/Fin.
  if (key.kind == Kind::Key && ((key.key == KEY_F(9) && key.modifiers == pc::key_modifier::kShift) ||
                                (key.key == KEY_F(21) && key.modifiers == 0))) {
    FunctionKey(vdt::key::kConnexionFin, out);
    return true;
  }
  if (key.kind == Kind::Key && key.modifiers == 0) {
    if (key.key == KEY_F(9)) out += static_cast<char>(kConnexionFinKey);
    if (key.key >= KEY_F(1) && key.key < KEY_F(9)) FunctionKey(kFunctionKeys[key.key - KEY_F(1)], out);
    if (key.key == KEY_ENTER) FunctionKey(vdt::key::kEnvoi, out);
    if (key.key == KEY_BACKSPACE) FunctionKey(vdt::key::kCorrection, out);
    return true;
  }
  if (key.kind != Kind::Character || key.alt) return true;
  const char32_t c = key.character;
  if (c == kCtrlC) return false;
  if (c == '\r' || c == '\n')
    FunctionKey(vdt::key::kEnvoi, out);
  else if (c == 0x7F || c == 0x08)
    FunctionKey(vdt::key::kCorrection, out);
  else
    Letter(c, out);
  return true;
}
}  // namespace

bool MinitelKeyboard::Keys(std::string& out) {
  bool going = true;
  for (const pc::TerminalKey& key : keys_) going = MinitelBytes(key, out) && going;
  keys_.clear();
  return going;
}

bool MinitelKeyboard::Feed(std::string_view bytes, pc::Nanos now, std::string& out) {
  reader_.Feed(bytes, now, keys_);
  return Keys(out);
}

bool MinitelKeyboard::Expire(pc::Nanos now, std::string& out) {
  reader_.Expire(now, keys_);
  return Keys(out);
}

}  // namespace sim
