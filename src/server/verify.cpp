/*
 * Parses a submitted replay, refuses an empty one or one longer than the frame limit, then plays
 * it through the game in this process with the game's files in a throwaway folder. A callback
 * handed to simPlayReplay tracks score, level and lives in a Watch. The outcome is turned into one
 * JSON line and parsed back, the form in which a worker answers the server.
 */
#include "server/verify.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/driver.h"
#include "sim/replay.h"

namespace {

// Running maxima plus the last lives count seen; lives starts at 3 as the baseline for the first
// drop.
struct Watch {
    int bestScore = 0;
    int bestLevel = 1;
    int lives = 3;
    int livesLost = 0;
};

void watchPass(int, void* context) {
    Watch& watch = *static_cast<Watch*>(context);
    watch.bestScore = std::max(watch.bestScore, score);
    watch.bestLevel = std::max(watch.bestLevel, level);
    // Only drops count: going from 3 to 1 adds 2, while a rise, as when a new game restores the
    // lives, only moves the baseline.
    if (lives < watch.lives) watch.livesLost += watch.lives - lives;
    watch.lives = lives;
}

}  // namespace

RunOutcome playSubmittedRun(const std::string& replayText, const RunLimits& limits, const std::string& scratchBase) {
    RunOutcome outcome;
    Replay replay;
    if (!parseReplay(replayText, replay, outcome.error)) return outcome;
    if (replay.frames.empty()) {
        outcome.error = "the replay holds no frames";
        return outcome;
    }
    if (static_cast<long long>(replay.frames.size()) > limits.maxFrames) {
        // 216000 passes are one hour at 60 a second, so the default limit of 432000 reads as 2
        // hours.
        outcome.error = "the replay is longer than " + std::to_string(limits.maxFrames / 216000) + " hours of play";
        return outcome;
    }
    std::string pattern = scratchBase + "/fangorama-verify-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder path.
    if (mkdtemp(pattern.data()) == nullptr) {
        outcome.error = "the server cannot make a scratch folder";
        return outcome;
    }
    appDirOverride = pattern;
    Watch watch;
    SimDriver sim;
    bool started = simPlayReplay(sim, replay, nullptr, watchPass, &watch);
    // The platform is shut down before its folder is removed; clearing the override keeps a later
    // start in this process from reusing the deleted folder.
    platformShutdown();
    appDirOverride.clear();
    std::error_code ignored;
    // The error_code form never throws; a folder that cannot be removed does not fail the run.
    std::filesystem::remove_all(pattern, ignored);
    if (!started) {
        outcome.error = "the game could not start";
        return outcome;
    }
    const std::vector<ReplayEvent>& last = replay.frames.back().events;
    bool lastQuits = last.size() == 1 && last[0].key == KeyEscape && last[0].down;
    outcome.ok = true;
    outcome.score = watch.bestScore;
    outcome.level = watch.bestLevel;
    outcome.livesLost = watch.livesLost;
    // For 1000 frames whose last holds only an Escape press, frames is 999.
    outcome.frames = static_cast<int>(replay.frames.size()) - (lastQuits ? 1 : 0);
    outcome.seed = replay.seed;
    return outcome;
}

std::string outcomeToJson(const RunOutcome& outcome) {
    nlohmann::json j;
    j["ok"] = outcome.ok;
    if (!outcome.ok) {
        j["error"] = outcome.error;
    } else {
        j["score"] = outcome.score;
        j["level"] = outcome.level;
        j["lives_lost"] = outcome.livesLost;
        j["frames"] = outcome.frames;
        j["seed"] = outcome.seed;
    }
    return j.dump();
}

RunOutcome outcomeFromJson(const std::string& line) {
    RunOutcome outcome;
    // With exceptions off, bad input yields a discarded value, which is_object rejects.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("ok")) {
        outcome.error = "the verifier gave no answer";
        return outcome;
    }
    outcome.ok = j.value("ok", false);
    outcome.error = j.value("error", std::string());
    // Missing fields fall back to the same defaults RunOutcome has.
    outcome.score = j.value("score", 0);
    outcome.level = j.value("level", 1);
    outcome.livesLost = j.value("lives_lost", 0);
    outcome.frames = j.value("frames", 0);
    outcome.seed = j.value("seed", 0);
    return outcome;
}
