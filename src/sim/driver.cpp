#include "sim/driver.h"

#include <cstdio>

#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/board.h"

bool simStart(SimDriver& sim, int seed, int startMs, bool record) {
    sim = SimDriver{};
    sim.recording = record;
    sim.record.seed = seed;
    sim.record.start = startMs;
    // Start-up resets the platform, its clock included, so the clock is set once it is done;
    // the loop then counts time from startMs.
    if (!startUp(Backend::Headless, seed)) {
        sim.ended = true;
        return false;
    }
    headlessSetTime(startMs);
    frameLoop.lastTime = startMs;
    return true;
}

bool simStep(SimDriver& sim, int timeMs, const std::vector<ReplayEvent>& events) {
    if (sim.ended) return false;
    if (sim.board) boardBeginPass();
    std::vector<ReplayEvent> recorded;
    // A scripted key is a physical one: the replay keeps the game's key it stands for.
    auto feed = [&](int key, bool down) {
        if (sim.playback) {
            headlessGameKey(key, down);
            recorded.push_back({key, down});
            return;
        }
        int gameKey = gameKeyOf(key);
        headlessKey(key, down);
        if (gameKey != 0) recorded.push_back({gameKey, down});
    };
    auto letGoOfHeldKeys = [&] {
        for (int key = 0; key < keyCodeCount; key++) {
            if (!sim.held[key]) continue;
            feed(key, false);
            sim.held[key] = false;
        }
    };
    for (const ReplayEvent& e : events) {
        if (e.key == simFocusLost) {
            letGoOfHeldKeys();
            headlessSetFocus(false);
        } else if (isPauseKey(e.key)) {
            // Recorded as a focus pause is: the keys let go, then a clock that stands still.
            if (!e.down) continue;
            if (!playerPaused()) letGoOfHeldKeys();
            headlessKey(e.key, true);
        } else if (e.key == simFocusGained) {
            headlessSetFocus(true);
        } else {
            if (e.key < 0) {
                headlessCloseWindow();
            } else if (e.key < keyCodeCount) {
                feed(e.key, e.down);
                sim.held[e.key] = e.down;
                continue;
            }
            recorded.push_back(e);
        }
    }
    headlessSetTime(timeMs);
    sim.frames++;
    if (sim.board && !boardBeforePass()) return true;  // the send screen held the pass
    if (sim.recording) sim.record.frames.push_back({milliSecs(), recorded});
    if (!framePass()) sim.ended = true;
    if (sim.board && !sim.ended) boardAfterPass();
    return !sim.ended;
}

std::vector<ReplayEvent> keyTransitions(const bool (&held)[keyCodeCount], const AutoplayKeys& want) {
    std::vector<ReplayEvent> events;
    auto one = [&](int key, bool down) {
        if (held[key] != down) events.push_back({key, down});
    };
    // Releases first, so a key let go and another pressed in one pass never overlap.
    for (int pass = 0; pass < 2; pass++) {
        bool down = pass == 1;
        if (want.up == down) one(KeyUp, want.up);
        if (want.space == down) one(KeySpace, want.space);
        if (want.left == down) one(KeyLeft, want.left);
        if (want.right == down) one(KeyRight, want.right);
        if (want.enter == down) one(KeyEnter, want.enter);
    }
    return events;
}

KeyNoise makeKeyNoise(int seed, double perMinute) {
    KeyNoise noise;
    noise.state = static_cast<uint32_t>(seed) * 2654435761u + 12345u;
    noise.perMinute = perMinute;
    return noise;
}

void addKeyNoise(KeyNoise& noise, const bool (&held)[keyCodeCount], std::vector<ReplayEvent>& events) {
    if (noise.perMinute <= 0) return;
    static const int keys[] = {KeyUp, KeySpace, KeyLeft, KeyRight, KeyEnter, KeyI};
    noise.state = noise.state * 1664525u + 1013904223u;
    // 3600 passes a minute: each pass presses with probability perMinute / 3600.
    double draw = static_cast<double>(noise.state >> 8) / 16777216.0;
    if (draw * 3600.0 >= noise.perMinute) return;
    noise.state = noise.state * 1664525u + 1013904223u;
    int key = keys[(noise.state >> 16) % (noise.levelSkip ? 6 : 5)];
    // Always a fresh press: a held key is let go first. The automated player lets go of its
    // own keys when it does not want them; other keys stay down until the next press.
    if (held[key]) events.push_back({key, false});
    events.push_back({key, true});
}

bool simPlayReplay(SimDriver& sim, const Replay& replay, bool (*drawPass)(int pass, void* context),
                   void (*afterPass)(int pass, void* context), void* context) {
    if (!simStart(sim, replay.seed, replay.start)) return false;
    sim.playback = true;
    for (int i = 0; i < static_cast<int>(replay.frames.size()) && !sim.ended; i++) {
        headlessSetDrawing(drawPass ? drawPass(i, context) : false);
        // A recording holds no pause keys (the pause is in its clock); any in an older file are
        // passed over rather than pausing a second time.
        std::vector<ReplayEvent> events;
        for (const ReplayEvent& e : replay.frames[i].events)
            if (!isPauseKey(e.key)) events.push_back(e);
        simStep(sim, replay.frames[i].time, events);
        if (afterPass) afterPass(i, context);
    }
    headlessSetDrawing(true);
    return true;
}

std::string runValuesJson(int frames, int seed, bool quit, const std::string& appDir) {
    int alive = 0;
    for (const THazard& h : hazards) alive += h.alive != 0;
    char buf[2048];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%d,\"steps\":%d,\"seed\":%d,\"score\":%d,\"hiScore\":%d,\"level\":%d,"
                  "\"lives\":%d,\"energy\":%d,\"maxEnergy\":%d,\"mud\":%.9g,\"maxMud\":%.9g,"
                  "\"cameraX\":%.9g,\"playerX\":%.9g,\"playerY\":%.9g,\"dying\":%d,\"gameOver\":%d,"
                  "\"titleScreen\":%d,\"baseTimer\":%.9g,\"inPit\":%d,\"superTimer\":%.9g,"
                  "\"firePower\":%d,\"hazards\":%d,\"quit\":%s,\"displayLost\":%s,\"appDir\":",
                  frames, frameLoop.steps, seed, score, hiScore, level, lives, energy, maxEnergy, mud, maxMud, cameraX,
                  playerX, playerY, dying, gameOver, titleScreen, baseTimer, inPit, superTimer, firePower, alive,
                  quit ? "true" : "false", frameLoop.displayLost ? "true" : "false");
    std::string out = buf;
    out += '"';
    for (char c : appDir) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"}";
}
