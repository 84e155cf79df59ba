// The Minitel's routing: which of its modules (screen, keyboard, modem,
// socket) passes what it emits to which, as the PRO3 routing commands set it,
// and the status byte that reports it. The simulated Minitel keeps its own;
// the modem keeps the one it believes the Minitel holds.
#pragma once

#include <cstdint>

namespace korvan::vdt {

// The modules by their transmitter codes; the receiver code of a module is
// its transmitter code + 8.
enum class Module : uint8_t { Screen = 0x50, Keyboard = 0x51, Modem = 0x52, Socket = 0x53 };
constexpr uint8_t kReceiverOffset = 8;

// The PRO3 routing commands (a receiver, a transmitter), the PRO2 routing
// question (a receiver) and the PRO3 answer to both (the receiver, its status).
constexpr uint8_t kRoutingOff = 0x60;
constexpr uint8_t kRoutingOn = 0x61;
constexpr uint8_t kRoutingStatus = 0x62;
constexpr uint8_t kRoutingStatusReply = 0x63;

class MinitelRouting {
 public:
  // At power-on: the keyboard to the modem (whose loop-back, with no line,
  // is the local echo) and to the socket; the modem and the socket to the screen.
  MinitelRouting();

  bool Routes(Module from, Module to) const { return (links_[Index(to)] & Bit(from)) != 0; }
  // A PRO3 routing command's receiver and transmitter codes; false (nothing
  // changed) when either names no module.
  bool Set(bool on, uint8_t receiverCode, uint8_t transmitterCode);
  // The status byte of a receiver: 0x40 and a bit per transmitter routed to
  // it (screen 0x01, keyboard 0x02, modem 0x04, socket 0x08).
  uint8_t Status(Module to) const { return static_cast<uint8_t>(0x40 | links_[Index(to)]); }
  // The module a receiver code names; false when none.
  static bool ReceiverFromCode(uint8_t code, Module& module);
  bool operator==(const MinitelRouting&) const = default;

 private:
  static int Index(Module m) { return static_cast<uint8_t>(m) - static_cast<uint8_t>(Module::Screen); }
  static uint8_t Bit(Module m) { return static_cast<uint8_t>(1u << Index(m)); }
  uint8_t links_[4] = {};  // per receiver, a bit per transmitter
};

}  // namespace korvan::vdt
