// The game's boot (scene data read, pictures made, objects built) on a
// thread of its own, while the main thread starts SDL and opens the window.
// The boot touches only the game's own state; the main thread leaves that
// alone until Join(). The thread reads numbers in the "C" locale of its own:
// SDL's start sets the process's locale from the environment for a moment.
#pragma once
#include <exception>
#include <functional>
#include <thread>
#include <utility>

namespace sv::desktop {

class BootWorker {
 public:
  explicit BootWorker(std::function<void()> boot);
  ~BootWorker();  // joins (what it threw is lost then)
  BootWorker(const BootWorker&) = delete;
  BootWorker& operator=(const BootWorker&) = delete;

  // Waits for the boot to end; rethrows here what it threw. Once only
  // matters; later calls return at once.
  void Join();

 private:
  std::function<void()> boot_;
  std::exception_ptr thrown_;
  std::thread thread_;
};

}  // namespace sv::desktop
