// The virtual PC's first megabyte: zero wherever the machine has written
// nothing, up to the last byte of the last segment.
#include <gtest/gtest.h>

#include "platform/machine.h"

namespace pc {
namespace {

TEST(RealMemory, AFreshMachineHoldsZeroWhereNothingWasWritten) {
  Machine m;
  const struct {
    uint16_t segment, offset;
  } untouched[] = {
      {0x0000, 0x0000}, {0x0000, 0x03FF}, {0x0040, 0x00FF}, {0x1000, 0x0000},
      {0x9FFF, 0x000F}, {0xA000, 0x1234}, {0xF000, 0xFFF0}, {0xFFFF, 0xFFFF},
  };
  for (const auto& a : untouched) EXPECT_EQ(m.memory.ReadDword(a.segment, static_cast<uint16_t>(a.offset & ~3)), 0u)
      << std::hex << a.segment << ":" << a.offset;
  EXPECT_EQ(m.memory.ReadByte(0xFFFF, 0xFFFF), 0u);
  // What the machine does write is there, and a write reads back anywhere.
  EXPECT_EQ(m.EquipmentWord(), 0x0020);
  m.memory.WriteByte(0xFFFF, 0xFFFF, 0x5A);
  EXPECT_EQ(m.memory.ReadByte(0xFFFF, 0xFFFF), 0x5A);
}

}  // namespace
}  // namespace pc
