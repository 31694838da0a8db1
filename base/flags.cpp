#include "base/flags.h"

runtime_flags flags;

void reset_runtime_flags() {
  flags.checkpoint_pending = 0;
  flags.pending_error = 0;
  flags.program_paused = 0;
  flags.program_exiting = 0;
  flags.stop_requested = 0;
  flags.exit_requests = 0;
  flags.threads_done = 0;
  flags.frame_thread_started = 0;
  flags.sleep_wake = 0;
}
