// The local Minitel as seen from its serial socket: its own socket speed, the
// protocol requests it answers (status, operating status, speed), the
// videotex stream of the service echoed to the socket, and the connection
// reports. Or, when its modem has no line, a Minitel whose service is reached
// through its socket: routed as it is at power-on and by the PRO3 routing
// commands, answering as its firmware does. No timing here: MinitelPump
// paces it on a clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/serial_line.h"
#include "videotex/protocol_splitter.h"
#include "videotex/stream_boundary.h"
#include "videotex/minitel_routing.h"
#include "videotex/videotex_codes.h"

namespace sim {

using korvan::vdt::kReceiverOffset;
using korvan::vdt::MinitelRouting;
using korvan::vdt::Module;

enum class MinitelModel : uint8_t { Minitel1B, Minitel2 };

// What the Minitel's modem has behind it: a line to the service (the
// Minitel connects, echoes the service's stream to its socket...), or none
// (whatever is on the socket is the Minitel's way to the service).
enum class ModemLine : uint8_t { ToService, None };

// The Connexion/Fin key alone, as the keyboard hands it to the Minitel: its
// own modem takes it, and no socket byte is it (those have 7 bits). Maj +
// Connexion/Fin is SEP 0x49, which a Minitel with no modem line sends on
// its socket.
constexpr uint8_t kConnexionFinKey = 0x80 | korvan::vdt::key::kConnexionFin;

// The speed-programming codes of the socket and their bit rates.
uint32_t SpeedForCode(uint8_t code);  // 0 when the code names no socket speed
uint8_t CodeForSpeed(uint32_t bitRate);
bool ModelSupports(MinitelModel model, uint32_t bitRate);

class LocalMinitel {
 public:
  LocalMinitel(MinitelModel model, uint32_t socketSpeed, ModemLine line = ModemLine::ToService);

  // --- the serial socket ---
  uint32_t SocketSpeed() const { return socketSpeed_; }
  // 7 data bits, even parity, one stop bit at the socket speed.
  pc::LineFormat SocketFormat() const;
  // A byte the socket heard cleanly at its own speed and framing.
  void HearFromSocket(uint8_t value);
  // Called for each of them first (the modem counts the PC's quiet from it).
  std::function<void()> socketHeard;
  bool HasSocketOutput() const { return ReplyNext() || !echo_.empty(); }
  // The Minitel's own answers go out before the echo of the service, though
  // never inside one of its sequences (the PC would take them as part of
  // it, also when the service's rest of it has not come yet), and each whole.
  uint8_t TakeSocketByte();

  // --- the line to the service ---
  // Both report SEP 0x59 SEP 0x53 on the socket, as the modem's carrier comes and goes.
  void Connect();
  void Disconnect();
  bool Connected() const { return connected_; }
  // The connection came or went (for the connection mark of the screen).
  std::function<void()> connectionChanged;
  // A byte of the videotex stream from the service.
  void FromService(uint8_t value);
  // Bytes the PC sends while connected go on to the service.
  std::function<void(uint8_t)> toService;
  // The PC sent Connexion/Fin (SEP 0x49), or the user pressed it: never
  // forwarded as bytes.
  std::function<void()> connexionFin;

  // --- the Minitel's own screen and keyboard ---
  // Each byte the screen shows: the service's stream (as echoed to the
  // socket) and, offline, the keyboard's local echo and what the PC sends.
  std::function<void(uint8_t)> shown;
  // A byte of the keyboard: to the service while connected, to the socket
  // while offline (shown on the screen too, function keys excepted). With no
  // modem line, where the routing sends it: at power-on to the socket and,
  // through the modem's loop-back, to the screen; Maj + Connexion/Fin too,
  // as SEP 0x49 on the socket, while kConnexionFinKey goes nowhere.
  void KeyPressed(uint8_t value);
  // The Minitel has answered a PRO1 or PRO2 request with this code (0x70
  // the status probe, 0x6B the speed command...).
  std::function<void(uint8_t code)> answered;

  bool ScrollMode() const { return scrollMode_; }
  // A Minitel with no modem line is never connected, and answers its status
  // probe as a real one does offline.
  uint8_t TerminalStatus() const { return line_ == ModemLine::None ? 0x46 : connected_ ? 0x4A : 0x40; }
  uint8_t OperatingStatus() const { return scrollMode_ ? 0x42 : 0x40; }
  uint8_t KeyboardStatus() const { return keyboardStatus_; }
  const MinitelRouting& routing() const { return routing_; }

 private:
  // The requests the firmware answers on the socket, as a table of rows.
  friend struct Firmware;
  void Reply(std::initializer_list<uint8_t> bytes);
  void SocketSequence(const uint8_t* seq);
  void SocketByte(uint8_t value);
  void ServiceSequence(const uint8_t* seq);
  void SetScroll(bool on, bool tellSocket);
  void ToService(uint8_t value);
  void Echo(uint8_t value);
  void Answered(uint8_t code);
  // The firmware's handlers: each is given the sequence after ESC.
  void AnswerTerminalStatus(const uint8_t* seq);
  void AnswerOperatingStatus(const uint8_t* seq);
  void AnswerSpeed(const uint8_t* seq);
  void AnswerIdentity(const uint8_t* seq);
  void ResetRequested(const uint8_t* seq);
  void ProgramSpeedAnswered(const uint8_t* seq);
  void ProgramSpeedSilentIfRefused(const uint8_t* seq);
  void SwitchScrolling(const uint8_t* seq);
  void AnswerKeyboardStatus(const uint8_t* seq);
  void AnswerRouting(const uint8_t* seq);
  void SetRoutingCommand(const uint8_t* seq);
  void SwitchKeyboardFunction(const uint8_t* seq);
  // With no modem line.
  void SocketByteWithoutLine(uint8_t value);
  void KeyWithoutLine(uint8_t value, bool shows);
  void ModemLoopBack(uint8_t value, bool shows);
  void Show(uint8_t value);
  void Reset();

  MinitelModel model_;
  uint32_t socketSpeed_;
  ModemLine line_;
  MinitelRouting routing_;
  uint8_t keyboardStatus_ = 0x40;
  bool connected_ = false;
  bool scrollMode_ = false;
  bool ReplyNext() const { return !replies_.empty() && (replying_ || echoSent_->Between()); }
  std::deque<uint8_t> replies_;
  bool replying_ = false;  // a reply has begun: nothing else until it is out
  std::deque<uint8_t> echo_;
  std::unique_ptr<korvan::StreamBoundary> echoSent_ = std::make_unique<korvan::StreamBoundary>();

  // PC -> Minitel: protocol sequences are answered, never forwarded.
  korvan::vdt::ProtocolSplitter fromSocket_;
  bool afterSep_ = false;
  bool keyAfterSep_ = false;
  // Service -> Minitel: protocol sequences are consumed, the rest echoed.
  korvan::vdt::ProtocolSplitter fromService_;
};

}  // namespace sim
