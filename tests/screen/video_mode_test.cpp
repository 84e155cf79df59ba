// Choosing the display at start and giving the start mode back at the end,
// and the retrace wait through the colour adapter's status port.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace korvan {
namespace {

// Counts reads of the colour adapter's status port while passing them on.
class StatusPortSpy : public pc::IoDevice {
 public:
  explicit StatusPortSpy(pc::Video& video) : video_(video) {}
  uint8_t In(uint16_t port) override {
    ++reads;
    return video_.In(port);
  }
  void Out(uint16_t, uint8_t) override {}
  int reads = 0;

 private:
  pc::Video& video_;
};

TEST(InitVideo, KindOneSelectsMonochromeAndIgnoresRetraceWait) {
  pc::Machine machine;  // a colour adapter
  StatusPortSpy spy(machine.video);
  machine.ports.Map(pc::kCgaStatusPort, 1, &spy);
  TextScreen screen(machine);
  screen.ToolkitInit();
  EXPECT_EQ(screen.InitVideo(1, true), kDisplayMonochrome);
  EXPECT_EQ(machine.video.GetMode(), 7);
  EXPECT_EQ(screen.state().segment, 0xB000);
  EXPECT_FALSE(screen.state().retraceWait);
  screen.PutCell('M', 0, 0, 0x07);
  EXPECT_EQ(machine.memory.ReadWord(0xB000, 0), 0x074D);
  EXPECT_EQ(spy.reads, 0);
}

TEST(InitVideo, KindZeroFollowsTheEquipmentWord) {
  pc::MachineConfig mono;
  mono.monochrome = true;
  pc::Machine monoMachine(std::move(mono));
  TextScreen monoScreen(monoMachine);
  EXPECT_EQ(monoScreen.InitVideo(0, false), kDisplayMonochrome);
  EXPECT_EQ(monoMachine.video.GetMode(), 7);

  pc::Machine colourMachine;
  TextScreen colourScreen(colourMachine);
  EXPECT_EQ(colourScreen.InitVideo(0, false), kDisplayColour);
  EXPECT_EQ(colourMachine.video.GetMode(), 3);
  EXPECT_EQ(colourScreen.state().segment, 0xB800);
  // Any kind other than 1 is colour.
  EXPECT_EQ(colourScreen.InitVideo(9, false), kDisplayColour);
}

TEST(InitVideo, DoneVideoPutsTheStartModeBack) {
  pc::Machine machine;
  machine.SetVideoMode(7);
  TextScreen screen(machine);
  screen.ToolkitInit();
  screen.InitVideo(2, false);
  EXPECT_EQ(machine.video.GetMode(), 3);
  screen.DoneVideo();
  EXPECT_EQ(machine.video.GetMode(), 7);
}

TEST(InitVideo, RetraceWaitReadsTheStatusPortBeforeEachAccess) {
  pc::Machine machine;
  StatusPortSpy spy(machine.video);
  machine.ports.Map(pc::kCgaStatusPort, 1, &spy);
  TextScreen screen(machine);
  screen.InitVideo(2, true);
  EXPECT_TRUE(screen.state().retraceWait);
  // At least the end of one retrace and the start of the next, per cell.
  screen.PutCell('x', 0, 0, 0x07);
  EXPECT_GE(spy.reads, 2);
  spy.reads = 0;
  screen.PutString("abcd", 0, 0, 0x07);
  EXPECT_GE(spy.reads, 4 * 2);
  EXPECT_EQ(machine.video.Cell(3, 0), 0x0764);
  screen.InitVideo(2, false);
  spy.reads = 0;
  screen.PutString("abcd", 0, 0, 0x07);
  EXPECT_EQ(spy.reads, 0);
}

}  // namespace
}  // namespace korvan
