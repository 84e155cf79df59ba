// KORVAN's own set-up of the line (the probe, the speed switch, the close)
// through the modem to a simulated Minitel whose modem has no line, on the
// virtual clock: the Minitel switched to the line's speed, its echo cut once
// the modem dials, the service's page on the Minitel's screen and in KORVAN's
// page alike, its keyboard to the service, and at the end its routing and
// its first speed back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "line/hooks.h"
#include "line/minitel_line.h"
#include "line/minitel_probe.h"
#include "line/poll_line.h"
#include "modem_fixture.h"
#include "platform/console.h"
#include "platform/uart8250.h"
#include "settings/settings.h"
#include "sim/modemless_com_line.h"
#include "sim/shown_page.h"
#include "videotex/page_text.h"

namespace modem::test {
namespace {

using sim::Module;

struct Rig {
  pc::Machine m;
  std::shared_ptr<sim::ModemlessComLine> minitel;
  FakeService* service = nullptr;
  std::unique_ptr<ModemLine> modem;
  pc::Uart8250 com1{m.clock, m.pic, 4, 1};
  pc::Console console{m};
  korvan::MinitelLine line{m, console};
  sim::ShownPage screen;
  bool ready = false;

  Rig(sim::MinitelModel model, uint32_t socketSpeed, uint32_t lineSpeed)
      : minitel(std::make_shared<sim::ModemlessComLine>(m.clock, model, socketSpeed)) {
    minitel->minitel().shown = [this](uint8_t v) { screen.Show(v, minitel->minitel().ScrollMode()); };
    auto owned = std::make_unique<FakeService>();
    service = owned.get();
    modem = std::make_unique<ModemLine>(m.clock, minitel, std::move(owned), "tcp:test:3615");
    m.ports.Map(0x3F8, 8, &com1);
    com1.Connect(modem.get());
    console.Init();
    korvan::SerialInit(line.serial);
    korvan::InstallHooks(m, console, line.hooks);
    korvan::Settings settings;
    settings.portBase = 0x3F8;
    settings.irq = 4;
    EXPECT_TRUE(korvan::OpenMinitelLine(line, settings));
    ready = korvan::DetectMinitel(line.setup, korvan::WantedSpeedIndex(lineSpeed), false);
    EXPECT_TRUE(korvan::AllocatePageBuffers(m, settings, line.buffers));
    korvan::InitPage(line, settings);
    line.terminal.display = false;
  }
  ~Rig() {
    korvan::CloseMinitelLine(line);
    com1.Connect(nullptr);
  }
  // The virtual PC runs; KORVAN's page takes what came.
  void Run(double seconds) {
    m.RunFor(static_cast<pc::Nanos>(seconds * pc::kNanosPerSecond));
    while (line.port.receiveRing.count != 0) korvan::PollLine(line.link);
  }
  bool EchoCut() const { return !minitel->minitel().routing().Routes(Module::Modem, Module::Screen); }
  std::string MinitelRow(uint8_t row) const { return korvan::PageLineText(screen.terminal(), row).str(); }
  std::string KorvanRow(uint8_t row) const { return korvan::PageLineText(line.terminal, row).str(); }
};

TEST(ModemSetUp, AtEachSpeedTheServicesPageShowsOnBothSidesAndEverythingIsPutBack) {
  struct Case {
    sim::MinitelModel model;
    uint32_t socketSpeed, lineSpeed;
  } cases[] = {
      {sim::MinitelModel::Minitel1B, 1200, 1200},
      {sim::MinitelModel::Minitel1B, 1200, 4800},
      {sim::MinitelModel::Minitel2, 4800, 9600},
      {sim::MinitelModel::Minitel2, 9600, 1200},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.socketSpeed) + " -> " + std::to_string(c.lineSpeed);
    Rig rig(c.model, c.socketSpeed, c.lineSpeed);
    ASSERT_TRUE(rig.ready) << name;
    EXPECT_EQ(rig.minitel->minitel().SocketSpeed(), c.lineSpeed) << name;
    rig.Run(1);
    ASSERT_EQ(rig.modem->state(), ModemLine::State::Online) << name;
    EXPECT_TRUE(rig.EchoCut()) << name;

    rig.service->Speak("\x0c" "Bonjour\x1f\x43\x41" "Nom : ");
    rig.Run(1);
    EXPECT_EQ(rig.MinitelRow(1), "Bonjour") << name;
    EXPECT_EQ(rig.KorvanRow(1), "Bonjour") << name;
    EXPECT_EQ(rig.KorvanRow(3), "Nom :") << name;

    // Typed on the Minitel: to the service only, shown once it echoes.
    rig.minitel->PressKeys("ab");
    rig.Run(0.2);
    EXPECT_EQ(rig.service->received, "ab") << name;
    EXPECT_EQ(rig.MinitelRow(3), "Nom :") << name << ": no local echo";
    rig.service->Speak("ab");
    rig.Run(0.2);
    EXPECT_EQ(rig.MinitelRow(3), "Nom : ab") << name;
    EXPECT_EQ(rig.KorvanRow(3), "Nom : ab") << name;

    korvan::CloseMinitelLine(rig.line);
    rig.m.RunFor(pc::kNanosPerSecond);
    EXPECT_FALSE(rig.EchoCut()) << name;
    EXPECT_EQ(rig.minitel->minitel().SocketSpeed(), c.socketSpeed) << name;
    EXPECT_EQ(rig.service->disconnects, 1) << name;
  }
}

// What a hostile service sends, on the Minitel's own firmware: a reset, the
// routing commands that would cut the socket off, a speed command, a stream
// cut inside a
// position. The Minitel stays KORVAN's, and its decoder and KORVAN's page
// are outside any sequence once the session is over.
TEST(ModemSetUp, AHostileServiceCannotCutTheMinitelOff) {
  Rig rig(sim::MinitelModel::Minitel1B, 1200, 1200);
  ASSERT_TRUE(rig.ready);
  rig.Run(1);
  ASSERT_EQ(rig.modem->state(), ModemLine::State::Online);
  const auto& routing = rig.minitel->minitel().routing();

  rig.service->Speak("\x1b\x39\x7f");  // a reset: the echo comes back...
  rig.Run(0.5);
  EXPECT_TRUE(rig.EchoCut()) << "...and is cut again";
  EXPECT_EQ(rig.service->received, "") << "the reset report is no key";

  rig.service->Speak("\x1b\x3b\x60\x5b\x51\x1b\x3b\x60\x58\x53");
  rig.Run(0.5);
  EXPECT_TRUE(routing.Routes(Module::Keyboard, Module::Socket));
  EXPECT_TRUE(routing.Routes(Module::Socket, Module::Screen));
  EXPECT_EQ(rig.service->received, "\x1b\x3b\x63\x5b\x40\x1b\x3b\x63\x58\x40") << "answered as if obeyed";
  rig.service->received.clear();
  rig.service->Speak("\x1b\x3a\x6b\x76");  // 4800 bit/s: the line would not follow
  rig.Run(0.5);
  EXPECT_EQ(rig.minitel->minitel().SocketSpeed(), 1200u);
  EXPECT_EQ(rig.service->received, "\x1b\x3a\x75\x64") << "refused, as a Minitel that cannot";
  rig.minitel->PressKeys("k");
  rig.Run(0.2);
  EXPECT_EQ(rig.service->received.back(), 'k') << "the keys still reach the service";

  rig.service->Speak("\x0c" "Nom : \x1f\x4a");
  rig.Run(0.5);
  rig.service->Drop("gone");
  rig.Run(0.5);
  EXPECT_EQ(rig.modem->state(), ModemLine::State::Offline);
  EXPECT_EQ(rig.screen.terminal().state, korvan::DecoderState::Ground);
  EXPECT_EQ(rig.line.terminal.state, korvan::DecoderState::Ground);
  EXPECT_FALSE(rig.EchoCut());
  EXPECT_EQ(rig.MinitelRow(1), "Nom :");
  EXPECT_EQ(rig.KorvanRow(1), "Nom :");
}

TEST(ModemSetUp, AMinitel1BAskedFor9600IsNotReadyAndNamesTheSpeed) {
  Rig rig(sim::MinitelModel::Minitel1B, 1200, 9600);
  EXPECT_FALSE(rig.ready);
  EXPECT_EQ(rig.minitel->minitel().SocketSpeed(), 1200u);
  EXPECT_EQ(korvan::NotReadyText(rig.line.setup, korvan::WantedSpeedIndex(9600)).str(),
            "Minitel local non pr\x88t \x85 9600 bit/s");
  rig.Run(3);
  EXPECT_EQ(rig.service->connects, 0);
}

}  // namespace
}  // namespace modem::test
