// The one reset that tests and fixtures start from.
#pragma once

// Puts the fakes and every subsystem of the core back to its start, as the program has them
// before the timer starts: flags, frame hand-off and full screen, keyboard (nothing held,
// queues empty) and screen (the initial text page). Call it while no runtime thread runs.
void reset_all_state();
