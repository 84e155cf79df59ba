// Budgeted allocation over the host heap.
#include "platform/dos_heap.h"

#include <cstddef>
#include <cstdlib>

namespace pc {

// The host's header; what a block costs the budget is Cost(), whatever this takes.
struct alignas(std::max_align_t) DosHeap::BlockHeader {
  uint32_t size;
  BlockHeader* prev;
  BlockHeader* next;
};

DosHeap::~DosHeap() {
  while (live_) {
    BlockHeader* next = live_->next;
    std::free(live_);
    live_ = next;
  }
}

void* DosHeap::Allocate(uint32_t size) {
  const uint64_t cost = Cost(size);
  if (used_ + cost > budget_) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (!header) return nullptr;
  header->size = size;
  header->prev = nullptr;
  header->next = live_;
  if (live_) live_->prev = header;
  live_ = header;
  used_ += static_cast<uint32_t>(cost);
  return header + 1;
}

void DosHeap::Free(void* p) {
  if (!p) return;
  BlockHeader* header = static_cast<BlockHeader*>(p) - 1;
  if (header->prev) header->prev->next = header->next;
  else live_ = header->next;
  if (header->next) header->next->prev = header->prev;
  used_ -= Cost(header->size);
  std::free(header);
}

}  // namespace pc
