// Real time: the millisecond clock, the time-of-day timer and the rate limiter.
#pragma once

#include <cstdint>

// Milliseconds of real time since the program started.
int64_t ms_clock();
// Start-up: ties ms_clock to the local time of day at the start of a calendar second.
void timer_start();
// Seconds since local midnight; with given non-zero, rounded to accuracy seconds.
double timer_seconds(double accuracy, int32_t given);
// Returns when the next of at most rate passes per second may begin.
void limit_rate(double rate);
