// A service the test (or the fuzzer) writes: its stream, its end, what it
// was sent. No sockets, no gtest.
#pragma once

#include <deque>
#include <string>

#include "services/service.h"

namespace modem::test {

struct FakeService : services::Service {
  void Connect() override {
    ++connects;
    up = !refuse;
    gone = refuse;
    Ready();
  }
  void Disconnect() override {
    ++disconnects;
    up = false;
    gone = true;
    stream.clear();
  }
  bool Established() const override { return up; }
  void Send(uint8_t v) override { received += static_cast<char>(v); }
  Take Receive(uint8_t& v) override {
    if (!stream.empty()) {
      v = static_cast<uint8_t>(stream.front());
      stream.pop_front();
      return Take::Byte;
    }
    return gone ? Take::Gone : Take::None;
  }
  const std::string& GoneReason() const override { return reason; }
  void Speak(const std::string& bytes) {
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    Ready();
  }
  void Drop(const std::string& why) {
    up = false;
    gone = true;
    reason = why;
    Ready();
  }

  bool up = false, gone = false, refuse = false;
  int connects = 0, disconnects = 0;
  std::deque<char> stream;
  std::string received, reason;
};

}  // namespace modem::test
