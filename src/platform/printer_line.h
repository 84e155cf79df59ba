// The narrow interface between a parallel port model and what its socket is
// wired to: the printer's condition as the cable's status lines tell it, and
// the bytes strobed into it. Back-ends: a host file, a host print command.
#pragma once

#include <cstdint>

namespace pc {

enum class PrinterCondition : uint8_t {
  Ready,    // on line, takes a byte now
  Busy,     // on line, cannot take a byte yet
  Offline,  // deselected with an error: cannot print until the host side mends
};

class PrinterLine {
 public:
  virtual ~PrinterLine() = default;
  virtual PrinterCondition Condition() = 0;
  // One byte strobed in: Ready when the printer took it; Busy or Offline when
  // it did not (the byte is then not printed, never half-printed).
  virtual PrinterCondition Accept(uint8_t byte) = 0;
};

}  // namespace pc
