#pragma once
// The title plays itself: after 20 s on the title with no key, button or touch pressed, the game
// shows one of its demo replays (runs of the planner player shipped with the game) until any
// key, button or touch, then the title again, as arcade games do. A demo is the replay's run
// exactly (its seed, clock and keys), on the running game's display.
#include "base/embedded_entry.h"
#include "platform/platform.h"

constexpr int attractIdleMs = 20000;

// The demos, a table of replay files (one that does not parse is left out). Empty: no demos.
// wallClock paces the idle time and the demos (tests give their own).
void attractStartUp(const FgEmbeddedEntry* demos, int (*wallClock)() = systemClockMillis);
// Before each pass of the game's loop. True when this pass was a demo's (it has run; going says
// whether the loop goes on); false to run the game's own pass (a press ends a demo at once, so
// that pass is already the title).
bool attractPass(bool& going);
bool attractShowing();
int attractDemoCount();
