// Slots named by an index and a generation, for handles that never dangle:
// the objects of the world and the running routines.
//
// A freed slot's generation is cleared and its index goes on a free list; a
// slot taken again gets a generation never handed out before in this run
// (not even before an Engine::Reset), so an old handle never names the new
// occupant.
#pragma once
#include <cstdint>
#include <vector>

namespace sv {

uint32_t NextGeneration();  // run-wide; never 0

// T is what a slot holds; a slot is a T with its generation.
template <class T>
class SlotTable {
 public:
  struct Slot : T {
    uint32_t gen = 0;  // 0: free
  };

  // A free slot (the last one freed first) with a fresh generation; its
  // contents are T's defaults.
  uint32_t Acquire() {
    uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[i].gen = NextGeneration();
    return i;
  }
  // Empties a taken slot: its contents go back to T's defaults.
  void Release(uint32_t i) {
    static_cast<T&>(slots_[i]) = T{};
    slots_[i].gen = 0;
    free_.push_back(i);
  }
  // The slot a handle names, or null when it has been freed since.
  Slot* Find(uint32_t i, uint32_t gen) {
    return gen != 0 && i < slots_.size() && slots_[i].gen == gen ? &slots_[i] : nullptr;
  }

  Slot& operator[](uint32_t i) { return slots_[i]; }
  uint32_t size() const { return static_cast<uint32_t>(slots_.size()); }
  auto begin() { return slots_.begin(); }
  auto end() { return slots_.end(); }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace sv
