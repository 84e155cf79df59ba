// The terminfo entry loaded only long enough to read one number.
#include "platform/terminfo_colours.h"

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace pc {

int TerminfoColours(const char* term) {
  if (term == nullptr || *term == '\0') return -1;
  TERMINAL* const before = cur_term;
  int status = 0;
  // Without the error pointer a missing entry would end the program.
  if (setupterm(term, STDOUT_FILENO, &status) != OK || status != 1) {
    set_curterm(before);
    return -1;
  }
  TERMINAL* const loaded = cur_term;
  const int n = tigetnum(const_cast<char*>("colors"));
  del_curterm(loaded);
  set_curterm(before);
  return n < 0 ? 0 : n;
}

}  // namespace pc
