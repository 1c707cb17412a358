/*
 * Checks the run state after a frame: the listed float values and every live pool entry must be
 * finite, the listed kind and state fields must be in range, thrownPickup must point into the
 * hazard pool, and counters must stay in bounds. Camera, score and level must never go back within
 * one game. The watch carries the last frame's values between calls, so the same watch must be
 * passed on every frame in order; the first call only primes it. The first broken rule sets why
 * and returns false.
 */
#include "sim/invariants.h"

#include <cmath>
#include <string>

#include "hazards/kinds.h"
#include "run/state.h"

namespace {

bool finite(float v) { return std::isfinite(v); }

// Builds a field path for a reason, e.g. at("hazards", 3, "kind") gives "hazards[3].kind".
std::string at(const char* pool, int i, const char* field) {
    return std::string(pool) + "[" + std::to_string(i) + "]." + field;
}

}  // namespace

bool checkInvariants(InvariantWatch& w, std::string& why) {
    // Names are paired with the values so one loop can say which value failed; a float of the run
    // state is only checked if it has a row here.
    const struct {
        const char* name;
        float value;
    } scalars[] = {
        {"cameraX", cameraX},
        {"playerX", playerX},
        {"playerY", playerY},
        {"playerVY", playerVY},
        {"gravity", gravity},
        {"speedFactor", speedFactor},
        {"runSpeed", runSpeed},
        {"runDistance", runDistance},
        {"mud", mud},
        {"maxMud", maxMud},
        {"deathTimer", deathTimer},
        {"baseTimer", baseTimer},
        {"invulnTimer", invulnTimer},
        {"superTimer", superTimer},
        {"superEndTimer", superEndTimer},
        {"fireCooldown", fireCooldown},
        {"nextSpawnX", nextSpawnX},
        {"lastPitEnd", lastPitEnd},
        {"oneUpTimer", oneUpTimer},
        {"energyUpTimer", energyUpTimer},
        {"taraOkTimer", taraOkTimer},
        {"thrownTime", thrownTime},
    };
    for (const auto& s : scalars) {
        if (!finite(s.value)) {
            why = std::string(s.name) + " is not finite";
            return false;
        }
    }
    for (int i = 0; i < hazardCount; i++) {
        const THazard& h = hazards[i];
        if (!h.alive) continue;
        // The kind is range-checked first because kindName reads it when the name below is built.
        if (kindIndex(h.kind) < 0 || kindIndex(h.kind) >= hazardKindCount) {
            why = at("hazards", i, "kind") + " out of range";
            return false;
        }
        // The kind's name in what follows: "hazards[3] (dragon).jumpState".
        const std::string name = "hazards[" + std::to_string(i) + "] (" + kindName(h.kind) + ").";
        // Only these twelve floats are checked, and the reason names the hazard but not the field.
        const float f[] = {h.x,     h.w,     h.y,         h.phase,        h.baseY,          h.flightPhase,
                           h.drawW, h.drawH, h.rollSpeed, h.bounceHeight, h.bounceVelocity, h.ghostHurt};
        for (float v : f) {
            if (!finite(v)) {
                why = name + "a field is not finite";
                return false;
            }
        }
        // Relies on JumpSpoiled and JumpScored bounding the jump states as values.
        if (h.jumpState < JumpSpoiled || h.jumpState > JumpScored) {
            why = name + "jumpState out of range";
            return false;
        }
    }
    for (int i = 0; i < slimeCount; i++) {
        const TSlime& s = slimes[i];
        if (s.alive && (!finite(s.x) || !finite(s.y) || !finite(s.angle) || s.kind < 0 || s.kind > 2)) {
            why = at("slimes", i, "a field") + " is broken";
            return false;
        }
    }
    for (int i = 0; i < dragonBitCount; i++) {
        const TDragonBit& b = dragonBits[i];
        if (b.alive && (!finite(b.x) || !finite(b.y) || !finite(b.angle) || b.kind < 0 || b.kind > 13 || b.landed < 0 ||
                        b.landed > 3)) {
            why = at("dragonBits", i, "a field") + " is broken";
            return false;
        }
    }
    // A particle counts as live while its life is above zero; there is no alive flag here.
    for (int i = 0; i < bloodParticleCount; i++) {
        const TBloodParticle& p = bloodParticles[i];
        if (p.life > 0 && (!finite(p.x) || !finite(p.y) || p.size < 4 || p.size > 10)) {
            why = at("bloodParticles", i, "a field") + " is broken";
            return false;
        }
    }
    for (int i = 0; i < shotCount; i++) {
        const TShot& s = shots[i];
        if (s.alive && (!finite(s.x) || !finite(s.y) || s.kind < 0 || s.kind > 2 || s.travelled > 400)) {
            why = at("shots", i, "a field") + " is broken";
            return false;
        }
    }
    for (int i = 0; i < poopCount; i++) {
        if (poops[i].alive && (!finite(poops[i].x) || !finite(poops[i].y))) {
            why = at("poops", i, "x/y") + " is not finite";
            return false;
        }
    }
    // Null passes; a non-null pointer must address one of the hazardCount elements of hazards.
    if (thrownPickup && (thrownPickup < hazards || thrownPickup >= hazards + hazardCount)) {
        why = "thrownPickup points outside the hazard pool";
        return false;
    }
    if (energy < 0 || energy > maxEnergy) {
        why = "energy " + std::to_string(energy) + " outside 0.." + std::to_string(maxEnergy);
        return false;
    }
    // Mud may exceed maxMud by up to 0.001 without failing.
    if (mud < 0 || mud > maxMud + 0.001f) {
        why = "mud outside 0..maxMud";
        return false;
    }
    if (lives < 0 || level < 1 || firePower < 0 || firePower > 4) {
        why = "lives, level or firePower out of range";
        return false;
    }
    // Every normal step holds playerX within 128..612. A pit fall centres the player over the
    // pit, which may lie outside that; the player stays there through the death and the
    // continue until the next normal step brings him back.
    if (inPit) w.pitPlayerX = playerX;
    // Example: a pit fall at 650 sets pitPlayerX to 650 while inPit; once inPit clears, 650 still
    // passes until a step moves the player, for instance to 612.
    if ((playerX < 128 || playerX > 612) && !inPit && playerX != w.pitPlayerX) {
        why = "playerX " + std::to_string(playerX) + " outside 128..612 and not where a pit fall put it";
        return false;
    }
    // A new game (from the title or after game over) starts the monotonic values afresh.
    bool restarted = (w.wasGameOver && !gameOver) || (w.wasTitle && !titleScreen);
    // Skipped on the first call, on the title, and on the frame a new game starts: gameOver going
    // from 1 to 0 counts as a restart, so the score dropping to 0 then passes.
    if (w.primed && !restarted && !titleScreen) {
        if (cameraX < w.lastCameraX) {
            why = "cameraX went back from " + std::to_string(w.lastCameraX) + " to " + std::to_string(cameraX);
            return false;
        }
        if (score < w.lastScore) {
            why = "score fell from " + std::to_string(w.lastScore) + " to " + std::to_string(score);
            return false;
        }
        if (level < w.lastLevel) {
            why = "level fell";
            return false;
        }
    }
    // Reached only when every check passed, since each failure returns early and leaves the watch
    // as it was.
    w.primed = true;
    w.lastCameraX = cameraX;
    w.lastScore = score;
    w.lastLevel = level;
    w.wasGameOver = gameOver;
    w.wasTitle = titleScreen;
    return true;
}
