// Whether a videotex stream stands between two sequences or inside one, read
// with the decoder itself so that every sequence is as long as KORVAN takes it.
#pragma once

#include <cstdint>

#include "videotex/page_model.h"

namespace sim {

class SequenceBoundary {
 public:
  SequenceBoundary();
  SequenceBoundary(const SequenceBoundary&) = delete;
  SequenceBoundary& operator=(const SequenceBoundary&) = delete;

  void Passed(uint8_t value);
  bool Between() const { return terminal_.state == korvan::DecoderState::Ground; }
  // The stream was cut: what follows starts afresh.
  void Reset();

 private:
  korvan::PageBuffer page_{};
  korvan::DrcsStore drcs_{};
  korvan::VideotexTerminal terminal_{};
};

}  // namespace sim
