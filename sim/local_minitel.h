// The local Minitel as seen from its serial socket: its own socket speed, the
// protocol requests it answers (status, operating status, speed), the
// videotex stream of the service echoed to the socket, and the connection
// reports. No timing here: MinitelPump paces it on a clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/serial_line.h"

namespace sim {

enum class MinitelModel : uint8_t { Minitel1B, Minitel2 };

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kSep = 0x13;
constexpr uint8_t kPro1 = 0x39;
constexpr uint8_t kPro2 = 0x3A;
constexpr uint8_t kPro3 = 0x3B;

// The speed-programming codes of the socket and their bit rates.
uint32_t SpeedForCode(uint8_t code);  // 0 when the code names no socket speed
uint8_t CodeForSpeed(uint32_t bitRate);
bool ModelSupports(MinitelModel model, uint32_t bitRate);

class LocalMinitel {
 public:
  LocalMinitel(MinitelModel model, uint32_t socketSpeed);

  // --- the serial socket ---
  uint32_t SocketSpeed() const { return socketSpeed_; }
  // 7 data bits, even parity, one stop bit at the socket speed.
  pc::LineFormat SocketFormat() const;
  // A byte the socket heard cleanly at its own speed and framing.
  void HearFromSocket(uint8_t value);
  bool HasSocketOutput() const { return !replies_.empty() || !echo_.empty(); }
  // The Minitel's own answers go out before the echo of the service.
  uint8_t TakeSocketByte();

  // --- the line to the service ---
  void Connect();
  void Disconnect();
  bool Connected() const { return connected_; }
  // A byte of the videotex stream from the service.
  void FromService(uint8_t value);
  // Bytes the PC sends while connected go on to the service.
  std::function<void(uint8_t)> toService;

  bool ScrollMode() const { return scrollMode_; }
  uint8_t TerminalStatus() const { return connected_ ? 0x4A : 0x40; }
  uint8_t OperatingStatus() const { return scrollMode_ ? 0x42 : 0x40; }

 private:
  enum class Parse : uint8_t { Ground, Escape, Sequence };
  void Reply(std::initializer_list<uint8_t> bytes);
  void SocketSequence();
  void ServiceSequence();
  void SetScroll(bool on, bool tellSocket);
  void ToService(uint8_t value);

  MinitelModel model_;
  uint32_t socketSpeed_;
  bool connected_ = false;
  bool scrollMode_ = false;
  std::deque<uint8_t> replies_;
  std::deque<uint8_t> echo_;

  // PC -> Minitel: protocol sequences are answered, never forwarded.
  Parse socketState_ = Parse::Ground;
  uint8_t socketSeq_[4] = {};
  int socketSeqLength_ = 0;
  int socketSeqWanted_ = 0;
  // Service -> Minitel: protocol sequences are consumed, the rest echoed.
  Parse serviceState_ = Parse::Ground;
  uint8_t serviceSeq_[4] = {};
  int serviceSeqLength_ = 0;
  int serviceSeqWanted_ = 0;
};

}  // namespace sim
