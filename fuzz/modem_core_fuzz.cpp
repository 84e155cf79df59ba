// Fuzz target: KORVAN's modem between the simulated Minitel's firmware (its
// modem with no line), a service and KORVAN's UART, with bytes from the
// three interleaved at random on the virtual clock. No answer may reach a
// party that asked for none, and once the line is closed the Minitel's
// routing is as it was before the session.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/modem/fake_service.h"
#include "modem/modem_line.h"
#include "platform/machine.h"
#include "sim/modemless_com_line.h"
#include "videotex/protocol_splitter.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "modem invariant broken: %s\n", what);
    std::abort();
  }
}

namespace vdt = korvan::vdt;

// KORVAN's UART: counts the status answers it hears.
struct Uart : pc::LineReceiver {
  void ReceiveFrame(uint8_t v, const pc::LineFormat&) override { ReceiveJudged(v, 0); }
  void ReceiveJudged(uint8_t v, uint8_t errors) override {
    if (errors == 0 && heard.Feed(static_cast<uint8_t>(v & 0x7F)) == vdt::ProtocolSplitter::Result::Sequence &&
        heard.sequence()[0] == vdt::kPro2 && heard.sequence()[1] == vdt::pro::kTerminalStatusReply)
      ++statusAnswers;
  }
  void SetModemInputs(uint8_t) override {}
  pc::LineFormat Format() const override { return pc::LineFormat{}; }
  vdt::ProtocolSplitter heard;
  int statusAnswers = 0;
};

// What KORVAN may send: the pieces a program and its scripts send.
const std::string kKorvanPieces[] = {"\x1b\x39\x70", "\x1b\x39\x72", "A", "\x13\x41", "\x13\x49", std::string(1, '\0')};
// What the Minitel's keyboard may send.
const std::string kKeys[] = {"a", "\x13\x41", "\x13\x49", "\x13\x47"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::Machine m;
  auto minitel = std::make_shared<sim::ModemlessComLine>(m.clock, sim::MinitelModel::Minitel2, 1200);
  auto owned = std::make_unique<modem::test::FakeService>();
  modem::test::FakeService* service = owned.get();
  modem::ModemLine line(m.clock, minitel, std::move(owned), "fuzz");
  Uart uart;
  line.Attach(&uart);
  line.ModemControl(true, true);
  const auto routingAtStart = minitel->minitel().routing();

  int korvanProbes = 0;
  int serviceIdentities = 0;
  vdt::ProtocolSplitter fromService;
  size_t i = 0;
  while (i + 1 < size) {
    const uint8_t op = data[i++];
    const uint8_t arg = data[i++];
    switch (op % 5) {
      case 0: {  // KORVAN sends a piece
        const std::string& piece = kKorvanPieces[arg % std::size(kKorvanPieces)];
        if (piece == "\x1b\x39\x70") ++korvanProbes;
        for (char c : piece) line.Transmit(static_cast<uint8_t>(c), pc::LineFormat{});
        break;
      }
      case 1: {  // the service speaks
        const uint8_t v = static_cast<uint8_t>(arg & 0x7F);
        if (fromService.Feed(v) == vdt::ProtocolSplitter::Result::Sequence) {
          const uint8_t* seq = fromService.sequence();
          if (seq[0] == vdt::kPro1 && seq[1] == vdt::pro::kIdentity) ++serviceIdentities;
        }
        service->Speak(std::string(1, static_cast<char>(v)));
        break;
      }
      case 2:  // the Minitel's keyboard
        minitel->PressKeys(kKeys[arg % std::size(kKeys)]);
        break;
      case 3:  // time passes
        m.RunFor(static_cast<pc::Nanos>(arg) * pc::kNanosPerMilli);
        break;
      case 4:
        if (arg < 8) service->Drop("gone");
        break;
    }
  }
  m.RunFor(3 * pc::kNanosPerSecond);
  // KORVAN never hears more status answers than it asked for, nor the
  // service more identities than it asked for.
  Check(uart.statusAnswers <= korvanProbes, "a status answer KORVAN did not ask for");
  int identities = 0;
  for (char c : service->received) identities += c == 0x01;
  Check(identities <= serviceIdentities, "an identity the service did not ask for");
  line.ModemControl(false, false);
  m.RunFor(pc::kNanosPerSecond);
  Check(line.state() == modem::ModemLine::State::Offline, "still in a session with the line closed");
  Check(minitel->minitel().routing() == routingAtStart, "the Minitel's routing not put back");
  Check(minitel->minitel().SocketSpeed() == 1200, "the Minitel left at another speed");
  return 0;
}
