// The Minitel's modem: when the session with the service opens and ends, and
// the service's stream brought to the Minitel at 1200 bit/s, pulled a byte
// per character time so that a fast sender is held back by its own transport.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modem/first_call_watch.h"
#include "modem/service_puller.h"
#include "platform/clock.h"
#include "services/service.h"
#include "sim/local_minitel.h"

namespace sim {

constexpr pc::Nanos kModemCharTimeNs = 10 * pc::kNanosPerSecond / 1200;
// Once its status probe is answered (and no speed command is under way) the
// PC is taken to be done with the Minitel after this much quiet from it:
// time to read the answer and send a speed command or another probe.
constexpr pc::Nanos kSetUpQuietNs = modem::kSetUpQuietChars * kModemCharTimeNs;
// A PC that opened the line and asks nothing, or that sent a speed command
// and no probe after it, is taken to be done with the Minitel this long after.
constexpr pc::Nanos kPreparationQuietNs = 2 * pc::kNanosPerSecond;

class Modem {
 public:
  using Service = services::Service;
  enum class State : uint8_t { Offline, Dialing, Online };
  // When the user presses Connexion/Fin the first time: counted from the
  // moment the PC opens the line (DTR raised: a COM port of the virtual PC),
  // or from the PC's first request (on a pty, where no DTR is seen).
  // ByUser: never by itself, only on the Connexion/Fin key.
  using FirstCall = modem::FirstCall;

  // `socketOutput` is called when the Minitel has something new for its socket.
  Modem(pc::Clock& clock, LocalMinitel& minitel, Service& service, std::function<void()> socketOutput);
  ~Modem();
  Modem(const Modem&) = delete;
  Modem& operator=(const Modem&) = delete;

  // Offline at power-on, as a real Minitel; the user connects once the PC has
  // prepared it: its status probe answered with no speed command or probe
  // after it (kSetUpQuietNs), or the probe that follows a speed command.
  void PowerOn(FirstCall firstCall);
  // The PC raised DTR: with FirstCall::AfterLineOpened the quiet count starts
  // (kPreparationQuietNs when it asks nothing).
  void LineOpened();
  State state() const { return state_; }
  // In a session and waiting for the service to say something.
  bool WaitingForService() const { return state_ != State::Offline && puller_.Waiting(); }
  // A session that could not open, or that the peer broke, with the reason.
  std::function<void(const std::string& reason)> sessionFailed;

 private:
  void OnAnswered(uint8_t code);
  void OnConnexionFin();
  void Dial();
  void HangUp();
  void OnAnswered();
  void EndSession();

  LocalMinitel& minitel_;
  Service& service_;
  std::function<void()> socketOutput_;
  State state_ = State::Offline;
  modem::ServicePuller puller_;
  modem::FirstCallWatch firstCall_;
};

}  // namespace sim
