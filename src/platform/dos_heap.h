// The DOS memory allocator: the program's dynamic blocks (rings, variables,
// labels, saved regions, script files) come out of a budget in the order of
// conventional memory. Running out gives the caller no memory, never an
// exception, so every "no memory" path of the program is real and testable.
#pragma once

#include <cstdint>

namespace pc {

class DosHeap {
 public:
  static constexpr uint32_t kDefaultBudget = 512 * 1024;

  explicit DosHeap(uint32_t budget = kDefaultBudget) : budget_(budget) {}
  // What the program still holds goes back when the heap goes, as DOS takes
  // back a program's memory when it ends.
  ~DosHeap();
  DosHeap(const DosHeap&) = delete;
  DosHeap& operator=(const DosHeap&) = delete;

  // A block of size bytes, or nullptr when the budget cannot hold it.
  void* Allocate(uint32_t size);
  void Free(void* block);

  uint32_t Budget() const { return budget_; }
  void SetBudget(uint32_t budget) { budget_ = budget; }
  uint32_t Used() const { return used_; }
  uint32_t Available() const { return used_ >= budget_ ? 0 : budget_ - used_; }

  // What a block of size bytes costs: whole paragraphs plus one for the arena header.
  static uint32_t Cost(uint32_t size) { return ((size + 15) & ~15u) + 16; }

 private:
  struct BlockHeader;  // in front of each block: its size and the list of live blocks
  uint32_t budget_;
  uint32_t used_ = 0;
  BlockHeader* live_ = nullptr;
};

}  // namespace pc
