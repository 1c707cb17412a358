#pragma once
// The board inside the game, around the frame loop (the desktop game's loop, and the runner's
// with --board): every game is recorded as it goes in the replay format, from the start of its
// run (start-up, or a restart in place) to its game over, into last-run.replay beside the record;
// on the game-over screen, when the options name a server, the run can be sent under a name
// typed in (keyboard letters, or a letter wheel on the arrows and a pad's D-pad). The request
// runs off the frame loop; the answer (the ranks, or the server's reason) shows under the
// game-over panel. A run the server was not reached for waits in the outbox beside the record
// and is sent at a later start.
//
// A new game after a game over starts a new run in place (restartRun, with the clock as seed), so
// each recording replays alone from its own seed.
#include <string>
#include <vector>

#include "sim/replay.h"

constexpr int boardTimeoutSeconds = 10;  // connection, and each read and write of a request

// After start-up: the recording of the run begins; the outbox is sent when a server is set.
void boardStartUp();
// Before the pass's keys are taken in: the pass's key events start empty (and, on the desktop,
// the keys are taken in once for the whole pass, its clock held).
void boardBeginPass();
// The pass's key events, as --record keeps them.
const std::vector<ReplayEvent>& boardPassEvents();
// After the keys are in, before framePass: a new game after a game over restarts the run; the
// recording follows the run's starts and takes this pass; the send screen reads its keys. False
// when the pass is the send screen's (it drew the frame): framePass is not to run.
bool boardBeforePass();
// After framePass: a game over closes the recording and offers the run; answers are taken in.
void boardAfterPass();
// True when boardBeforePass restarted the run for a new game after a game over (the pass that
// starts it from the title is better left undrawn: the title would flash).
bool boardRestartedThisPass();
// The title's demo has replaced the run: nothing is recorded until the next start.
void boardDemoShowing();
// At the end: a game still going is not kept; requests in flight are stopped (their runs wait in
// the outbox).
void boardQuit();

// For the runner and tests: the panel's text (title and hint, " / " between), requests not
// answered yet, and waiting for them (at most ms milliseconds, answers taken in).
std::string boardPanelText();
bool boardWaiting();
void boardWaitForAnswers(int ms);
