/*
 * Runs the boot callback on a thread with its own locale and carries any exception to Join.
 */
#include "backends/desktop/boot_worker.h"

#include <locale.h>

namespace sv::desktop {

BootWorker::BootWorker(std::function<void()> boot) : boot_(std::move(boot)) {
  thread_ = std::thread([this] {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    locale_t was = c ? uselocale(c) : static_cast<locale_t>(0);
    try {
      boot_();
    } catch (...) {
      thrown_ = std::current_exception();
    }
    // The thread must leave this locale before it is freed.
    if (c) {
      uselocale(was);
      freelocale(c);
    }
  });
}

BootWorker::~BootWorker() {
  if (thread_.joinable()) thread_.join();
}

void BootWorker::Join() {
  if (!thread_.joinable()) return;
  thread_.join();
  // The exchange empties thrown_ as it rethrows.
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}

}  // namespace sv::desktop
