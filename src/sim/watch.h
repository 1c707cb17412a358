#pragma once
// Watching a replay in the game's window: the replay's own clock and keys drive the real frame
// loop on the desktop backend (the same run and pictures as fangorama-sim --replay), paced by
// the wall clock at 1x, 2x or 4x; the player's keys pause, change the speed and quit.
#include <string>

// Plays the replay at path. The game's files go to appDirOverride (shell.h), which the caller
// sets first (a scratch folder: the player's record is not the replay's). pauseAt >= 0 stops at
// that pass once it is drawn, paused (tests, bug reports). When the replay has played through,
// the run values go to stdout as one JSON line, as the runner prints them. Returns the exit
// status: 0, 1 when the display failed, 2 for a damaged replay or one of another version.
int watchReplay(const std::string& path, int pauseAt);
