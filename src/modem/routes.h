// Where each piece goes while KORVAN is the Minitel's modem: one table for
// the three parties (KORVAN on the virtual PC, the Minitel on its serial
// socket, the service) and the modem between them. Each row says all of a
// piece's routing; one pump reads it.
#pragma once

#include <cstdint>

namespace modem {

// Party::Minitel as an asker: nobody asked (the Minitel spoke on its own).
enum class Party : uint8_t { Korvan, Minitel, Service, Modem };

// What a piece is, as the modem reads each stream.
enum class Kind : uint8_t {
  Plain,         // text, attributes, keys: the stream itself
  Padding,       // NUL from KORVAN: the set-up's padding
  Protocol,      // a PRO1, PRO2 or PRO3 sequence: for the Minitel
  CutOff,        // a service's command that would cut the Minitel off the modem
  Answer,        // the Minitel's answer to a request
  ModeAnswer,    // its operating status (page or scroll mode...)
  ResetReport,   // SEP 0x5E, 0x70 or 0x71: the Minitel has reset
  Garbled,       // a character heard with a parity or framing error
  ConnexionFin,  // SEP 0x49, from KORVAN or the Minitel: the modem's own key
  Echoed,        // typed on a Minitel that shows it itself (a service that does not echo)
};

enum class When : uint8_t { Offline, Online, Always };

// Each destination as a bit.
constexpr uint8_t Bit(Party p) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(p)); }
constexpr uint8_t kDropped = 0;

struct Route {
  Party from;
  Kind kind;
  When when;
  Party asker;  // answers only: whom the Minitel answered
  uint8_t to;   // Bit()s; kDropped: nowhere
  bool asks;    // the sender awaits the Minitel's answer to it
  bool hold;    // waits until the service's stream stands between two sequences
  bool status;  // the terminal status rewritten with the session's state
};

constexpr Party kAny = Party::Modem;  // the asker column of a row that is no answer
constexpr uint8_t kMinitel = Bit(Party::Minitel);
constexpr uint8_t kKorvan = Bit(Party::Korvan);
constexpr uint8_t kService = Bit(Party::Service);
constexpr uint8_t kModem = Bit(Party::Modem);

// Offline the modem stands aside, as the Minitel's own modem with no line:
// KORVAN and the Minitel talk as when wired straight together. A piece with
// no row is dropped.
inline constexpr Route kRoutes[] = {
    // from            kind                 when          asker           to
    // asks   hold   status
    // The service's stream is shown on the Minitel and followed in KORVAN's
    // page.
    {Party::Service, Kind::Plain, When::Online, kAny, kMinitel | kKorvan, false, false, false},
    {Party::Service, Kind::Protocol, When::Online, kAny, kMinitel, true, false, false},
    // Refused (a routing that takes the socket away, a speed the line does
    // not follow): the modem answers it as a Minitel would.
    {Party::Service, Kind::CutOff, When::Online, kAny, kModem, false, false, false},
    // What the Minitel's keyboard sends (the local echo is cut: the service
    // echoes).
    {Party::Minitel, Kind::Plain, When::Online, kAny, kService, false, false, false},
    {Party::Minitel, Kind::Plain, When::Offline, kAny, kKorvan, false, false, false},
    // Shown by the Minitel itself: KORVAN's page too, between two of the
    // service's sequences as on the Minitel's screen.
    {Party::Minitel, Kind::Echoed, When::Online, kAny, kService | kKorvan, false, true, false},
    {Party::Minitel, Kind::ConnexionFin, When::Always, kAny, kModem, false, false, false},
    // A reset brought the echo back: the modem cuts it again. Never a key.
    {Party::Minitel, Kind::ResetReport, When::Online, kAny, kModem, false, false, false},
    {Party::Minitel, Kind::ResetReport, When::Offline, kAny, kKorvan, false, false, false},
    // The Minitel answering at a speed the line has not taken yet: the
    // program setting it up sees it as it is; a service never.
    {Party::Minitel, Kind::Garbled, When::Offline, kAny, kKorvan, false, false, false},
    // Answers, to whoever asked, into KORVAN's page between two of the
    // service's sequences as the service's own bytes are.
    {Party::Minitel, Kind::Answer, When::Always, Party::Korvan, kKorvan, false, true, true},
    {Party::Minitel, Kind::Answer, When::Online, Party::Service, kService, false, false, false},
    {Party::Minitel, Kind::Answer, When::Offline, Party::Minitel, kKorvan, false, false, false},
    // What the Minitel tells the modem of its routing: what the end puts back.
    {Party::Minitel, Kind::Answer, When::Always, Party::Modem, kModem, false, false, false},
    {Party::Minitel, Kind::ModeAnswer, When::Always, Party::Korvan, kKorvan, false, true, false},
    // The page follows the Minitel's mode as the screen does.
    {Party::Minitel, Kind::ModeAnswer, When::Online, Party::Service, kService | kKorvan, false, true, false},
    {Party::Minitel, Kind::ModeAnswer, When::Offline, Party::Minitel, kKorvan, false, false, false},
    // What KORVAN and its scripts send: typed on the Minitel as it were.
    {Party::Korvan, Kind::Plain, When::Online, kAny, kService, false, false, false},
    {Party::Korvan, Kind::Plain, When::Offline, kAny, kMinitel, false, true, false},
    {Party::Korvan, Kind::Padding, When::Offline, kAny, kMinitel, false, true, false},
    {Party::Korvan, Kind::Protocol, When::Always, kAny, kMinitel, true, true, false},
    {Party::Korvan, Kind::ConnexionFin, When::Always, kAny, kModem, false, false, false},
    // The modem's own routing commands.
    {Party::Modem, Kind::Protocol, When::Always, kAny, kMinitel, true, true, false},
};

// The row for a piece; null when it has none (dropped).
constexpr const Route* FindRoute(Party from, Kind kind, bool online, Party asker = kAny) {
  const bool answer = kind == Kind::Answer || kind == Kind::ModeAnswer;
  for (const Route& r : kRoutes) {
    if (r.from != from || r.kind != kind) continue;
    if (r.when != When::Always && (r.when == When::Online) != online) continue;
    if (answer && r.asker != asker) continue;
    return &r;
  }
  return nullptr;
}

}  // namespace modem
