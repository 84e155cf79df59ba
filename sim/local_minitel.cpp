// The Minitel's socket protocol and its handling of the service's stream.
#include "sim/local_minitel.h"

namespace sim {
namespace vdt = korvan::vdt;
namespace pro = korvan::vdt::pro;

namespace {
using vdt::kRoutingOff;
using vdt::kRoutingOn;
using vdt::kRoutingStatus;
using vdt::kRoutingStatusReply;
// The protocol codes only a Minitel without a modem line answers here.
constexpr uint8_t kExtendedKeyboard = 0x41;    // a keyboard function (status bit 0x01)
constexpr uint8_t kCursorKeysC0 = 0x43;        // a keyboard function (status bit 0x04)
constexpr uint8_t kKeyboardReceiver = static_cast<uint8_t>(Module::Keyboard) + kReceiverOffset;
constexpr uint8_t kSoh = 0x01;
constexpr uint8_t kEot = 0x04;
// The identity: maker, model, firmware version.
constexpr uint8_t kMaker = 'C';
constexpr uint8_t kModel1B = 'u';
constexpr uint8_t kModel2 = 'v';
constexpr uint8_t kVersion = '1';

struct SpeedCode {
  uint32_t bitRate;
  uint8_t code;
};
constexpr SpeedCode kSpeedCodes[] = {
    {300, vdt::speed::k300}, {1200, vdt::speed::k1200}, {4800, vdt::speed::k4800}, {9600, vdt::speed::k9600}};
}  // namespace

uint32_t SpeedForCode(uint8_t code) {
  for (const SpeedCode& s : kSpeedCodes)
    if (s.code == code) return s.bitRate;
  return 0;
}

uint8_t CodeForSpeed(uint32_t bitRate) {
  for (const SpeedCode& s : kSpeedCodes)
    if (s.bitRate == bitRate) return s.code;
  return 0;
}

bool ModelSupports(MinitelModel model, uint32_t bitRate) {
  if (bitRate == 300 || bitRate == 1200 || bitRate == 4800) return true;
  return bitRate == 9600 && model == MinitelModel::Minitel2;
}

LocalMinitel::LocalMinitel(MinitelModel model, uint32_t socketSpeed, ModemLine line)
    : model_(model), socketSpeed_(ModelSupports(model, socketSpeed) ? socketSpeed : 1200), line_(line) {}

pc::LineFormat LocalMinitel::SocketFormat() const {
  pc::LineFormat f;
  f.divisor = static_cast<uint16_t>(pc::kUartClockHz / socketSpeed_);
  f.frame = pc::kFrame7E1;
  return f;
}

uint8_t LocalMinitel::TakeSocketByte() {
  const bool reply = ReplyNext();
  std::deque<uint8_t>& q = reply ? replies_ : echo_;
  const uint8_t v = q.front();
  q.pop_front();
  if (!reply) echoSent_->Passed(v);
  replying_ = reply && !replies_.empty();
  return v;
}

void LocalMinitel::Reply(std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) replies_.push_back(b);
}

void LocalMinitel::ToService(uint8_t value) {
  if (connected_ && toService) toService(value);
}

void LocalMinitel::Answered(uint8_t code) {
  if (answered) answered(code);
}

void LocalMinitel::Connect() {
  if (connected_) return;
  connected_ = true;
  Reply({vdt::kSep, vdt::kSepModem, vdt::kSep, vdt::kSepConnection});
  if (connectionChanged) connectionChanged();
}

void LocalMinitel::Disconnect() {
  if (!connected_) return;
  connected_ = false;
  echo_.clear();
  echoSent_->Reset();
  fromService_.Reset();
  Reply({vdt::kSep, vdt::kSepModem, vdt::kSep, vdt::kSepConnection});
  if (connectionChanged) connectionChanged();
}

void LocalMinitel::HearFromSocket(uint8_t value) {
  if (socketHeard) socketHeard();
  value &= 0x7F;
  switch (fromSocket_.Feed(value)) {
    case korvan::vdt::ProtocolSplitter::Result::Pending:
      return;
    case korvan::vdt::ProtocolSplitter::Result::Plain:
      if (value != vdt::kNul) SocketByte(value);  // NULs are padding
      return;
    case korvan::vdt::ProtocolSplitter::Result::PlainAfterEsc:
      if (value == vdt::kNul) return;
      SocketByte(vdt::kEsc);
      SocketByte(value);
      return;
    case korvan::vdt::ProtocolSplitter::Result::Sequence:
      SocketSequence(fromSocket_.sequence());
      return;
  }
}

void LocalMinitel::SocketByte(uint8_t value) {
  if (line_ == ModemLine::None) return SocketByteWithoutLine(value);
  bool keyCode = false;
  if (afterSep_) {
    afterSep_ = false;
    if (value == vdt::key::kConnexionFin) {
      // The key acts on the modem; the service never sees it as a byte.
      if (connexionFin) connexionFin();
      return;
    }
    ToService(vdt::kSep);
    keyCode = true;
  }
  if (value == vdt::kSep) {
    afterSep_ = true;
    return;
  }
  if (connected_) {
    ToService(value);
    return;
  }
  // Offline, the modem turns what the socket brings back to the screen: a
  // page sent by the PC shows as it would from a service. A key code shows
  // nothing.
  if (!keyCode && shown) shown(value);
}

// The firmware's answers to the PC, one row a request: the introducer, the
// code, the argument it must carry (or any), which Minitel answers it (one
// whose modem has a line, one with none, or both) and the handler. A request
// no row claims is consumed without an answer.
struct Firmware {
  enum class Who : uint8_t { Both, WithLine, WithoutLine };
  static constexpr uint8_t kAnyArgument = 0xFF;
  using Handler = void (LocalMinitel::*)(const uint8_t* seq);
  struct Row {
    uint8_t pro;
    uint8_t code;
    uint8_t argument;
    Who who;
    Handler handler;
  };
  static constexpr Row kRows[] = {
      {vdt::kPro1, pro::kTerminalStatus, kAnyArgument, Who::Both, &LocalMinitel::AnswerTerminalStatus},
      {vdt::kPro1, pro::kOperatingStatus, kAnyArgument, Who::Both, &LocalMinitel::AnswerOperatingStatus},
      {vdt::kPro1, pro::kSpeedStatus, kAnyArgument, Who::WithoutLine, &LocalMinitel::AnswerSpeed},
      {vdt::kPro1, pro::kIdentity, kAnyArgument, Who::WithoutLine, &LocalMinitel::AnswerIdentity},
      {vdt::kPro1, pro::kReset, kAnyArgument, Who::WithoutLine, &LocalMinitel::ResetRequested},
      {vdt::kPro2, pro::kProgramSpeed, kAnyArgument, Who::WithLine, &LocalMinitel::ProgramSpeedAnswered},
      {vdt::kPro2, pro::kProgramSpeed, kAnyArgument, Who::WithoutLine, &LocalMinitel::ProgramSpeedSilentIfRefused},
      {vdt::kPro2, pro::kStart, pro::kScrolling, Who::Both, &LocalMinitel::SwitchScrolling},
      {vdt::kPro2, pro::kStop, pro::kScrolling, Who::Both, &LocalMinitel::SwitchScrolling},
      {vdt::kPro2, pro::kOperatingStatus, kKeyboardReceiver, Who::WithoutLine, &LocalMinitel::AnswerKeyboardStatus},
      {vdt::kPro2, kRoutingStatus, kAnyArgument, Who::WithoutLine, &LocalMinitel::AnswerRouting},
      {vdt::kPro3, kRoutingOn, kAnyArgument, Who::WithoutLine, &LocalMinitel::SetRoutingCommand},
      {vdt::kPro3, kRoutingOff, kAnyArgument, Who::WithoutLine, &LocalMinitel::SetRoutingCommand},
      {vdt::kPro3, pro::kStart, kKeyboardReceiver, Who::WithoutLine, &LocalMinitel::SwitchKeyboardFunction},
      {vdt::kPro3, pro::kStop, kKeyboardReceiver, Who::WithoutLine, &LocalMinitel::SwitchKeyboardFunction},
  };

  static constexpr bool Answers(const Row& row, ModemLine line) {
    return row.who == Who::Both || (row.who == Who::WithLine) == (line == ModemLine::ToService);
  }
  static constexpr bool Matches(const Row& row, const uint8_t* seq) {
    return seq[0] == row.pro && seq[1] == row.code && (row.argument == kAnyArgument || seq[2] == row.argument);
  }
  static const Row* Find(const uint8_t* seq, ModemLine line) {
    for (const Row& row : kRows)
      if (Answers(row, line) && Matches(row, seq)) return &row;
    return nullptr;
  }

  // Each request has one answer on each Minitel: no two rows of the same
  // Minitel claim one sequence, and a PRO1 request carries no argument.
  static constexpr bool Sound() {
    for (const Row& a : kRows) {
      if (a.pro != vdt::kPro1 && a.pro != vdt::kPro2 && a.pro != vdt::kPro3) return false;
      if (a.pro == vdt::kPro1 && a.argument != kAnyArgument) return false;
      for (const Row& b : kRows) {
        if (&a == &b || a.pro != b.pro || a.code != b.code) continue;
        const bool sameArgument =
            a.argument == kAnyArgument || b.argument == kAnyArgument || a.argument == b.argument;
        const bool sameMinitel = a.who == Who::Both || b.who == Who::Both || a.who == b.who;
        if (sameArgument && sameMinitel) return false;
      }
    }
    return true;
  }
};
static_assert(Firmware::Sound());

void LocalMinitel::SocketSequence(const uint8_t* seq) {
  if (const Firmware::Row* row = Firmware::Find(seq, line_)) (this->*row->handler)(seq);
  // Every PRO1 and PRO2 request counts as answered, also one no row claims.
  if (seq[0] != vdt::kPro3) Answered(seq[1]);
}

void LocalMinitel::AnswerTerminalStatus(const uint8_t*) {
  Reply({vdt::kEsc, vdt::kPro2, pro::kTerminalStatusReply, TerminalStatus()});
}

void LocalMinitel::AnswerOperatingStatus(const uint8_t*) {
  Reply({vdt::kEsc, vdt::kPro2, pro::kOperatingStatusReply, OperatingStatus()});
}

void LocalMinitel::AnswerSpeed(const uint8_t*) {
  Reply({vdt::kEsc, vdt::kPro2, pro::kSpeedStatusReply, CodeForSpeed(socketSpeed_)});
}

void LocalMinitel::AnswerIdentity(const uint8_t*) {
  Reply({kSoh, kMaker, model_ == MinitelModel::Minitel2 ? kModel2 : kModel1B, kVersion, kEot});
}

void LocalMinitel::ResetRequested(const uint8_t*) { Reset(); }

void LocalMinitel::ProgramSpeedAnswered(const uint8_t* seq) {
  // The speed changes right after the command; the answer goes out at the
  // new speed, or at the old one with the old code when refused.
  const uint32_t wanted = SpeedForCode(seq[2]);
  if (wanted != 0 && ModelSupports(model_, wanted)) socketSpeed_ = wanted;
  AnswerSpeed(seq);
}

void LocalMinitel::ProgramSpeedSilentIfRefused(const uint8_t* seq) {
  // A speed it cannot take leaves it at its own, silent: the PC finds out
  // by probing at the speed it asked for.
  const uint32_t wanted = SpeedForCode(seq[2]);
  if (wanted == 0 || !ModelSupports(model_, wanted)) return;
  socketSpeed_ = wanted;
  AnswerSpeed(seq);
}

void LocalMinitel::SwitchScrolling(const uint8_t* seq) {
  SetScroll(seq[1] == pro::kStart, false);
  AnswerOperatingStatus(seq);
}

void LocalMinitel::AnswerKeyboardStatus(const uint8_t*) {
  Reply({vdt::kEsc, vdt::kPro3, pro::kOperatingStatusReply, kKeyboardReceiver, keyboardStatus_});
}

void LocalMinitel::AnswerRouting(const uint8_t* seq) {
  Module receiver{};
  if (MinitelRouting::ReceiverFromCode(seq[2], receiver))
    Reply({vdt::kEsc, vdt::kPro3, kRoutingStatusReply, seq[2], routing_.Status(receiver)});
}

void LocalMinitel::SetRoutingCommand(const uint8_t* seq) {
  if (routing_.Set(seq[1] == kRoutingOn, seq[2], seq[3])) AnswerRouting(seq);
}

void LocalMinitel::SwitchKeyboardFunction(const uint8_t* seq) {
  const uint8_t bit = seq[3] == kExtendedKeyboard ? 0x01 : seq[3] == kCursorKeysC0 ? 0x04 : 0;
  if (bit == 0) return;
  keyboardStatus_ = static_cast<uint8_t>(seq[1] == pro::kStart ? keyboardStatus_ | bit : keyboardStatus_ & ~bit);
  AnswerKeyboardStatus(seq);
}

void LocalMinitel::SetScroll(bool on, bool tellSocket) {
  if (scrollMode_ == on) return;
  scrollMode_ = on;
  if (tellSocket) Reply({vdt::kSep, vdt::kSepModeChange});
}

void LocalMinitel::FromService(uint8_t value) {
  if (!connected_) return;
  switch (fromService_.Feed(value)) {
    case korvan::vdt::ProtocolSplitter::Result::Pending:
      return;
    case korvan::vdt::ProtocolSplitter::Result::Plain:
      Echo(value);
      return;
    case korvan::vdt::ProtocolSplitter::Result::PlainAfterEsc:
      Echo(vdt::kEsc);
      Echo(value);
      return;
    case korvan::vdt::ProtocolSplitter::Result::Sequence:
      ServiceSequence(fromService_.sequence());
      return;
  }
}

void LocalMinitel::Echo(uint8_t value) {
  echo_.push_back(value);
  if (shown) shown(value);
}

void LocalMinitel::KeyPressed(uint8_t value) {
  if (value == kConnexionFinKey) {
    // The modem's own key: with no line it has nothing to do.
    keyAfterSep_ = false;
    if (line_ == ModemLine::ToService && connexionFin) connexionFin();
    return;
  }
  if (line_ == ModemLine::None) {
    // A function key, Connexion/Fin among them, goes where any key goes:
    // with no line, whoever is on the socket acts on it.
    const bool keyCode = keyAfterSep_ || value == vdt::kSep;
    keyAfterSep_ = !keyAfterSep_ && value == vdt::kSep;
    KeyWithoutLine(value, !keyCode);
    return;
  }
  if (keyAfterSep_) {
    keyAfterSep_ = false;
    if (value == vdt::key::kConnexionFin) {
      if (connexionFin) connexionFin();
      return;
    }
    if (connected_) {
      ToService(vdt::kSep);
      ToService(value);
    } else {
      echo_.push_back(vdt::kSep);
      echo_.push_back(value);
    }
    return;
  }
  if (value == vdt::kSep) {
    keyAfterSep_ = true;
    return;
  }
  if (connected_) {
    ToService(value);  // the service echoes what it wants shown
    return;
  }
  echo_.push_back(value);
  if (shown) shown(value);
}

void LocalMinitel::ServiceSequence(const uint8_t* seq) {
  if (seq[0] != vdt::kPro2 || seq[2] != pro::kScrolling) return;
  if (seq[1] == pro::kStart) SetScroll(true, true);
  if (seq[1] == pro::kStop) SetScroll(false, true);
}

void LocalMinitel::SocketByteWithoutLine(uint8_t value) {
  // The key codes the PC sends show nowhere, and no line takes them.
  if (afterSep_) {
    afterSep_ = false;
    return;
  }
  if (value == vdt::kSep) {
    afterSep_ = true;
    return;
  }
  if (routing_.Routes(Module::Socket, Module::Screen)) Show(value);
  if (routing_.Routes(Module::Socket, Module::Modem)) ModemLoopBack(value, true);
}

void LocalMinitel::KeyWithoutLine(uint8_t value, bool shows) {
  if (routing_.Routes(Module::Keyboard, Module::Socket)) echo_.push_back(value);
  if (shows && routing_.Routes(Module::Keyboard, Module::Screen)) Show(value);
  if (routing_.Routes(Module::Keyboard, Module::Modem)) ModemLoopBack(value, shows);
}

void LocalMinitel::ModemLoopBack(uint8_t value, bool shows) {
  // No carrier: what the modem is given to send comes straight back out of
  // it. That is the local echo of what is typed.
  if (shows && routing_.Routes(Module::Modem, Module::Screen)) Show(value);
  if (routing_.Routes(Module::Modem, Module::Socket)) echo_.push_back(value);
}

void LocalMinitel::Reset() {
  // As at power-on, its socket speed kept; it says so on the socket.
  routing_ = {};
  keyboardStatus_ = 0x40;
  scrollMode_ = false;
  Reply({vdt::kSep, vdt::kSepReset5E});
}

void LocalMinitel::Show(uint8_t value) {
  if (shown) shown(value);
}

}  // namespace sim
