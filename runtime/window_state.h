// Window-side presentation state that needs no OpenGL: the full-screen cycle, the
// destination rectangle and the window's choice of frame slot.
#pragma once

// Alt+Enter: steps window -> stretched sharp -> stretched smooth -> kept sharp -> kept
// smooth -> window. Window thread (called from press_key).
void fullscreen_switch();
