// How much of the WebAssembly memory the game uses, for the page's
// measurements (Module._sv_heap_top(), Module._sv_heap_in_use()): the memory
// itself only ever grows, so its size alone does not tell.
#include <emscripten.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>

extern "C" {

// The end of the heap that malloc has taken from the memory so far.
EMSCRIPTEN_KEEPALIVE double sv_heap_top() { return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0))); }

// The bytes of it that are allocated now.
EMSCRIPTEN_KEEPALIVE double sv_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }
}
