#pragma once
// Shared by the soak and fault-injection tests: run the game headless with the automated player.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hazards/kinds.h"
#include "platform/platform.h"
#include "run/state.h"
#include "scratch_dir.h"
#include "shell/shell.h"
#include "sim/autoplay.h"
#include "sim/driver.h"
#include "sim/invariants.h"

struct SoakReport {
    bool ok = true;
    std::string failure;
    int frames = 0;
    double gameSeconds = 0;
    int games = 1;
    int bestLevel = 1;
    int bestScore = 0;
    int livesLost = 0;
    unsigned kindsMet = 0;  // bit k: a hazard of kind k was alive on the track
};

// The hazard kinds of a mask, by name, for the soak's report.
inline std::string kindNames(unsigned mask) {
    std::string out;
    for (int k = 0; k < hazardKindCount; k++)
        if (mask & (1u << k)) out += (out.empty() ? "" : ", ") + std::string(kindName(static_cast<HazardKind>(k)));
    return out.empty() ? "none" : out;
}

inline int envSeconds(const char* name, int fallback) {
    const char* env = std::getenv(name);
    int v = env ? std::atoi(env) : 0;
    return v > 0 ? v : fallback;
}

// Plays `seconds` of game time (title frames not counted) with the automated player, checking
// the invariants after every pass; keyNoise adds about that many random presses a minute (never
// the level skip). The
// game's files go to appDir. One frame in drawEvery is drawn (0: none).
// afterStart (may be null) runs once start-up is done, before the first pass. style picks the
// automated player.
inline SoakReport soakRun(int seed, int seconds, double keyNoise, int drawEvery, const std::string& appDir,
                          void (*afterStart)() = nullptr, AutoplayStyle style = AutoplayStyle::Basic) {
    SoakReport r;
    appDirOverride = appDir;
    SimDriver sim;
    if (!simStart(sim, seed, 5000)) {
        r.ok = false;
        r.failure = "start-up failed: " + platformError();
        return r;
    }
    if (afterStart) afterStart();
    Autoplayer player;
    player.style = style;
    InvariantWatch watch;
    KeyNoise noise = makeKeyNoise(seed, keyNoise);
    noise.levelSkip = false;  // the levels reported are played, never skipped
    double clock = 5000;
    const double frameMs = 1000.0 / 60.0;
    // Title frames do not count as game time, so allow for a good many of them.
    const long long maxFrames = static_cast<long long>(seconds) * 60 * 2 + 600;
    for (long long f = 0; f < maxFrames; f++) {
        std::vector<ReplayEvent> events = keyTransitions(sim, autoplayDecide(player));
        bool held[256];
        std::copy(std::begin(sim.held), std::end(sim.held), held);
        for (const ReplayEvent& e : events) held[e.key] = e.down;
        addKeyNoise(noise, held, events);
        clock += frameMs;
        headlessSetDrawing(drawEvery > 0 && f % drawEvery == 0);
        bool gameOverBefore = gameOver;
        int livesBefore = lives;
        if (!simStep(sim, static_cast<int>(clock), events)) {
            r.ok = false;
            r.failure = "the frame loop ended by itself";
            break;
        }
        if (gameOverBefore && !gameOver) r.games++;
        if (lives < livesBefore) r.livesLost++;
        if (!titleScreen) r.gameSeconds += frameMs / 1000.0;
        if (level > r.bestLevel) r.bestLevel = level;
        if (score > r.bestScore) r.bestScore = score;
        for (const THazard& h : hazards)
            if (h.alive && kindIndex(h.kind) >= 0 && kindIndex(h.kind) < hazardKindCount)
                r.kindsMet |= 1u << kindIndex(h.kind);
        r.frames = static_cast<int>(f + 1);
        std::string why;
        if (!checkInvariants(watch, why)) {
            r.ok = false;
            r.failure = why;
            break;
        }
        if (r.gameSeconds >= seconds) break;
    }
    headlessSetDrawing(true);
    appDirOverride.clear();
    return r;
}
