// A far procedure of the virtual PC: what an interrupt vector or the exit
// chain points at. A plain function and its context, so vectors can be saved,
// compared and put back exactly as DOS programs do with segment:offset pairs.
#pragma once

namespace pc {

struct Procedure {
  void (*entry)(void* context) = nullptr;
  void* context = nullptr;

  explicit operator bool() const { return entry != nullptr; }
  void operator()() const {
    if (entry) entry(context);
  }
  friend bool operator==(const Procedure&, const Procedure&) = default;
};

using InterruptVector = Procedure;
using ExitProcedure = Procedure;

// Binds a member function without allocation: Bind<&Driver::OnTick>(&driver).
template <auto Method, typename T>
Procedure Bind(T* object) {
  return Procedure{[](void* c) { (static_cast<T*>(c)->*Method)(); }, object};
}

}  // namespace pc
