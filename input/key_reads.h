// Key reads and waits of the program thread.
#pragma once

#include <cstdint>
#include <string>

// The oldest (character, scan code) pair of key_buffer as 0, 1 or 2 bytes. Yields first; once
// a loop of reads alone keeps finding the buffer empty, each further empty read sleeps until
// the next key press (or another wake of the program thread's waits), so that polling for a
// key stays cheap.
std::string read_key();
// The oldest key_hit_code of key_hit_queue, or 0.
int32_t key_hit();
// Waits for the next key press; with given non-zero, for at most seconds.
void wait_key(int32_t seconds, int32_t given);
// Whether the game waits for a key now, every key pressed so far taken, with the screen it
// drew for that (flags.presses_when_waiting). A front end that gives keys a line at a time
// gives the next line then. Any thread.
bool program_waits_for_key();
// Whether it waits so in a paced loop, which redraws the screen each pass (the command entry,
// with its clock). Any thread.
bool program_waits_in_paced_loop();
// A paced loop comes to its next pass (limit_rate, before it sleeps until the pass is due).
// Program thread.
void note_paced_pass();
// The pass is due and goes on (limit_rate returns): the paced loop waits no more until it comes
// back, so a loop left without a key (the command entry's time-out) is no wait. Program thread.
void note_paced_pass_released();
// The program thread waits for the next key press from now on, with nothing to read before
// it. Program thread.
void note_wait_for_key();
// Start-up (and tests): forgets the run of empty reads. Called by keyboard_start.
void key_reads_start();
// The script read the clock: a loop of key reads that also watches the clock keeps its naps
// short. Program thread (timer_seconds).
void note_clock_read();
