// The Minitel's keyboard on a PC terminal: the bytes a terminal sends for a
// key (UTF-8 letters, F-keys as escape sequences) turned into what a Minitel
// keyboard sends (SS2 accent sequences, SEP and a letter for function keys).
#pragma once

#include <cstdint>
#include <string>

namespace sim {

class MinitelKeyboard {
 public:
  // The Minitel bytes of one terminal byte appended to `out` (often none
  // until a sequence completes). False when the user asked to quit (Ctrl-C).
  bool Feed(uint8_t value, std::string& out);
  // The end of what the terminal had to say: a lone Esc is dropped (a
  // terminal writes a key's whole sequence at once), a lone UTF-8 lead byte
  // taken as a Latin-1 letter; a longer sequence cut between reads goes on.
  void EndOfInput(std::string& out);

 private:
  void Letter(char32_t c, std::string& out);
  void EscapeSequenceDone(std::string& out);

  enum class State : uint8_t { Ground, Escape, Ss3, Csi, Utf8 };
  State state_ = State::Ground;
  std::string params_;  // the parameters of a CSI sequence
  char32_t codePoint_ = 0;
  int utf8Left_ = 0;    // continuation bytes still to come
  int utf8Length_ = 0;  // continuation bytes the lead byte announced
  uint8_t utf8Lead_ = 0;
};

}  // namespace sim
