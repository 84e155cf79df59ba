// Budgeted allocation over the host heap.
#include "platform/dos_heap.h"

#include <cstdlib>
#include <cstring>

namespace pc {

void* DosHeap::Allocate(uint32_t size) {
  const uint64_t cost = Cost(size);
  if (used_ + cost > budget_) return nullptr;
  auto* block = static_cast<uint8_t*>(std::malloc(size + 16));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  used_ += static_cast<uint32_t>(cost);
  return block + 16;
}

void DosHeap::Free(void* p) {
  if (!p) return;
  auto* block = static_cast<uint8_t*>(p) - 16;
  uint32_t size;
  std::memcpy(&size, block, sizeof size);
  used_ -= Cost(size);
  std::free(block);
}

}  // namespace pc
