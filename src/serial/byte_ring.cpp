// Ring memory from the DOS allocator.
#include "serial/byte_ring.h"

#include <cstdint>

#include "platform/dos_heap.h"

namespace korvan {

bool RingAllocate(ByteRing& ring, uint16_t size, pc::DosHeap& heap) {
  if (size == 0) size = 1;
  if (size > kMaxRingSize) size = kMaxRingSize;
  ring = ByteRing{};
  void* block = heap.Allocate(static_cast<uint32_t>(size) + 16);
  if (!block) return false;
  ring.block = static_cast<uint8_t*>(block);
  const uintptr_t start = reinterpret_cast<uintptr_t>(ring.block);
  ring.data = ring.block + ((16 - (start & 15)) & 15);
  ring.size = size;
  return true;
}

void RingFree(ByteRing& ring, pc::DosHeap& heap) {
  if (ring.block) heap.Free(ring.block);
  ring = ByteRing{};
}

}  // namespace korvan
