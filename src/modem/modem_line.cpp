// Where the pieces of KORVAN's UART, the Minitel and the service go: each
// stream cut into pieces, each piece routed by its row.
#include "modem/modem_line.h"

#include <algorithm>

#include "videotex/videotex_codes.h"

namespace modem {
namespace vdt = korvan::vdt;
namespace pro = korvan::vdt::pro;

namespace {

// The status byte's bit for a connected modem.
constexpr uint8_t kStatusOnline = 0x08;
constexpr uint8_t kSocket = static_cast<uint8_t>(vdt::Module::Socket);

bool IsRouting(const uint8_t* seq, int length) {
  return length == 5 && seq[1] == vdt::kPro3 && (seq[2] == vdt::kRoutingOff || seq[2] == vdt::kRoutingOn);
}

// A routing command that would cut the Minitel's socket off: its keys no
// longer reach the modem, or the service's stream no longer shows.
bool CutsSocketOff(const uint8_t* seq, int length) {
  return IsRouting(seq, length) && seq[2] == vdt::kRoutingOff &&
         (seq[3] == kSocket + vdt::kReceiverOffset || seq[4] == kSocket);
}

// A speed command: the Minitel would answer at a speed the line is not at.
bool ChangesSpeed(const uint8_t* seq, int length) {
  return length == 4 && seq[1] == vdt::kPro2 && seq[2] == pro::kProgramSpeed;
}

struct SpeedCode {
  uint32_t bitRate;
  uint8_t code;
};
constexpr SpeedCode kSpeedCodes[] = {
    {300, vdt::speed::k300}, {1200, vdt::speed::k1200}, {4800, vdt::speed::k4800}, {9600, vdt::speed::k9600}};

uint8_t CodeForSpeed(uint32_t bitRate) {
  for (const SpeedCode& s : kSpeedCodes)
    if (s.bitRate == bitRate) return s.code;
  return vdt::speed::k1200;
}

bool IsResetReport(uint8_t letter) {
  return letter == vdt::kSepReset5E || letter == vdt::kSepReset70 || letter == vdt::kSepReset71;
}

}  // namespace

ModemLine::ModemLine(pc::Clock& clock, std::shared_ptr<pc::SerialLine> device,
                     std::unique_ptr<services::Service> service, std::string serviceName)
    : clock_(clock),
      device_(std::move(device)),
      service_(std::move(service)),
      serviceName_(std::move(serviceName)),
      firstCall_(clock, [this] { return format_.CharTimeNs(); }, [this] { Dial(); }),
      toKorvan_(clock, [this] { return format_.CharTimeNs(); }),
      puller_(clock, *service_, [this] { return format_.CharTimeNs(); }) {
  device_->Attach(this);
  puller_.answered = [this] { GoOnline(); };
  puller_.byte = [this](uint8_t value) { FromService(value); };
  puller_.gone = [this] { EndSession(service_->GoneReason()); };
  // The service's stream goes no faster than KORVAN's UART hears it.
  puller_.full = [this] { return toKorvan_.Queued() >= kKorvanBacklog; };
  toKorvan_.delivered = [this] {
    if (toKorvan_.Queued() < kKorvanBacklog) puller_.Unblock();
  };
}

ModemLine::~ModemLine() {
  puller_.Stop();
  toKorvan_.Clear();
  if (state_ != State::Offline) service_->Disconnect();
  device_->Attach(nullptr);
}

// --- the UART's side ---

void ModemLine::Attach(pc::LineReceiver* receiver) {
  SerialLine::Attach(receiver);
  toKorvan_.SetReceiver(receiver);
  if (receiver_) format_ = receiver_->Format();
}

void ModemLine::FormatChanged(const pc::LineFormat& format) {
  format_ = format;
  device_->FormatChanged(format);
}

void ModemLine::ModemControl(bool dtr, bool rts) {
  device_->ModemControl(dtr, rts);
  if (dtr == lineOpen_) return;
  lineOpen_ = dtr;
  if (dtr) return;
  // The program closed the line: the session ends with it, and the Minitel
  // gets its own routing back.
  firstCall_.LineClosed();
  if (state_ != State::Offline) HangUp();
}

void ModemLine::Transmit(uint8_t value, const pc::LineFormat& format) {
  FromKorvan(static_cast<uint8_t>(value & format.DataMask()));
}

void ModemLine::FromKorvan(uint8_t value) {
  // Each byte of the PC counts its quiet again: the set-up is not over yet.
  firstCall_.ProgramByte();
  const StreamCutter::Piece piece = fromKorvan_.Feed(value);
  const uint8_t* bytes = fromKorvan_.piece();
  const int length = fromKorvan_.Length();
  switch (piece) {
    case StreamCutter::Piece::Pending:
    case StreamCutter::Piece::Identity:
      return;
    case StreamCutter::Piece::Plain:
      return Route(Party::Korvan, length == 1 && value == vdt::kNul ? Kind::Padding : Kind::Plain, bytes, length);
    case StreamCutter::Piece::Key:
      return Route(Party::Korvan, bytes[1] == vdt::key::kConnexionFin ? Kind::ConnexionFin : Kind::Plain, bytes,
                   length);
    case StreamCutter::Piece::Sequence:
      if (bytes[1] == vdt::kPro2 && bytes[2] == pro::kProgramSpeed) {
        // The Minitel changes speed: at the end of the line (its first speed
        // put back), the session ends first and the routing is put back at
        // the speed it was cut at.
        if (state_ != State::Offline) HangUp();
        firstCall_.SpeedCommand();
      }
      return Route(Party::Korvan, Kind::Protocol, bytes, length);
  }
}

// --- the Minitel's side ---

void ModemLine::ReceiveFrame(uint8_t value, const pc::LineFormat& sender) {
  for (const pc::HeardFrame& f : pc::HearFrame(value, sender, format_)) ReceiveJudged(f.value, f.errors);
}

void ModemLine::ReceiveJudged(uint8_t value, uint8_t errors) { FromMinitel(value, errors); }

void ModemLine::SetModemInputs(uint8_t inputs) {
  if (receiver_) receiver_->SetModemInputs(inputs);
}

void ModemLine::FromMinitel(uint8_t value, uint8_t errors) {
  if (errors != 0) return Route(Party::Minitel, Kind::Garbled, &value, 1, errors);
  value &= 0x7F;
  const StreamCutter::Piece piece = fromMinitel_.Feed(value);
  const uint8_t* bytes = fromMinitel_.piece();
  const int length = fromMinitel_.Length();
  switch (piece) {
    case StreamCutter::Piece::Pending:
      return;
    case StreamCutter::Piece::Plain:
      return Route(Party::Minitel, Online() && !echoCut_ ? Kind::Echoed : Kind::Plain, bytes, length);
    case StreamCutter::Piece::Key: {
      const uint8_t letter = bytes[1];
      const Kind kind = letter == vdt::key::kConnexionFin ? Kind::ConnexionFin
                        : IsResetReport(letter)           ? Kind::ResetReport
                                                          : Kind::Plain;
      return Route(Party::Minitel, kind, bytes, length);
    }
    case StreamCutter::Piece::Sequence:
    case StreamCutter::Piece::Identity: {
      const bool mode = length == 4 && bytes[1] == vdt::kPro2 && bytes[2] == pro::kOperatingStatusReply;
      return Route(Party::Minitel, mode ? Kind::ModeAnswer : Kind::Answer, bytes, length);
    }
  }
}

// --- the service's side ---

void ModemLine::FromService(uint8_t value) {
  const StreamCutter::Piece piece = fromService_.Feed(value);
  const uint8_t* bytes = fromService_.piece();
  const int length = fromService_.Length();
  switch (piece) {
    case StreamCutter::Piece::Pending:
    case StreamCutter::Piece::Key:
    case StreamCutter::Piece::Identity:
      return;
    case StreamCutter::Piece::Plain:
      for (int i = 0; i < length; ++i) Route(Party::Service, Kind::Plain, bytes + i, 1);
      return;
    case StreamCutter::Piece::Sequence:
      return Route(Party::Service,
                   CutsSocketOff(bytes, length) || ChangesSpeed(bytes, length) ? Kind::CutOff : Kind::Protocol, bytes,
                   length);
  }
}

// --- the pump ---

void ModemLine::Route(Party from, Kind kind, const uint8_t* bytes, int length, uint8_t errors) {
  Party asker = kAny;
  if (kind == Kind::Answer || kind == Kind::ModeAnswer)
    asker = askers_.Answered(AnswerCode(bytes, length), clock_.EventTime());
  const modem::Route* row = FindRoute(from, kind, Online(), asker);
  if (!row) return;
  // Never inside one of the service's sequences: the Minitel (and KORVAN's
  // page) would take it as part of it.
  if (row->hold && (!serviceBoundary_.Between() || !held_.empty())) {
    Held h{row, {}, std::min(length, 5)};
    std::copy(bytes, bytes + h.length, h.bytes);
    held_.push_back(h);
    return;
  }
  Deliver(*row, bytes, length, errors);
  if (from == Party::Service && kind == Kind::Plain) {
    serviceBoundary_.Passed(bytes[0]);
    if (serviceBoundary_.Between()) FlushHeld();
  }
}

void ModemLine::Deliver(const modem::Route& row, const uint8_t* bytes, int length, uint8_t errors) {
  if (row.to & kModem) ModemAction(row.kind, bytes, length);
  if (row.to & kService)
    for (int i = 0; i < length; ++i) ToService(bytes[i]);
  if (row.to & kMinitel) {
    if (row.asks) askers_.Asked(row.from, AwaitedAnswer(bytes, length), clock_.EventTime());
    if (IsRouting(bytes, length)) routing_.Set(bytes[2] == vdt::kRoutingOn, bytes[3], bytes[4]);
    for (int i = 0; i < length; ++i) ToMinitel(bytes[i]);
  }
  if (row.to & kKorvan) {
    const bool status = row.status && length == 4 && bytes[2] == pro::kTerminalStatusReply;
    for (int i = 0; i < length; ++i) {
      uint8_t b = bytes[i];
      // The Minitel's own modem has no line: the status KORVAN reads is
      // that of the session this modem holds (ONLINE asks it).
      if (status && i == 3) b = Online() ? (b | kStatusOnline) : static_cast<uint8_t>(b & ~kStatusOnline);
      ToKorvan(b, errors);
    }
    if (status) firstCall_.StatusAnswered();
  }
}

void ModemLine::ModemAction(Kind kind, const uint8_t* bytes, int length) {
  switch (kind) {
    case Kind::ConnexionFin:
      return ConnexionFin();
    case Kind::ResetReport:
      // The Minitel is as at power-on: its echo is back.
      routing_ = {};
      if (echoCut_) CutEcho(true);
      return;
    case Kind::CutOff:
      return AnswerRefused(bytes, length);
    case Kind::Answer:
      return RoutingAnswered(bytes, length);
    default:
      return;
  }
}

void ModemLine::AnswerRefused(const uint8_t* sequence, int length) {
  if (ChangesSpeed(sequence, length)) {
    // As a Minitel that cannot take that speed: its own, unchanged.
    for (uint8_t b : {vdt::kEsc, vdt::kPro2, pro::kSpeedStatusReply, CodeForSpeed(format_.BitRate())}) ToService(b);
    return;
  }
  // The service hears what the Minitel would have said had it obeyed; the
  // Minitel keeps its socket.
  vdt::MinitelRouting would = routing_;
  would.Set(false, sequence[3], sequence[4]);
  vdt::Module receiver{};
  if (!vdt::MinitelRouting::ReceiverFromCode(sequence[3], receiver)) return;
  for (uint8_t b : {vdt::kEsc, vdt::kPro3, vdt::kRoutingStatusReply, sequence[3], would.Status(receiver)}) ToService(b);
}

void ModemLine::FlushHeld() {
  // What is delivered may open nothing on the service's stream: the held
  // pieces go out in the order they came.
  std::vector<Held> held;
  held.swap(held_);
  for (const Held& h : held) Deliver(*h.row, h.bytes, h.length, 0);
}

void ModemLine::ToMinitel(uint8_t value) {
  if (!deviceLost_) device_->Transmit(value, format_);
}

void ModemLine::ToService(uint8_t value) {
  if (Online()) service_->Send(value);
}

void ModemLine::ToKorvan(uint8_t value, uint8_t errors) { toKorvan_.Push(value, errors); }

}  // namespace modem
