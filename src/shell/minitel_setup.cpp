// The status probe, the speed search and the speed command.
#include "shell/minitel_setup.h"

#include <string_view>

#include "platform/console.h"
#include "platform/machine.h"
#include "screen/screen_types.h"
#include "screen/text_screen.h"
#include "shell/dialogs.h"
#include "shell/link.h"

namespace korvan {

ShortString StatusProbe() { return ShortString(std::string_view("\0\0\0\0\x1b\x39\x70\0\0\0\0", 11)); }

ShortString StatusReplyPattern() { return ShortString(std::string_view("\x1b\x3a\x71\0", 4)); }

ShortString SpeedCommand(uint8_t speedIndex) {
  ShortString s(std::string_view("\0\0\0\0\x1b\x3a\x6b", 7));
  s.Append(kSpeedTable[speedIndex].code);
  return s;
}

uint16_t ReplyTimeout(bool slow, uint8_t speedIndex, uint16_t count) {
  const uint32_t perSecond = 11520u / kSpeedTable[speedIndex].divisor;
  return static_cast<uint16_t>(((count + 4u) * 18u) / perSecond + (slow ? 6u : 3u));
}

bool WaitForReply(MinitelSetup& setup, const ShortString& pattern, uint16_t interCharLimit, uint16_t overallLimit,
                  ShortString& received) {
  pc::Machine& m = setup.driver.machine;
  const int length = pattern.Length();
  ShortString result(std::string(static_cast<size_t>(length), '\0'));
  int i = 0;
  const uint32_t start = setup.readTicks();
  while (i < length) {
    const uint32_t charStart = setup.readTicks();
    uint8_t b = 0;
    for (;;) {
      const uint32_t now = setup.readTicks();
      if (now - charStart >= interCharLimit || now - start >= overallLimit) return false;
      if (!SerialReceive(setup.port, b)) {
        m.WaitForInterrupt();
        continue;
      }
      if (b != 0) break;
    }
    ++i;
    const uint8_t want = pattern.At(i);
    if (want != 0 && want != b) {
      // The match starts again, possibly at this very byte.
      i = (pattern.At(1) == 0 || pattern.At(1) == b) ? 1 : 0;
      if (i == 1) result.Set(1, b);
    } else {
      result.Set(i, b);
    }
  }
  received = result;
  return true;
}

namespace {

// The UART's speed for the next probe. A line without IRQ is polled from the
// timer: its rate follows the speed, so that the poll still outpaces the
// characters (at 4800 bit/s the rate chosen for 1200 would lose most of a
// reply to overruns).
void SetLineSpeed(MinitelSetup& setup, uint8_t index) {
  const uint16_t divisor = kSpeedTable[index].divisor;
  SerialSetDivisor(setup.driver, setup.port, divisor);
  if (setup.port.irq != 0 || setup.driver.hookState == kPollHookInactive) return;
  const uint8_t shift = PollShiftForDivisor(divisor);
  if (shift == setup.driver.hookState) return;
  SerialPollStop(setup.driver);
  SerialPollStart(setup.driver, shift);
}

}  // namespace

bool DetectMinitel(MinitelSetup& setup, uint8_t wanted, bool slow) {
  bool tried[5] = {};
  int k = 0;
  uint8_t cur = wanted;
  for (;;) {
    tried[cur] = true;
    LinkFlush(setup.driver, setup.port);
    SetLineSpeed(setup, cur);
    LinkSend(setup.driver, StatusProbe(), setup.port);
    LinkDrain(setup.driver, setup.port);
    const uint16_t t = ReplyTimeout(slow, cur, 4);
    ShortString reply;
    if (WaitForReply(setup, StatusReplyPattern(), t, static_cast<uint16_t>(4 * t), reply)) {
      if (cur == wanted) return true;
      if (setup.originalSpeed == kSpeedNeverChanged) setup.originalSpeed = cur;
      LinkSend(setup.driver, SpeedCommand(wanted), setup.port);
      LinkDrain(setup.driver, setup.port);
      setup.console.Delay(200);
      cur = wanted;
      continue;
    }
    if (setup.originalSpeed != kSpeedNeverChanged) return false;
    while (k < 5 && tried[kSpeedSearchOrder[k]]) ++k;
    if (k >= 5) return false;
    cur = kSpeedSearchOrder[k];
  }
}

void RestoreMinitelSpeed(MinitelSetup& setup) {
  if (setup.originalSpeed == kSpeedNeverChanged) return;
  LinkSend(setup.driver, SpeedCommand(setup.originalSpeed), setup.port);
  LinkDrain(setup.driver, setup.port);
  setup.console.Delay(200);
}

bool PrepareLocalMinitel(MinitelSetup& setup, TextScreen& screen, KeyInput& keys, bool ignoreLocalMinitel,
                         bool slowInit) {
  if (ignoreLocalMinitel) return true;
  const ScreenRect box{12, 10, 56, 3};
  screen.SaveRegion(box);
  screen.ClearRect(box, kColors.normal);
  screen.DrawFrame(box, kDoubleFrame, kColors.normal);
  screen.PutString(CentreText("Un instant ...", 54, ' '), 13, 11, kColors.bright);
  bool ready = false;
  for (int attempt = 1;; ++attempt) {
    if (DetectMinitel(setup, kSpeed1200, slowInit || attempt > 2)) {
      ready = true;
      break;
    }
    if (ChoiceBox(screen, keys, "", "Minitel local non pr\x88t", "", false) != kChoiceReprise) break;
  }
  screen.RestoreRegion();
  return ready;
}

}  // namespace korvan
