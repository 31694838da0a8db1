/*
 * Holds the shared flags, rebuilt in place because atomics cannot be copied.
 */
#include "base/flags.h"

#include <memory>

runtime_flags flags;

void reset_runtime_flags() {
  std::destroy_at(&flags);
  std::construct_at(&flags);
}
