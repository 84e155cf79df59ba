// The session with the service: Connexion/Fin, the Minitel's echo cut and
// its routing put back, the service's stream pulled at the line's pace, and
// its end.
#include <string>

#include "modem/modem_line.h"
#include "videotex/videotex_codes.h"

namespace modem {
namespace vdt = korvan::vdt;

namespace {

// The modules a routing links.
constexpr vdt::Module kModules[] = {vdt::Module::Screen, vdt::Module::Keyboard, vdt::Module::Modem,
                                    vdt::Module::Socket};
constexpr uint8_t Code(vdt::Module m) { return static_cast<uint8_t>(m); }
// Connexion/Fin pressed again within this, while the service takes it, hangs up.
constexpr pc::Nanos kCnxFinTwice = 2 * pc::kNanosPerSecond;

}  // namespace

void ModemLine::ConnexionFin() {
  if (state_ == State::Offline) return Dial();
  if (Online() && cnxFin == services::CnxFinDoes::Service) {
    const pc::Nanos now = clock_.EventTime();
    if (cnxFinPassedAt_ < 0 || now - cnxFinPassedAt_ > kCnxFinTwice) {
      cnxFinPassedAt_ = now;
      ToService(vdt::kSep);
      ToService(vdt::key::kConnexionFin);
      return;
    }
  }
  HangUp();
}

void ModemLine::Dial() {
  firstCall_.Over();
  if (state_ != State::Offline || !lineOpen_ || deviceLost_) return;
  state_ = State::Dialing;
  if (!routingAsked_) AskRouting();
  service_->Connect();
  puller_.Start();
}

void ModemLine::GoOnline() {
  state_ = State::Online;
  routingAtDial_ = routing_;
  cnxFinPassedAt_ = -1;
  if (echoBy == services::EchoBy::Service) CutEcho(true);
  // The connection report a Minitel sends its PC as the carrier comes.
  for (uint8_t b : {vdt::kSep, vdt::kSepModem, vdt::kSep, vdt::kSepConnection}) ToKorvan(b);
  if (notice) notice("connected to " + serviceName_);
  if (sessionChanged) sessionChanged(true);
}

void ModemLine::DeviceLost() {
  deviceLost_ = true;
  firstCall_.Over();  // no Minitel to dial for
  if (state_ != State::Offline) HangUp();
}

void ModemLine::HangUp() {
  // The carrier drops with the key: what the service had not sent is lost.
  service_->Disconnect();
  EndSession("");
}

void ModemLine::EndSession(const std::string& why) {
  const bool wasOnline = Online();
  const bool wasActive = state_ != State::Offline;
  puller_.Stop();
  CloseServiceSequence();
  state_ = State::Offline;
  fromService_.Reset();
  serviceBoundary_.Reset();
  FlushHeld();
  if (wasOnline) PutRoutingBack();
  if (wasOnline)
    for (uint8_t b : {vdt::kSep, vdt::kSepModem, vdt::kSep, vdt::kSepConnection}) ToKorvan(b);
  // A reason names the service itself.
  if (failed && !why.empty()) failed(why);
  if (notice && wasActive) notice(why.empty() ? "session with " + serviceName_ + " ended" : why);
  if (wasOnline && sessionChanged) sessionChanged(false);
}

void ModemLine::CloseServiceSequence() {
  // A stream cut inside a sequence leaves the Minitel's decoder, and KORVAN's
  // page, waiting for the rest of it.
  constexpr int kMostClosers = 8;
  for (int i = 0; i < kMostClosers && !serviceBoundary_.Between(); ++i) {
    const uint8_t closer = serviceBoundary_.Closer();
    ToMinitel(closer);
    ToKorvan(closer);
    serviceBoundary_.Passed(closer);
  }
}

void ModemLine::CutEcho(bool cut) {
  // The Minitel's keyboard loops back through its modem to its screen: with
  // a service that echoes, that loop is cut.
  echoCut_ = cut;
  SetRouting(!cut, static_cast<uint8_t>(Code(vdt::Module::Screen) + vdt::kReceiverOffset), Code(vdt::Module::Modem));
}

void ModemLine::SetRouting(bool on, uint8_t receiver, uint8_t transmitter) {
  const uint8_t command[] = {vdt::kEsc, vdt::kPro3, on ? vdt::kRoutingOn : vdt::kRoutingOff, receiver, transmitter};
  Route(Party::Modem, Kind::Protocol, command, sizeof command);
}

void ModemLine::PutRoutingBack() {
  // Only what the modem or the service changed: each link as it was when
  // the session came up.
  echoCut_ = false;
  for (vdt::Module to : kModules)
    for (vdt::Module from : kModules)
      if (routing_.Routes(from, to) != routingAtDial_.Routes(from, to))
        SetRouting(routingAtDial_.Routes(from, to), static_cast<uint8_t>(Code(to) + vdt::kReceiverOffset), Code(from));
}

void ModemLine::AskRouting() {
  // What it holds now may not be its power-on routing (another program, or
  // an earlier session cut short, changed it): that is what the end puts back.
  routingAsked_ = true;
  routingWhenAsked_ = routing_;
  for (vdt::Module to : kModules) {
    const uint8_t receiver = static_cast<uint8_t>(Code(to) + vdt::kReceiverOffset);
    const uint8_t question[] = {vdt::kEsc, vdt::kPro2, vdt::kRoutingStatus, receiver};
    routingAwaited_ = static_cast<uint8_t>(routingAwaited_ | 1u << (Code(to) - Code(vdt::Module::Screen)));
    Route(Party::Modem, Kind::Protocol, question, sizeof question);
  }
}

void ModemLine::RoutingAnswered(const uint8_t* answer, int length) {
  vdt::Module to{};
  if (length != 5 || answer[1] != vdt::kPro3 || answer[2] != vdt::kRoutingStatusReply ||
      !vdt::MinitelRouting::ReceiverFromCode(answer[3], to))
    return;
  // Only the answer to the question: what the commands sent since did is
  // known without their answers. A link changed since the question stays as
  // that command left it.
  const uint8_t bit = static_cast<uint8_t>(1u << (Code(to) - Code(vdt::Module::Screen)));
  if ((routingAwaited_ & bit) == 0) return;
  routingAwaited_ = static_cast<uint8_t>(routingAwaited_ & ~bit);
  for (vdt::Module from : kModules) {
    const bool on = (answer[4] & (1u << (Code(from) - Code(vdt::Module::Screen)))) != 0;
    const bool asked = routingWhenAsked_.Routes(from, to);
    if (routing_.Routes(from, to) == asked) routing_.Set(on, answer[3], Code(from));
    // Once the session is up, its start is the routing as it was asked.
    if (Online() && routingAtDial_.Routes(from, to) == asked) routingAtDial_.Set(on, answer[3], Code(from));
  }
}

}  // namespace modem
