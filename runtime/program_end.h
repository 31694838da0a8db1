// The script's way of ending: "Press any key to continue" on the bottom row, one key, then
// the shutdown sequence of the housekeeping thread ends the process with exit code 0.
#pragma once

// Program thread only. Never returns: after the key (or once the program is being closed)
// the program thread parks itself.
[[noreturn]] void end_program();
