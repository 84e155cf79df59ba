// Sessions with the service; its stream pulled at the modem's pace.
#include "sim/modem.h"

namespace sim {
namespace pro = korvan::vdt::pro;

Modem::Modem(pc::Clock& clock, LocalMinitel& minitel, Service& service, std::function<void()> socketOutput)
    : clock_(clock),
      minitel_(minitel),
      service_(service),
      socketOutput_(std::move(socketOutput)),
      puller_(clock, service, [] { return kModemCharTimeNs; }) {
  minitel_.toService = [this](uint8_t value) {
    if (state_ == State::Online) service_.Send(value);
  };
  minitel_.connexionFin = [this] { OnConnexionFin(); };
  minitel_.answered = [this](uint8_t code) { OnAnswered(code); };
  minitel_.socketHeard = [this] { OnPcFrame(); };
  puller_.answered = [this] { OnAnswered(); };
  puller_.byte = [this](uint8_t value) {
    minitel_.FromService(value);
    socketOutput_();
  };
  puller_.gone = [this] { EndSession(); };
}

Modem::~Modem() {
  clock_.Cancel(firstCallEvent_);
  puller_.Stop();
  minitel_.toService = nullptr;
  minitel_.connexionFin = nullptr;
  minitel_.answered = nullptr;
  minitel_.socketHeard = nullptr;
  if (state_ != State::Offline) service_.Disconnect();
}

void Modem::PowerOn(FirstCall firstCall) { firstCall_ = firstCall; }

void Modem::LineOpened() {
  if (firstCall_ != FirstCall::AfterLineOpened || firstCallMade_ || firstCallEvent_ != 0) return;
  ScheduleFirstCall(clock_.EventTime() + kPreparationQuietNs, false);
}

void Modem::OnAnswered(uint8_t code) {
  if (firstCallMade_ || firstCall_ == FirstCall::ByUser) return;
  if (code == pro::kProgramSpeed) {
    // The PC changes its own speed and probes again: that probe ends it.
    speedCommandSeen_ = true;
    return ScheduleFirstCall(clock_.EventTime() + kPreparationQuietNs, false);
  }
  // The probe that follows a speed command is the PC's last word: its answer
  // goes out ahead of the connection report, so the PC reads it whole.
  if (code == pro::kTerminalStatus && speedCommandSeen_) return Dial();
  if (code == pro::kTerminalStatus || settingUp_)
    ScheduleFirstCall(clock_.EventTime() + kSetUpQuietNs, true);
  else
    ScheduleFirstCall(clock_.EventTime() + kPreparationQuietNs, false);
}

void Modem::OnPcFrame() {
  if (settingUp_ && !firstCallMade_) ScheduleFirstCall(clock_.EventTime() + kSetUpQuietNs, true);
}

void Modem::ScheduleFirstCall(pc::Nanos at, bool settingUp) {
  clock_.Cancel(firstCallEvent_);
  settingUp_ = settingUp;
  firstCallEvent_ = clock_.ScheduleAt(at, [this] {
    firstCallEvent_ = 0;
    // The quiet must have been the PC's, not a host too busy to run either
    // of us: woken late, the count starts again from now.
    if (settingUp_ && clock_.Now() - clock_.EventTime() > kModemCharTimeNs)
      return ScheduleFirstCall(clock_.Now() + kSetUpQuietNs, true);
    Dial();
  });
}

void Modem::OnConnexionFin() {
  if (state_ == State::Offline)
    Dial();  // a convenience: a real Minitel would need its own keyboard here
  else
    HangUp();
}

void Modem::Dial() {
  firstCallMade_ = true;
  settingUp_ = false;
  clock_.Cancel(firstCallEvent_);
  firstCallEvent_ = 0;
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
