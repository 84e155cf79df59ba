// KORVAN's modem between three stand-ins on the virtual clock: the UART that
// hears it, the Minitel's device (what it was sent; what it says), and a
// service whose stream and end the test writes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fake_service.h"
#include "modem/modem_line.h"
#include "platform/machine.h"

namespace modem::test {

inline const std::string kReport = "\x13\x59\x13\x53";  // the carrier came or went
inline const std::string kEchoOff = "\x1b\x3b\x60\x58\x52";
inline const std::string kEchoOn = "\x1b\x3b\x61\x58\x52";
inline const std::string kProbe = "\x1b\x39\x70";
// The routing of the screen, the keyboard, the modem and the socket asked at the first call.
// A Minitel's answers to them at power-on.
inline const std::string kRoutingAtPowerOn =
    "\x1b\x3b\x63\x58\x4c\x1b\x3b\x63\x59\x40\x1b\x3b\x63\x5a\x42\x1b\x3b\x63\x5b\x42";
inline const std::string kAskRouting = "\x1b\x3a\x62\x58\x1b\x3a\x62\x59\x1b\x3a\x62\x5a\x1b\x3a\x62\x5b";
inline const std::string kStatusOffline = "\x1b\x3a\x71\x46";  // a Minitel whose own modem has no line

inline pc::LineFormat Format1200() { return pc::LineFormat{}; }

// KORVAN's UART: what it heard, and when.
struct Uart : pc::LineReceiver {
  explicit Uart(pc::Clock& c) : clock(c) {}
  void ReceiveFrame(uint8_t v, const pc::LineFormat&) override { ReceiveJudged(v, 0); }
  void ReceiveJudged(uint8_t v, uint8_t) override {
    bytes += static_cast<char>(v);
    times.push_back(clock.Now());
  }
  void SetModemInputs(uint8_t) override {}
  pc::LineFormat Format() const override { return format; }
  pc::Clock& clock;
  pc::LineFormat format = Format1200();
  std::string bytes;
  std::vector<pc::Nanos> times;
};

// The Minitel on its device.
struct Device : pc::SerialLine {
  void Transmit(uint8_t v, const pc::LineFormat&) override { heard += static_cast<char>(v); }
  void FormatChanged(const pc::LineFormat& f) override { format = f; }
  // What the Minitel sends: its keyboard, its answers.
  void Say(const std::string& bytes) {
    for (char c : bytes) receiver_->ReceiveJudged(static_cast<uint8_t>(c), 0);
  }
  // A character heard at another speed than the line's.
  void SayGarbled(uint8_t value) { receiver_->ReceiveJudged(value, pc::FrameErrors::Framing); }
  std::string heard;
  pc::LineFormat format;
};

// The modem between them, once per test (or per case of a table).
struct ModemRig {
  pc::Machine m;
  Uart uart{m.clock};
  std::shared_ptr<Device> device = std::make_shared<Device>();
  FakeService* service = nullptr;
  std::unique_ptr<ModemLine> line;
  std::vector<std::string> notices;
  std::vector<bool> sessions;

  ModemRig() {
    auto owned = std::make_unique<FakeService>();
    service = owned.get();
    line = std::make_unique<ModemLine>(m.clock, device, std::move(owned), "tcp:test:3615");
    line->Attach(&uart);
    line->notice = [this](const std::string& text) { notices.push_back(text); };
    line->sessionChanged = [this](bool online) { sessions.push_back(online); };
  }

  // What KORVAN's UART sends.
  void Send(const std::string& bytes) {
    for (char c : bytes) line->Transmit(static_cast<uint8_t>(c), uart.format);
  }
  void Run(double seconds) { m.RunFor(static_cast<pc::Nanos>(seconds * pc::kNanosPerSecond)); }
  pc::Nanos CharTime() const { return uart.format.CharTimeNs(); }

  // The set-up as KORVAN makes it at 1200 bit/s (the Minitel already at that
  // speed), then the quiet after which the modem dials: online.
  void SetUp1200() {
    line->ModemControl(true, true);
    Send(kProbe);
    device->Say(kStatusOffline);
    Run(1);
  }
  void ClearRecords() {
    uart.bytes.clear();
    uart.times.clear();
    device->heard.clear();
    service->received.clear();
    notices.clear();
  }
};

struct ModemTest : ::testing::Test, ModemRig {
  using ModemRig::Run;
};

}  // namespace modem::test
