// Loads the system's GL driver on a thread of its own while the rest of the
// start goes on. On X11 the driver (with Mesa's software one, libLLVM) is
// loaded and relocated only once a GL window is first asked for, which costs
// tens of milliseconds of the first frame; loaded earlier through a display
// connection of our own, SDL finds it in memory when it opens the window.
#pragma once
#include <thread>

namespace sv::desktop {

class GlDriverPreload {
 public:
  // Starts only where SDL will open its window on an X display (DISPLAY set,
  // SDL_VIDEODRIVER unset or naming x11); nothing happens elsewhere.
  GlDriverPreload();
  ~GlDriverPreload();  // waits for the thread and lets its connection go
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;

  // Waits for the thread. Called before the window is opened: Mesa's start
  // (of a screen, for a display) is not safe to run on two threads at once.
  void Wait();
  // Waits, then closes our connection and our hold on the libraries (the
  // window's own keeps the driver loaded). Once the window's context exists,
  // so the driver is not unloaded in between.
  void Finish();
  bool started() const { return thread_.joinable() || display_ != nullptr; }

 private:
  void Load();
  std::thread thread_;
  void* x11_ = nullptr;      // libX11, dlopen'ed
  void* gl_ = nullptr;       // libGL, dlopen'ed
  void* display_ = nullptr;  // our connection (an X Display*)
};

}  // namespace sv::desktop
