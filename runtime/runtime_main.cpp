/*
 * Takes the process through its start in fixed order: fault-box check, preparation, threads, then
 * the front end.
 */
#include "runtime/front_end.h"
#include "runtime/lifecycle.h"

int runtime_main(int argc, char** argv, game_script script) {
  if (runs_for_fault_box(argc, argv)) {
    show_fault_box(argv);
    return 0;
  }
  prepare_runtime(argc, argv);
  front_end::prepare(argc, argv);
  start_threads(script);
  front_end::run(argc, argv);
  return 0;
}
