// The Minitel's socket protocol and its handling of the service's stream.
#include "sim/local_minitel.h"

namespace sim {
namespace {
struct SpeedCode {
  uint32_t bitRate;
  uint8_t code;
};
constexpr SpeedCode kSpeedCodes[] = {{300, 0x52}, {1200, 0x64}, {4800, 0x76}, {9600, 0x7F}};

int SequenceLength(uint8_t introducer) {
  return introducer == kPro1 ? 1 : introducer == kPro2 ? 2 : 3;
}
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

LocalMinitel::LocalMinitel(MinitelModel model, uint32_t socketSpeed)
    : model_(model), socketSpeed_(ModelSupports(model, socketSpeed) ? socketSpeed : 1200) {}

pc::LineFormat LocalMinitel::SocketFormat() const {
  pc::LineFormat f;
  f.divisor = static_cast<uint16_t>(pc::kUartClockHz / socketSpeed_);
  f.frame = 0x1A;
  return f;
}

uint8_t LocalMinitel::TakeSocketByte() {
  std::deque<uint8_t>& q = replies_.empty() ? echo_ : replies_;
  const uint8_t v = q.front();
  q.pop_front();
  return v;
}

void LocalMinitel::Reply(std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) replies_.push_back(b);
}

void LocalMinitel::ToService(uint8_t value) {
  if (connected_ && toService) toService(value);
}

void LocalMinitel::Connect() {
  if (connected_) return;
  connected_ = true;
  Reply({kSep, 0x59, kSep, 0x53});
}

void LocalMinitel::Disconnect() {
  if (!connected_) return;
  connected_ = false;
  echo_.clear();
  Reply({kSep, 0x59});
}

void LocalMinitel::HearFromSocket(uint8_t value) {
  value &= 0x7F;
  switch (socketState_) {
    case Parse::Ground:
      if (value == kEsc)
        socketState_ = Parse::Escape;
      else if (value != 0x00)  // NULs are padding
        ToService(value);
      return;
    case Parse::Escape:
      if (value == kPro1 || value == kPro2 || value == kPro3) {
        socketState_ = Parse::Sequence;
        socketSeq_[0] = value;
        socketSeqLength_ = 0;
        socketSeqWanted_ = SequenceLength(value);
        return;
      }
      socketState_ = Parse::Ground;
      if (value == 0x00) return;
      ToService(kEsc);
      ToService(value);
      return;
    case Parse::Sequence:
      socketSeq_[1 + socketSeqLength_++] = value;
      if (socketSeqLength_ == socketSeqWanted_) {
        socketState_ = Parse::Ground;
        SocketSequence();
      }
      return;
  }
}

void LocalMinitel::SocketSequence() {
  const uint8_t kind = socketSeq_[0];
  if (kind == kPro1) {
    if (socketSeq_[1] == 0x70) Reply({kEsc, kPro2, 0x71, TerminalStatus()});
    if (socketSeq_[1] == 0x72) Reply({kEsc, kPro2, 0x73, OperatingStatus()});
    return;
  }
  if (kind == kPro2) {
    const uint8_t a = socketSeq_[1];
    const uint8_t b = socketSeq_[2];
    if (a == 0x6B) {
      // The speed changes right after the command; the answer goes out at
      // the new speed, or at the old one with the old code when refused.
      const uint32_t wanted = SpeedForCode(b);
      if (wanted != 0 && ModelSupports(model_, wanted)) socketSpeed_ = wanted;
      Reply({kEsc, kPro2, 0x75, CodeForSpeed(socketSpeed_)});
    } else if ((a == 0x69 || a == 0x6A) && b == 0x43) {
      SetScroll(a == 0x69, false);
      Reply({kEsc, kPro2, 0x73, OperatingStatus()});
    }
  }
  // PRO3 and every other request: consumed without an answer.
}

void LocalMinitel::SetScroll(bool on, bool tellSocket) {
  if (scrollMode_ == on) return;
  scrollMode_ = on;
  if (tellSocket) Reply({kSep, 0x56});
}

void LocalMinitel::FromService(uint8_t value) {
  if (!connected_) return;
  switch (serviceState_) {
    case Parse::Ground:
      if (value == kEsc)
        serviceState_ = Parse::Escape;
      else
        echo_.push_back(value);
      return;
    case Parse::Escape:
      if (value == kPro1 || value == kPro2 || value == kPro3) {
        serviceState_ = Parse::Sequence;
        serviceSeq_[0] = value;
        serviceSeqLength_ = 0;
        serviceSeqWanted_ = SequenceLength(value);
        return;
      }
      serviceState_ = Parse::Ground;
      echo_.push_back(kEsc);
      echo_.push_back(value);
      return;
    case Parse::Sequence:
      serviceSeq_[1 + serviceSeqLength_++] = value;
      if (serviceSeqLength_ == serviceSeqWanted_) {
        serviceState_ = Parse::Ground;
        ServiceSequence();
      }
      return;
  }
}

void LocalMinitel::ServiceSequence() {
  if (serviceSeq_[0] != kPro2 || serviceSeq_[2] != 0x43) return;
  if (serviceSeq_[1] == 0x69) SetScroll(true, true);
  if (serviceSeq_[1] == 0x6A) SetScroll(false, true);
}

}  // namespace sim
