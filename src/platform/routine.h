// Timed routines: coroutines started on an object that wait in scaled seconds.
//
//   Routine GlobalData::CheckCoolTime() { flag = true; co_await Wait(180); flag = false; }
//   handle = StartRoutine(*this, CheckCoolTime());
//
// The first step runs before StartRoutine returns. A routine stops when its
// handle is stopped or its object is deactivated or removed.
#pragma once
#include <cstdint>
#include <exception>
#include "platform/coro.h"

namespace sv {

class Behaviour;

struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t gen = 0;  // 0: no routine
  explicit operator bool() const { return gen != 0; }
};

class Routine {
 public:
  struct promise_type {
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

RoutineHandle StartRoutine(Behaviour& owner, Routine r);
void StopRoutine(RoutineHandle h);
bool RoutineRunning(RoutineHandle h);

}  // namespace sv
