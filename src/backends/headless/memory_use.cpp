/*
 * Scans the process's status text line by line for the VmRSS entry and reads the number after its
 * label.
 */
#include "backends/headless/memory_use.h"

#include <cstdio>
#include <cstring>

namespace sv {

long ResidentKb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  long kb = -1;
  char line[256];
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmRSS:", 6) == 0 && std::sscanf(line + 6, "%ld", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

}  // namespace sv
