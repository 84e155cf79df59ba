// Who is owed the Minitel's next answers: each request sent to the Minitel
// names the answer it awaits, and an answer goes to the oldest party still
// awaiting that answer. No I/O.
#pragma once

#include <cstdint>
#include <deque>

#include "modem/routes.h"
#include "platform/clock.h"

namespace modem {

// A Minitel answers within a few character times; a request it ignored (a
// speed it cannot take) is forgotten after this.
constexpr pc::Nanos kAnswerWaitNs = 2 * pc::kNanosPerSecond;

// The code that names an answer: the byte after PRO2 or PRO3 (0x71 the
// terminal status, 0x73 an operating status, 0x75 the speed, 0x63 a
// routing status), or SOH for the identity. 0 for no answer.
uint8_t AnswerCode(const uint8_t* answer, int length);
// The answer a request sent to the Minitel brings back; 0 when none.
uint8_t AwaitedAnswer(const uint8_t* request, int length);

class Askers {
 public:
  void Asked(Party who, uint8_t awaited, pc::Nanos at);
  // The oldest party awaiting `code` (removed), or Party::Minitel when
  // nobody asked for it.
  Party Answered(uint8_t code, pc::Nanos at);

 private:
  struct Waiting {
    Party who;
    uint8_t code;
    pc::Nanos at;
  };
  std::deque<Waiting> waiting_;
};

}  // namespace modem
