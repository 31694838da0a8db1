// STUB: placeholders until the frame hand-off lands; delete when implementing.
#include "runtime/frames.h"
std::atomic<int32_t> frame_pause_state{0};
std::atomic<int32_t> auto_present_state{1};
std::atomic<int32_t> frame_valid{0};
std::atomic<int32_t> force_new_frame{0};
void build_frame() {}
void present_frame() {}
void auto_present() {}
void frames_start() {}
#include "runtime/window_state.h"
void fullscreen_switch() {}
