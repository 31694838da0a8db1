// Start-up and the threads: the parts of runtime_main that do not touch the window,
// the program, timer-event and housekeeping threads, and the shutdown sequence.
#pragma once

#include <string>

using game_script = void (*)();

// The process entry: prepares the runtime, starts its threads, then runs the front end on the
// calling thread. Does not return while the program runs.
int runtime_main(int argc, char** argv, game_script script);

// Start-up steps before the threads: frame slots, working directory, command line,
// timer, keyboard, palette, font and the initial page.
void prepare_runtime(int argc, char** argv);

// Whether the program was run again by end_with_fault_box_from_fresh_process, only to show
// the box of a fault (show_fault_box): then nothing else of the runtime starts.
bool runs_for_fault_box(int argc, char** argv);
void show_fault_box(char** argv);

// Starts the program thread (running script), the timer-event thread and the housekeeping
// thread, setting frame_thread_started just before the last.
void start_threads(game_script script);

// The bodies of the three threads. None returns while the process runs.
void program_thread_main(game_script script);
void timer_event_loop();
void housekeeping_loop();

// The shutdown sequence: raises program_exiting, waits for the program and timer-event
// threads, then ends the process with exit code 0.
[[noreturn]] void run_shutdown();

// The arguments after the program name, joined with single spaces. Nothing reads it.
extern std::string command_line;
