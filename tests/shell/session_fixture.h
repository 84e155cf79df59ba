// KORVAN's session on a headless machine: the shell set up as start-up leaves
// it (hooks, colour display, the line open at 1200 bit/s on COM1) with a tap
// on COM1's socket, so a test sends the line's bytes itself, pushes keys and
// looks at video memory from events of the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/machine.h"
#include "platform/uart8250.h"
#include "screen/text_screen.h"
#include "line/hooks.h"
#include "shell/line_fixture.h"
#include "line/link.h"
#include "shell/startup.h"

namespace korvan {

struct SessionRig {
  pc::Machine m;
  TapLine tap;
  pc::Uart8250 com1{m.clock, m.pic, 4, 1};
  Shell shell{m};
  pc::Nanos next = 0;  // when the next scripted event happens

  explicit SessionRig(pc::MachineConfig config = {}) : m(std::move(config)) {
    m.ports.Map(0x3F8, 8, &com1);
    com1.Connect(&tap);
    shell.console.Init();
    shell.screen.ToolkitInit();
    SerialInit(shell.minitel.serial);
    InstallHooks(m, shell.console, shell.minitel.hooks);
    EXPECT_TRUE(AllocatePageBuffers(m, shell.settings, shell.minitel.buffers));
    shell.screen.InitVideo(kDisplayColour, false);
    shell.settings.portBase = 0x3F8;
    shell.settings.irq = 4;
    EXPECT_TRUE(LinkOpen(shell.minitel.serial, 0x3F8, 4, kLinkDivisor1200, pc::kFrame7E1, 8192, 8192, shell.minitel.port));
  }
  ~SessionRig() { LinkClose(shell.minitel.serial, shell.minitel.port); }
  SessionRig(const SessionRig&) = delete;
  SessionRig& operator=(const SessionRig&) = delete;

  // Runs `action` `ms` milliseconds after the previous scripted event.
  void Then(uint32_t ms, std::function<void()> action) {
    if (next < m.clock.Now()) next = m.clock.Now();
    next += ms * pc::kNanosPerMilli;
    m.clock.ScheduleAt(next, std::move(action));
  }
  void Keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) m.keyboard.Push(k);
  }
  // The bytes arrive on the line one character time after another.
  void Receive(const std::string& bytes) {
    const pc::LineFormat format;
    pc::Nanos at = m.clock.Now();
    for (unsigned char c : bytes) {
      at += format.CharTimeNs() + pc::kNanosPerMilli;
      m.clock.ScheduleAt(at, [this, c, format] { tap.receiver()->ReceiveFrame(c, format); });
    }
  }
  // Ends the session at the next scripted step: Esc, then "c" once the quit
  // box shows (keys typed before it shows are no answer to it).
  void QuitThen(uint32_t ms) {
    Then(ms, [this] {
      Keys({27});
      AnswerQuitBox(2000);
    });
  }
  void AnswerQuitBox(int tries) {
    if (tries == 0) return;
    m.clock.ScheduleAfter(5 * pc::kNanosPerMilli, [this, tries] {
      if (RowText(10, 19, 42).find("Quitter KORVAN") != std::string::npos)
        Keys({'c'});
      else
        AnswerQuitBox(tries - 1);
    });
  }

  std::string RowText(int row, int column, int width) const {
    std::string s;
    for (int c = column; c < column + width; ++c) s += static_cast<char>(m.video.Cell(c, row) & 0xFF);
    return s;
  }
  uint8_t Attr(int column, int row) const { return static_cast<uint8_t>(m.video.Cell(column, row) >> 8); }
  // The one attribute of a run of cells, or 0xFF when they differ.
  uint8_t RunAttr(int row, int column, int width) const {
    const uint8_t a = Attr(column, row);
    for (int c = column; c < column + width; ++c)
      if (Attr(c, row) != a) return 0xFF;
    return a;
  }
  bool PauseLit() const { return RunAttr(21, 23, 16) == 0x70; }
  bool ScriptLit() const { return RunAttr(16, 4, 15) == 0x70; }
  std::string Counter() const { return RowText(14, 14, 4); }
};

struct SessionFixture : ::testing::Test, SessionRig {};

}  // namespace korvan
