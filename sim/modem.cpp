// Sessions with the service; its stream pulled at the modem's pace.
#include "sim/modem.h"

namespace sim {
namespace pro = korvan::vdt::pro;

Modem::Modem(pc::Clock& clock, LocalMinitel& minitel, Service& service, std::function<void()> socketOutput)
    : minitel_(minitel),
      service_(service),
      socketOutput_(std::move(socketOutput)),
      puller_(clock, service, [] { return kModemCharTimeNs; }),
      firstCall_(clock, [] { return kModemCharTimeNs; }, [this] { Dial(); }) {
  minitel_.toService = [this](uint8_t value) {
    if (state_ == State::Online) service_.Send(value);
  };
  minitel_.connexionFin = [this] { OnConnexionFin(); };
  minitel_.answered = [this](uint8_t code) { OnAnswered(code); };
  minitel_.socketHeard = [this] { firstCall_.ProgramByte(); };
  puller_.answered = [this] { OnAnswered(); };
  puller_.byte = [this](uint8_t value) {
    minitel_.FromService(value);
    socketOutput_();
  };
  puller_.gone = [this] { EndSession(); };
}

Modem::~Modem() {
  puller_.Stop();
  minitel_.toService = nullptr;
  minitel_.connexionFin = nullptr;
  minitel_.answered = nullptr;
  minitel_.socketHeard = nullptr;
  if (state_ != State::Offline) service_.Disconnect();
}

void Modem::PowerOn(FirstCall firstCall) { firstCall_.Arrange(firstCall, kPreparationQuietNs); }

void Modem::LineOpened() { firstCall_.LineOpened(); }

void Modem::OnAnswered(uint8_t code) {
  // The probe that follows a speed command is the PC's last word: its answer
  // goes out ahead of the connection report, so the PC reads it whole.
  if (code == pro::kProgramSpeed)
    firstCall_.SpeedCommand();
  else if (code == pro::kTerminalStatus)
    firstCall_.StatusAnswered();
  else
    firstCall_.OtherAnswered();
}

void Modem::OnConnexionFin() {
  if (state_ == State::Offline)
    Dial();  // a convenience: a real Minitel would need its own keyboard here
  else
    HangUp();
}

void Modem::Dial() {
  firstCall_.Over();
  if (state_ != State::Offline) return;
  state_ = State::Dialing;
  service_.Connect();
  puller_.Start();
}

void Modem::HangUp() {
  // The carrier drops with the key: what is typed next is the Minitel's own,
  // even in the same burst of keys, and what the service had not sent is lost.
  puller_.Stop();
  service_.Disconnect();
  state_ = State::Offline;
  minitel_.Disconnect();
  socketOutput_();
}

void Modem::OnAnswered() {
  state_ = State::Online;
  minitel_.Connect();
  socketOutput_();
}

void Modem::EndSession() {
  state_ = State::Offline;
  minitel_.Disconnect();
  socketOutput_();
  const std::string& reason = service_.GoneReason();
  if (!reason.empty() && sessionFailed) sessionFailed(reason);
}

}  // namespace sim
