/*
 * Passes each box to the routed function, or prints it and answers without waiting.
 */
#include "base/message_box.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<box_function> route{nullptr};

}  // namespace

void route_message_boxes(box_function show) {
  route = show;
}

front_end::box_answer show_message_box(std::string_view caption, std::string_view text,
                                       front_end::box_buttons buttons) {
  if (const box_function show = route.load()) return show(caption, text, buttons);
  // A string_view need not end in a zero, so lengths bound the printing.
  std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
  // Unrouted, an error report therefore ends the program.
  return buttons == front_end::box_buttons::ok ? front_end::box_answer::ok : front_end::box_answer::no;
}
