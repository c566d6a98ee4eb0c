/*
 * On Linux, sets XCOMPOSEFILE unless it exists, even empty; elsewhere changes nothing, returning
 * false.
 */
#include "backends/desktop/no_compose_table.h"

#include <cstdlib>

namespace sv::desktop {

bool LeaveComposeTableEmpty() {
#if defined(__linux__)
  if (std::getenv("XCOMPOSEFILE")) return false;
  return setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
#else
  return false;
#endif
}

}  // namespace sv::desktop
