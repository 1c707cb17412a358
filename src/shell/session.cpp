// The run started again without a new start-up: the day's run and the title's demos replace the
// run in place, exactly as start-up would leave it with their seed.
#include "audio/audio.h"
#include "platform/platform.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"

void restartRun(int seed) {
    // The start-up's order (loop.cpp): the seed, the cleared run and program values, a new game.
    seedRnd(seed);
    resetRun();
    int record = hiScore;
    programState = ProgramState();
    hiScore = record;
    frameLoop = FrameLoop{};
    newGame();
    frameLoop.accumulator = 0;
    frameLoop.lastTime = milliSecs();
    runOrigin = {seed, frameLoop.lastTime, runOrigin.serial + 1};
}

void returnToTitle() {
    stopHums();
    if (introChannel) stopChannel(introChannel);
    introChannel = 0;
    restartRun(milliSecs());
    if (introMusic) introChannel = startSound(introMusic);
}
