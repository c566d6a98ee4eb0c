// Timed routines: coroutines of a behaviour that wait in scaled seconds.
//
//   Routine GlobalData::CheckCoolTime() { flag = true; co_await Wait(180); flag = false; }
//   handle = StartRoutine(CheckCoolTime());
//
// A routine is a member function of a behaviour (or a function whose first
// parameter is one), and it runs on that behaviour's object, nowhere else:
// it stops when its handle is stopped or that object is deactivated or
// removed. Anything else that returns a Routine does not compile. The first
// step runs before StartRoutine returns.
#pragma once
#include <cstdint>
#include <exception>
#include <type_traits>
#include "platform/coro.h"
#include "platform/object.h"

namespace sv {

class Routine {
  // g++ 12 hands a member coroutine's object to the promise as a reference
  // to a reference: strip both.
  template <class T>
  using Bare = std::remove_cvref_t<std::remove_reference_t<T>>;

 public:
  struct promise_type {
    // The behaviour the routine was made from: the coroutine's first
    // argument (for a member function, the object it is called on).
    template <class Self, class... A>
      requires std::is_base_of_v<Behaviour, Bare<Self>>
    explicit promise_type(Self&& self, A&&...) : behaviour(&self), object(self.objectRef()) {}
    Behaviour* behaviour;  // to be read only while `object` reads as live
    ObjRef object;
    uint32_t slot = 0;
    Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  Routine() = default;
  explicit Routine(co::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept { if (this != &o) { if (h_) h_.destroy(); h_ = o.h_; o.h_ = {}; } return *this; }
  Routine(const Routine&) = delete;
  ~Routine() { if (h_) h_.destroy(); }
  co::coroutine_handle<promise_type> Release() { auto h = h_; h_ = {}; return h; }
  // The behaviour it belongs to, while its object is there; else null.
  Behaviour* behaviour() const { return h_ && h_.promise().object.get() ? h_.promise().behaviour : nullptr; }

 private:
  co::coroutine_handle<promise_type> h_;
};

// co_await Wait(seconds): resumes after that many scaled seconds.
struct Wait {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Starts the routine on its own behaviour's object; an empty handle when that
// object is gone or not active (the routine never runs then).
RoutineHandle StartRoutine(Routine r);
// The same, naming the behaviour it must belong to: a routine of another one
// is refused with a log line.
RoutineHandle StartRoutine(Behaviour& owner, Routine r);
void StopRoutine(RoutineHandle h);
bool RoutineRunning(RoutineHandle h);

}  // namespace sv
