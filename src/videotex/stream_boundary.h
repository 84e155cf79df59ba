// Whether a videotex stream stands between two sequences or inside one
// (after ESC, US, SS2, inside a CSI or a DRCS load...), read with the decoder
// itself so that every sequence is as long as KORVAN takes it.
#pragma once

#include <cstdint>

#include "videotex/page_model.h"

namespace korvan {

class StreamBoundary {
 public:
  StreamBoundary();
  StreamBoundary(const StreamBoundary&) = delete;
  StreamBoundary& operator=(const StreamBoundary&) = delete;

  void Passed(uint8_t value);
  bool Between() const { return terminal_.state == DecoderState::Ground; }
  // A byte that takes the stream out of the sequence it is in, doing the
  // least on a screen (a cut stream leaves the Minitel waiting inside it:
  // the next key would be eaten, a digit repeated). A few may be needed.
  uint8_t Closer() const;
  // The stream was cut: what follows starts afresh.
  void Reset();

 private:
  PageBuffer page_{};
  DrcsStore drcs_{};
  VideotexTerminal terminal_{};
};

}  // namespace korvan
