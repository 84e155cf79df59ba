// Pages sent to the simulated Minitel through KORVAN's line on the virtual
// clock: the bytes as they are, at the line's speed, the Minitel's screen
// equal to the page as KORVAN decodes it, a page cut by Ctrl-Break that
// leaves the Minitel ready for the next one, and the wait between two pages.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "line/hooks.h"
#include "line/minitel_line.h"
#include "line/minitel_probe.h"
#include "line/output_delivered.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/uart8250.h"
#include "services/page_builder.h"
#include "settings/settings.h"
#include "sim/shown_page.h"
#include "sim/sim_com_line.h"
#include "vdt_send/page_sender.h"
#include "vdt_send/page_wait.h"
#include "videotex/decoder.h"
#include "videotex/page_text.h"

namespace korvan {
namespace {

using services::CharSize;
using services::Colour;
using services::PageBuilder;

// What the PC sent, each byte with its format and the time it left.
class Tap : public pc::SerialLine {
 public:
  Tap(pc::Clock& clock, pc::SerialLine& inner) : clock_(clock), inner_(inner) {}
  void Attach(pc::LineReceiver* r) override { inner_.Attach(r); }
  void Transmit(uint8_t v, const pc::LineFormat& f) override {
    sent.push_back({v, f.BitRate(), clock_.Now()});
    inner_.Transmit(v, f);
  }
  struct Sent {
    uint8_t value;
    uint32_t bitRate;
    pc::Nanos when;
  };
  std::vector<Sent> sent;

 private:
  pc::Clock& clock_;
  pc::SerialLine& inner_;
};

// COM1 of a virtual PC wired to a simulated Minitel 1B whose socket is at
// `socketSpeed`, never dialling by itself; its screen followed; KORVAN's
// line opened on it and the Minitel found and set to `lineSpeed`.
struct Rig {
  pc::Machine m;
  sim::SimComLine minitel;
  Tap tap{m.clock, minitel};
  pc::Uart8250 com1{m.clock, m.pic, 4, 1};
  pc::Console console{m};
  MinitelLine line{m, console};
  sim::ShownPage screen;
  size_t afterSetUp = 0;  // where the PC's bytes after the set-up begin in tap.sent
  pc::Nanos returnedAt = 0;  // when the last Send returned

  Rig(uint32_t socketSpeed, uint32_t lineSpeed) : minitel(m.clock, sim::MinitelModel::Minitel1B, socketSpeed) {
    minitel.modem().PowerOn(sim::Modem::FirstCall::ByUser);
    minitel.minitel().shown = [this](uint8_t v) { screen.Show(v, minitel.minitel().ScrollMode()); };
    m.ports.Map(0x3F8, 8, &com1);
    com1.Connect(&tap);
    console.Init();
    SerialInit(line.serial);
    InstallHooks(m, console, line.hooks);
    Settings settings;
    settings.portBase = 0x3F8;
    settings.irq = 4;
    EXPECT_TRUE(OpenMinitelLine(line, settings));
    line.setup.breakRequested = &line.hooks.breakRequested;
    EXPECT_TRUE(DetectMinitel(line.setup, SpeedIndexOf(lineSpeed), false));
    afterSetUp = tap.sent.size();
  }
  ~Rig() { com1.Connect(nullptr); }

  SendOutcome Send(const std::string& page) {
    std::FILE* f = fmemopen(const_cast<char*>(page.data()), page.size(), "rb");
    const SendOutcome outcome = SendPageFile(line, f);
    returnedAt = m.clock.Now();
    std::fclose(f);
    // The Minitel's screen takes the last byte; after a cut, what ends it leaves.
    m.RunFor(200 * pc::kNanosPerMilli);
    return outcome;
  }
  std::string SentSinceSetUp() const {
    std::string s;
    for (size_t i = afterSetUp; i < tap.sent.size(); ++i) s += static_cast<char>(tap.sent[i].value);
    return s;
  }
  // Ctrl-Break, as a Ctrl-C turned into it, this long from now.
  void BreakAfter(pc::Nanos delay) {
    m.clock.ScheduleAfter(delay, [this] { m.Int(pc::kIntCtrlBreak); });
  }
};

// Rows 1 to 24 as KORVAN's page shows them after the stream.
std::string PageText(const VideotexTerminal& t) {
  std::string text;
  for (uint8_t row = 1; row < kPageRows; ++row) (text += PageLineText(t, row).str()) += '\n';
  return text;
}

std::string DecodedText(const std::string& stream) {
  PageBuffer page;
  DrcsStore drcs;
  InitPageBuffer(&page);
  InitDrcsBuffer(&drcs);
  VideotexTerminal t{};
  InitTerminal(t, &page, &drcs);
  for (uint8_t b : kOpeningSequence) FeedByte(t, b);
  for (char c : stream) FeedByte(t, static_cast<uint8_t>(c));
  return PageText(t);
}

const uint8_t kArrow[10] = {0x00, 0x10, 0x18, 0xFC, 0xFE, 0xFC, 0x18, 0x10, 0x00, 0x00};

// A page with a little of everything a drawn page holds: sizes, colours,
// mosaics and their repetition, accents, downloaded characters, scroll mode.
std::string DrawnPage() {
  PageBuilder p;
  p.Clear().At(1, 2).Size(CharSize::DoubleSize).Ink(Colour::Yellow).Text("KORVAN");
  p.At(4, 1).Mosaic().Ink(Colour::Blue).Sextants(0x3F).Repeat(20).TextMode();
  p.At(6, 3).Inverse(true).Text("Caf\x82 cr\x88me").Inverse(false);
  p.DefineG0Shapes(0x21, &kArrow, 1).At(8, 5).UseDownloadedG0(true).Text("!!").UseDownloadedG0(false);
  p.ScrollMode(true).At(20, 1).Text("fin").ScrollMode(false);
  return p.bytes();
}

TEST(SendPageFile, ThePageGoesAsItIsAtTheLineSpeedAndShowsAsDrawn) {
  const struct {
    uint32_t socket;
    uint32_t line;
  } cases[] = {{1200, 1200}, {1200, 4800}, {4800, 300}};
  const std::string page = DrawnPage();
  for (const auto& c : cases) {
    Rig rig(c.socket, c.line);
    EXPECT_EQ(rig.Send(page), SendOutcome::Sent);
    EXPECT_EQ(rig.SentSinceSetUp(), page) << c.line;
    const auto& first = rig.tap.sent[rig.afterSetUp];
    const auto& last = rig.tap.sent.back();
    EXPECT_EQ(first.bitRate, c.line);
    EXPECT_EQ(last.bitRate, c.line);
    // At the line's pace: one frame after another, no faster.
    const pc::Nanos charTime = 10 * pc::kNanosPerSecond / c.line;
    EXPECT_GE(last.when - first.when, static_cast<pc::Nanos>(page.size() - 1) * charTime * 99 / 100) << c.line;
    EXPECT_EQ(PageText(rig.screen.terminal()), DecodedText(page)) << c.line;
    // The Minitel's speed put back at the close when it was changed.
    CloseMinitelLine(rig.line);
    EXPECT_EQ(rig.minitel.minitel().SocketSpeed(), c.socket) << c.line;
  }
}

TEST(SendPageFile, CtrlBreakCutsThePageAndTheMinitelTakesTheNextOne) {
  // Cut in the middle of loading downloaded characters: left there, the
  // Minitel would take the next page for more dots.
  std::vector<std::array<uint8_t, 10>> shapes(90);
  for (size_t i = 0; i < shapes.size(); ++i) shapes[i] = {static_cast<uint8_t>(i), 0x55, 0xAA};
  const std::string loading =
      PageBuilder().Clear().DefineG0Shapes(0x21, reinterpret_cast<const uint8_t(*)[10]>(shapes.data()), 90).bytes();
  Rig rig(4800, 1200);
  ASSERT_GT(loading.size(), 1000u);  // over eight seconds at 1200 bit/s
  const pc::Nanos start = rig.m.clock.Now();
  rig.BreakAfter(pc::kNanosPerSecond);
  EXPECT_EQ(rig.Send(loading), SendOutcome::Interrupted);
  EXPECT_LT(rig.returnedAt - start, pc::kNanosPerSecond + 2 * pc::kNanosPerMilli);
  const std::string sent = rig.SentSinceSetUp();
  const std::string afterCut("\0\0\0\0\x1f\x41\x41\x1b\x28\x40\x1b\x29\x63", 13);
  ASSERT_GT(sent.size(), afterCut.size());
  const size_t cut = sent.size() - afterCut.size();
  EXPECT_EQ(sent.substr(cut), afterCut);
  EXPECT_EQ(sent.substr(0, cut), loading.substr(0, cut));
  EXPECT_LT(cut, 150u);

  rig.line.hooks.breakRequested = false;
  // No positioning in it (a US would end the loading by itself).
  const std::string next = PageBuilder().Clear().Text("SUITE").bytes();
  EXPECT_EQ(rig.Send(next), SendOutcome::Sent);
  EXPECT_EQ(PageLineText(rig.screen.terminal(), 1).str(), "SUITE");
  CloseMinitelLine(rig.line);
  EXPECT_EQ(rig.minitel.minitel().SocketSpeed(), 4800u);
}

TEST(SendPageFile, APageCutWhileInDownloadedShapesLeavesTheNextInTheStandardSets) {
  // The page's text is in downloaded shapes, G0 and G1 both replaced, when
  // Ctrl-Break comes.
  std::vector<std::array<uint8_t, 10>> shapes(60);
  for (size_t i = 0; i < shapes.size(); ++i) shapes[i] = {0xFF, static_cast<uint8_t>(i)};
  const auto* loaded = reinterpret_cast<const uint8_t(*)[10]>(shapes.data());
  PageBuilder page;
  page.Clear().DefineG0Shapes(0x21, loaded, 60).UseDownloadedG0(true).Raw("\x1b\x29\x20\x43");
  for (int row = 1; row <= 24; ++row) page.At(row, 0).Text(std::string(39, 'A'));
  Rig rig(1200, 1200);
  const size_t loadingBytes = PageBuilder().Clear().DefineG0Shapes(0x21, loaded, 60).bytes().size();
  ASSERT_LT(loadingBytes + 100, page.bytes().size());
  // Cut well after the shapes were loaded and the sets replaced.
  rig.BreakAfter((loadingBytes + 60) * 10 * pc::kNanosPerSecond / 1200);
  EXPECT_EQ(rig.Send(page.bytes()), SendOutcome::Interrupted);
  ASSERT_GT(rig.SentSinceSetUp().size(), loadingBytes + 60);

  rig.line.hooks.breakRequested = false;
  const std::string next = PageBuilder().Clear().Text("Caf\x82 ").Mosaic().Sextants(0x3F).bytes();
  EXPECT_EQ(rig.Send(next), SendOutcome::Sent);
  const VideotexTerminal& shown = rig.screen.terminal();
  EXPECT_EQ(PageLineText(shown, 1).str(), "Caf\x82");
  EXPECT_EQ(shown.page->cells[1][5].character, 0x5F);  // the standard full block
  for (int column = 0; column < 6; ++column)
    EXPECT_EQ(shown.page->cells[1][column].attributes & attr::kDrcs, 0) << column;
}

TEST(WaitOutputDelivered, TheMinitelHasShownThePageBeforeItsSpeedIsPutBack) {
  const std::string page = DrawnPage();
  for (const auto& [socketSpeed, lineSpeed] : {std::pair{1200u, 4800u}, {4800u, 1200u}}) {
    Rig rig(socketSpeed, lineSpeed);
    EXPECT_EQ(rig.Send(page), SendOutcome::Sent);
    EXPECT_TRUE(WaitOutputDelivered(rig.line.setup, SpeedIndexOf(lineSpeed))) << lineSpeed;
    // The probe went after the page, at the page's speed, and was answered.
    const std::string sent = rig.SentSinceSetUp();
    EXPECT_EQ(sent.substr(0, page.size()), page);
    EXPECT_EQ(ShortString(sent.substr(page.size())).str(), StatusProbe().str()) << lineSpeed;
    EXPECT_EQ(rig.tap.sent.back().bitRate, lineSpeed);
    EXPECT_EQ(PageText(rig.screen.terminal()), DecodedText(page)) << lineSpeed;
    CloseMinitelLine(rig.line);
    EXPECT_EQ(rig.minitel.minitel().SocketSpeed(), socketSpeed) << lineSpeed;
  }
  // No Minitel answering (its cable pulled): the wait gives up on the
  // virtual clock instead of hanging.
  Rig rig(1200, 4800);
  rig.com1.Connect(nullptr);
  EXPECT_FALSE(WaitOutputDelivered(rig.line.setup, SpeedIndexOf(4800)));
}

TEST(SendPageFile, AFileThatCannotBeReadSaysWhy) {
  Rig rig(1200, 1200);
  std::FILE* directory = std::fopen(KORVAN_SOURCE_DIR, "rb");
  ASSERT_NE(directory, nullptr);
  EXPECT_EQ(SendPageFile(rig.line, directory), SendOutcome::ReadFailed);
  EXPECT_EQ(errno, EISDIR);
  std::fclose(directory);
  EXPECT_EQ(rig.SentSinceSetUp(), "");
}

// A device that goes away (a USB adapter pulled out) ends the page and the
// wait at once: nothing would ever answer on it.
TEST(SendPageFile, ALostDeviceEndsThePageAndTheWait) {
  Rig rig(1200, 1200);
  bool lost = false;
  rig.m.clock.ScheduleAfter(pc::kNanosPerSecond, [&lost] { lost = true; });
  const std::string page = PageBuilder().Clear().Text(std::string(1000, 'x')).bytes();
  std::FILE* f = fmemopen(const_cast<char*>(page.data()), page.size(), "rb");
  const pc::Nanos start = rig.m.clock.Now();
  EXPECT_EQ(SendPageFile(rig.line, f, [&lost] { return lost; }), SendOutcome::LineLost);
  std::fclose(f);
  EXPECT_LT(rig.m.clock.Now() - start, pc::kNanosPerSecond + 20 * pc::kNanosPerMilli);
  // Nothing left queued for the close to wait for.
  const pc::Nanos closing = rig.m.clock.Now();
  CloseMinitelLine(rig.line);
  EXPECT_LT(rig.m.clock.Now() - closing, 20 * pc::kNanosPerMilli);
  PageWait wait;
  wait.lineLost = [&lost] { return lost; };
  EXPECT_EQ(WaitForNextPage(rig.line, wait), WaitEnd::LineLost);
}

// The wait between two pages: what happens when, and how it ends.
TEST(WaitForNextPage, EndsOnTheFirstOfAKeyAPauseOrCtrlBreak) {
  constexpr pc::Nanos kSecond = pc::kNanosPerSecond;
  struct Case {
    const char* name;
    pc::Nanos pause;
    std::function<void(Rig&, bool& terminalKey)> events;
    WaitEnd end;
    pc::Nanos endsAt;  // after the wait began, within 20 ms
  };
  auto minitelKey = [](Rig& rig, pc::Nanos at, uint8_t key) {
    rig.m.clock.ScheduleAfter(at, [&rig, key] {
      rig.minitel.minitel().KeyPressed(key);
      rig.minitel.pump().Kick();
    });
  };
  const Case cases[] = {
      {"the pause", 2 * kSecond, [](Rig&, bool&) {}, WaitEnd::Pause, 2 * kSecond},
      {"a letter on the Minitel", pc::kNever, [&](Rig& r, bool&) { minitelKey(r, kSecond, 'a'); },
       WaitEnd::MinitelKey, kSecond},
      {"Suite on the Minitel, before the pause", 5 * kSecond,
       [&](Rig& r, bool&) {
         minitelKey(r, kSecond, 0x13);
         minitelKey(r, kSecond, 0x48);
       },
       WaitEnd::MinitelKey, kSecond},
      {"a connection report is no key", 2 * kSecond,
       [](Rig& r, bool&) {
         r.m.clock.ScheduleAfter(kSecond / 2, [&r] {
           r.minitel.minitel().Connect();
           r.minitel.pump().Kick();
         });
       },
       WaitEnd::Pause, 2 * kSecond},
      {"a key while the page settles is no key", 2 * kSecond, [&](Rig& r, bool&) { minitelKey(r, kSettleNs / 4, 'a'); },
       WaitEnd::Pause, 2 * kSecond},
      {"a key at the terminal", pc::kNever,
       [](Rig& r, bool& key) { r.m.clock.ScheduleAfter(3 * kSecond, [&key] { key = true; }); },
       WaitEnd::TerminalKey, 3 * kSecond},
      {"a key at the terminal while the page settles", kSecond,
       [](Rig& r, bool& key) { r.m.clock.ScheduleAfter(kSettleNs / 4, [&key] { key = true; }); },
       WaitEnd::Pause, kSecond},
      {"Ctrl-C", pc::kNever, [](Rig& r, bool&) { r.BreakAfter(4 * kSecond); }, WaitEnd::Interrupted,
       4 * kSecond},
  };
  for (const Case& c : cases) {
    Rig rig(1200, 1200);
    bool terminalKey = false;
    c.events(rig, terminalKey);
    PageWait wait;
    wait.pause = c.pause;
    wait.terminalKey = &terminalKey;
    const pc::Nanos start = rig.m.clock.Now();
    EXPECT_EQ(WaitForNextPage(rig.line, wait), c.end) << c.name;
    const pc::Nanos took = rig.m.clock.Now() - start;
    EXPECT_GE(took, c.endsAt) << c.name;
    EXPECT_LT(took, c.endsAt + 20 * pc::kNanosPerMilli) << c.name;
    EXPECT_FALSE(terminalKey) << c.name;
  }
}

}  // namespace
}  // namespace korvan
