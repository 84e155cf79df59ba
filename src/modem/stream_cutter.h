// A stream from KORVAN, the Minitel or a service cut into the pieces the modem
// routes whole: protocol sequences (ESC PRO1/PRO2/PRO3 and their bytes), the
// Minitel's identity (SOH, three bytes, EOT), keys (SEP and a letter) and the
// rest. The one place that follows SEP and ESC across bytes. No I/O.
#pragma once

#include <cstdint>

#include "videotex/protocol_splitter.h"

namespace modem {

class StreamCutter {
 public:
  enum class Piece : uint8_t {
    Pending,
    Plain,     // piece() holds one byte, or an ESC that opened no sequence and a
               // byte
    Key,       // SEP and its letter
    Sequence,  // a whole protocol sequence, ESC first
    Identity,  // SOH ... EOT (only when reading a Minitel's answers)
  };
  // `keys`: SEP opens a key (the Minitel's and KORVAN's streams; a service's
  // SEP is part of its page). `identity`: SOH opens an identity answer.
  StreamCutter(bool keys, bool identity) : keys_(keys), identity_(identity) {}

  Piece Feed(uint8_t value);
  const uint8_t* piece() const { return piece_; }
  int Length() const { return length_; }
  void Reset();

 private:
  static constexpr int kMostBytes = 5;

  korvan::vdt::ProtocolSplitter splitter_;
  bool keys_;
  bool identity_;
  bool afterSep_ = false;
  int taken_ = 0;  // bytes of an identity answer taken so far
  uint8_t piece_[kMostBytes] = {};
  int length_ = 0;
};

}  // namespace modem
