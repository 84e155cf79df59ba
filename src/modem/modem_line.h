// KORVAN as the modem of a real Minitel whose own modem has no line: a COM
// port's back-end between the virtual PC's UART and the Minitel on a host
// device, with a session to a service. Offline it stands aside (the UART and
// the Minitel talk as if wired together); once the set-up is over it dials,
// cuts the Minitel's local echo, and routes each piece as routes.h says:
// the service's stream to the Minitel and to KORVAN's page, paced at the
// line; the Minitel's keyboard and KORVAN's sends to the service; protocol
// sequences to the Minitel, its answers to those who asked, in order. What a
// service changes on the Minitel is put back when the session ends; what
// would cut the Minitel off the modem (its socket routed away, a speed the
// line does not follow) is answered, never passed on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modem/askers.h"
#include "modem/first_call_watch.h"
#include "modem/routes.h"
#include "modem/service_puller.h"
#include "modem/stream_cutter.h"
#include "platform/clock.h"
#include "platform/paced_delivery.h"
#include "platform/serial_line.h"
#include "services/service.h"
#include "services/service_directory.h"
#include "videotex/minitel_routing.h"
#include "videotex/stream_boundary.h"

namespace modem {

// The service waits while this many bytes are queued for KORVAN's UART: its
// stream goes no faster than the line, whatever the Minitel's answers add.
constexpr size_t kKorvanBacklog = 2;

class ModemLine : public pc::SerialLine, private pc::LineReceiver {
 public:
  enum class State : uint8_t { Offline, Dialing, Online };

  // `serviceName`: the setting, as the notices name the service.
  ModemLine(pc::Clock& clock, std::shared_ptr<pc::SerialLine> device, std::unique_ptr<services::Service> service,
            std::string serviceName);
  ~ModemLine() override;
  ModemLine(const ModemLine&) = delete;
  ModemLine& operator=(const ModemLine&) = delete;

  // The UART's side.
  void Attach(pc::LineReceiver* receiver) override;
  void FormatChanged(const pc::LineFormat& format) override;
  void ModemControl(bool dtr, bool rts) override;
  void Transmit(uint8_t value, const pc::LineFormat& format) override;

  // The Minitel's device went away: the session ends, nothing more is sent.
  void DeviceLost();
  State state() const { return state_; }
  bool EchoCut() const { return echoCut_; }
  // The routing the modem believes the Minitel holds.
  const korvan::vdt::MinitelRouting& MinitelRouting() const { return routing_; }
  // Said as it happens: connected, ended, unreachable or dropped and why.
  std::function<void(const std::string& text)> notice;
  // A session that could not open or that the service broke, with the
  // reason (also among the notices).
  std::function<void(const std::string& text)> failed;
  // The session came up or went down.
  std::function<void(bool online)> sessionChanged;
  // The service's entry: who shows what is typed, and what Connexion/Fin
  // does while connected (passed on, twice within 2 s: hang up).
  services::EchoBy echoBy = services::EchoBy::Service;
  services::CnxFinDoes cnxFin = services::CnxFinDoes::Hangup;

 private:
  // The device's side: what the Minitel sends.
  void ReceiveFrame(uint8_t value, const pc::LineFormat& sender) override;
  void ReceiveJudged(uint8_t value, uint8_t errors) override;
  void SetModemInputs(uint8_t inputs) override;
  pc::LineFormat Format() const override { return format_; }

  bool Online() const { return state_ == State::Online; }
  void FromKorvan(uint8_t value);
  void FromMinitel(uint8_t value, uint8_t errors);
  void FromService(uint8_t value);
  // The pump: a piece to the parties its row names.
  void Route(Party from, Kind kind, const uint8_t* bytes, int length, uint8_t errors = 0);
  void Deliver(const modem::Route& row, const uint8_t* bytes, int length, uint8_t errors);
  void ModemAction(Kind kind, const uint8_t* bytes, int length);
  void FlushHeld();
  void ToMinitel(uint8_t value);
  void ToKorvan(uint8_t value, uint8_t errors = 0);
  void ToService(uint8_t value);

  void ConnexionFin();
  void Dial();
  void GoOnline();
  void HangUp();
  void EndSession(const std::string& why);
  void CloseServiceSequence();
  void CutEcho(bool cut);
  void SetRouting(bool on, uint8_t receiver, uint8_t transmitter);
  void PutRoutingBack();
  void AskRouting();
  void RoutingAnswered(const uint8_t* answer, int length);
  void AnswerRefused(const uint8_t* sequence, int length);

  pc::Clock& clock_;
  std::shared_ptr<pc::SerialLine> device_;
  std::unique_ptr<services::Service> service_;
  std::string serviceName_;
  pc::LineFormat format_;
  State state_ = State::Offline;
  bool lineOpen_ = false;  // DTR raised by the program
  bool deviceLost_ = false;
  bool echoCut_ = false;
  pc::Nanos cnxFinPassedAt_ = -1;  // Connexion/Fin last passed to the service
  Askers askers_;
  // The Minitel's routing as the commands sent to it left it, and as it was
  // when the session came up: what differs is put back at its end.
  korvan::vdt::MinitelRouting routing_;
  korvan::vdt::MinitelRouting routingAtDial_;
  // The Minitel is asked its routing once, at the first call: a receiver's
  // bit stays set until its answer has come (the routing before any change).
  bool routingAsked_ = false;
  uint8_t routingAwaited_ = 0;
  korvan::vdt::MinitelRouting routingWhenAsked_;

  // The set-up, as seen from the line: the first call once it is over.
  FirstCallWatch firstCall_;

  StreamCutter fromKorvan_{true, false};
  StreamCutter fromMinitel_{true, true};
  StreamCutter fromService_{false, false};
  // Where the service's stream stands: nothing is put inside one of its
  // sequences, on the Minitel's side or on KORVAN's.
  korvan::StreamBoundary serviceBoundary_;
  struct Held {
    const modem::Route* row;
    uint8_t bytes[5];
    int length;
  };
  std::vector<Held> held_;

  // KORVAN's UART hears one character per character time.
  pc::PacedDelivery toKorvan_;
  ServicePuller puller_;
};

}  // namespace modem
