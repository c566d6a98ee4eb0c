/*
 * Counts generations upward and skips 0 on wrapping, because 0 marks a free slot.
 */
#include "platform/slot_table.h"

namespace sv {

uint32_t NextGeneration() {
  static uint32_t next = 0;
  if (++next == 0) next = 1;
  return next;
}

}  // namespace sv
