// The interrupt controllers: masks, priorities, in-service levels, EOI, cascade.
#include "platform/pic.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(Pic, MaskedRequestsWaitUntilUnmasked) {
  Pic pic;
  pic.Out(0x21, 0xFF);
  pic.Pulse(4);
  EXPECT_EQ(pic.PendingIrq(), -1);
  pic.Out(0x21, 0xEF);
  EXPECT_EQ(pic.PendingIrq(), 4);
}

TEST(Pic, HigherPriorityInServiceBlocksLowerUntilEoi) {
  Pic pic;
  pic.Out(0x21, 0x00);
  pic.Pulse(3);
  pic.Pulse(4);
  EXPECT_EQ(pic.Acknowledge(), 3);
  EXPECT_EQ(pic.PendingIrq(), -1);  // IRQ 4 waits behind IRQ 3 in service
  pic.Pulse(0);
  EXPECT_EQ(pic.Acknowledge(), 0);  // but IRQ 0 is above it
  pic.Out(0x20, 0x20);              // EOI ends the highest level: IRQ 0
  EXPECT_EQ(pic.InService(0), 0x08);
  pic.Out(0x20, 0x20);
  EXPECT_EQ(pic.Acknowledge(), 4);
}

TEST(Pic, LevelLinesAreWiredOrAndLatchOnRisingEdge) {
  Pic pic;
  pic.Out(0x21, 0x00);
  pic.SetLine(4, 1, true);
  pic.SetLine(4, 2, true);  // second source, line already high: no new edge
  EXPECT_EQ(pic.Acknowledge(), 4);
  pic.Out(0x20, 0x20);
  EXPECT_EQ(pic.PendingIrq(), -1);
  pic.SetLine(4, 1, false);
  pic.SetLine(4, 2, false);
  pic.SetLine(4, 2, true);  // a new rising edge
  EXPECT_EQ(pic.PendingIrq(), 4);
}

TEST(Pic, SlaveIrqsComeThroughTheCascadeAndNeedBothEois) {
  Pic pic;
  pic.Out(0x21, 0x00);
  pic.Out(0xA1, 0x00);
  pic.Pulse(11);
  pic.Pulse(3);
  EXPECT_EQ(pic.Acknowledge(), 11);  // IRQ 8-15 rank between 1 and 3
  EXPECT_EQ(pic.InService(0), 0x04);
  EXPECT_EQ(pic.InService(1), 0x08);
  pic.Out(0xA0, 0x20);
  EXPECT_EQ(pic.PendingIrq(), -1);  // the master still has the cascade in service
  pic.Out(0x20, 0x20);
  EXPECT_EQ(pic.Acknowledge(), 3);
}

TEST(Pic, MaskRegistersReadBackAndStartAsTheBiosLeftThem) {
  Pic pic;
  EXPECT_EQ(pic.In(0x21), Pic::kBiosMasterMask);
  EXPECT_EQ(pic.In(0xA1), Pic::kBiosSlaveMask);
  pic.Out(0x21, 0x5A);
  EXPECT_EQ(pic.In(0x21), 0x5A);
}

}  // namespace
}  // namespace pc
