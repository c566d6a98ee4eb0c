// g++ has <coroutine>; Emscripten's libc++ only <experimental/coroutine>.
#pragma once
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace sv::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sv::co
#else
#include <experimental/coroutine>
namespace sv::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sv::co
#endif
