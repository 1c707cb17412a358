/*
 * Plays the shipped demo replays on the title after an idle spell and gives control back on any
 * press. attractStartUp parses the embedded table, and attractPass runs before each loop pass.
 * When idle, it counts wall time until a demo starts; starting one saves the record and restarts
 * the run with the replay's seed and clock. During a demo, it feeds one recorded frame's keys and
 * time per pass into framePass, until a press, the viewer closing or the replay's end brings back
 * the record and the title.
 */
#include "sim/attract.h"

#include <string>
#include <vector>

#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/driver.h"
#include "sim/replay.h"
#include "storage/storage.h"

namespace {

std::vector<Replay> demos;
size_t nextDemo = 0;

struct Showing {
    bool on = false;
    const Replay* demo = nullptr;
    size_t frame = 0;   // the next frame to play
    int wallStart = 0;  // the wall clock when the demo began
    int record = 0;     // the player's record, put back afterwards
};
Showing showing;
// Input press count as last seen; any change counts as a press, whatever was pressed.
unsigned pressesSeen = 0;
int idleSince = 0;
int (*readWallClock)() = systemClockMillis;

// Computes b - a in unsigned arithmetic, so a clock that wraps past the int range still gives the
// right small gap.
int since(int a, int b) { return static_cast<int>(static_cast<unsigned>(b) - static_cast<unsigned>(a)); }

// A negative key or an Escape press in a recorded frame ends the demo before that frame runs.
bool quits(const ReplayFrame& frame) {
    for (const ReplayEvent& e : frame.events)
        if (e.key < 0 || (e.key == KeyEscape && e.down)) return true;
    return false;
}

void startDemo(int now) {
    showing = Showing{};
    showing.on = true;
    showing.demo = &demos[nextDemo];
    nextDemo = (nextDemo + 1) % demos.size();
    showing.wallStart = now;
    showing.record = hiScore;
    holdRecord(true);
    platformSetPlayback(true);
    headlessSetTime(showing.demo->start);
    restartRun(showing.demo->seed);
    // restartRun set lastTime from milliSecs(); setting it afterwards to the replay's start lines
    // the loop's clock up with the recording.
    frameLoop.lastTime = showing.demo->start;
    boardNote = {textFor(Text::demoTitle), textFor(Text::demoHint)};
}

void endDemo() {
    platformSetPlayback(false);
    hiScore = showing.record;
    holdRecord(false);
    showing = Showing{};
    boardNote = BoardNote{};
    returnToTitle();
    // Recounted so the press that ended the demo is not taken as a fresh one on the next pass.
    pressesSeen = inputPresses();
}

}  // namespace

void attractStartUp(const FgEmbeddedEntry* table, int (*wallClock)()) {
    readWallClock = wallClock;
    showing = Showing{};
    demos.clear();
    // The table ends at an entry with a null name; replays that fail to parse or have no frames
    // are left out.
    for (const FgEmbeddedEntry* e = table; e && e->name; e++) {
        Replay replay;
        std::string error;
        std::string text(reinterpret_cast<const char*>(e->begin), static_cast<size_t>(e->end - e->begin));
        if (parseReplay(text, replay, error) && !replay.frames.empty()) demos.push_back(std::move(replay));
    }
    pressesSeen = inputPresses();
    idleSince = readWallClock();
}

bool attractShowing() { return showing.on; }

int attractDemoCount() { return static_cast<int>(demos.size()); }

bool attractPass(bool& going) {
    going = true;
    int now = readWallClock();
    unsigned presses = inputPresses();
    if (showing.on) {
        const Replay& demo = *showing.demo;
        if (presses != pressesSeen || viewerClose() || showing.frame >= demo.frames.size() ||
            quits(demo.frames[showing.frame])) {
            endDemo();
            idleSince = now;
            return false;
        }
        const ReplayFrame& frame = demo.frames[showing.frame];
        // Paced by the wall clock: a pass whose time has not come draws the same moment again.
        if (showing.frame > 0 && since(demo.start, frame.time) > since(showing.wallStart, now)) {
            if (titleScreen == 1)
                drawTitle();
            else
                drawFrame();
            return true;
        }
        for (const ReplayEvent& e : frame.events) {
            if (isPauseKey(e.key)) continue;
            // Keys at or above keyCodeCount are dropped.
            if (e.key < keyCodeCount) headlessGameKey(e.key, e.down);  // not through the player's bindings
        }
        headlessSetTime(frame.time);
        showing.frame++;
        going = framePass();
        return true;
    }
    // The settings screen open over the title is no idle title.
    if (presses != pressesSeen || titleScreen != 1 || settingsOpen()) {
        pressesSeen = presses;
        idleSince = now;
        return false;
    }
    if (demos.empty() || since(idleSince, now) < attractIdleMs) return false;
    startDemo(now);
    // The recursive call plays the demo's first frame in this same pass.
    return attractPass(going);
}
