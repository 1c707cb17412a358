// One fixed logic step of 1/60 s: the whole game moves here, in a fixed order. A step takes one
// of four shapes: dying, base sequence, pit fall, or a normal step.
#include <algorithm>

#include "audio/audio.h"
#include "hazards/hazards.h"
#include "logic/logic.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

void decayDisplayTimers() {
    for (float& t : blastLife) t = std::max(t - stepDt, 0.0f);
    if (oneUpTimer > 0.0f) oneUpTimer = std::max(oneUpTimer - stepDt, 0.0f);
    if (energyUpTimer > 0.0f) energyUpTimer = std::max(energyUpTimer - stepDt, 0.0f);
    if (taraOkTimer > 0.0f) taraOkTimer = std::max(taraOkTimer - stepDt, 0.0f);
}

void runSuperClock() {
    if (superTimer <= 0.0f) return;
    superTimer = std::max(superTimer - stepDt, 0.0f);
    if (superTimer == 0.0f) {
        superEndTimer = 1.0f;
        restoreMusicAfterSuper();
    }
}

void decayPlayTimers() {
    if (invulnTimer > 0.0f) invulnTimer -= stepDt;
    if (superEndTimer > 0.0f) superEndTimer = std::max(superEndTimer - stepDt, 0.0f);
    if (fireCooldown > 0.0f) fireCooldown -= stepDt;
}

void spawnAhead() {
    // Slots are filled about 350 px before they scroll into view; after a level skip several
    // come due at once.
    while (nextSpawnX < cameraX + 1716.0f) {
        int before = spawnIndex;
        spawnNext();
        if (spawnIndex == before) break;  // never spin on a slot that did not advance
    }
    spawnFuel();
}

}  // namespace

bool contactPass() {
    for (THazard& h : hazards) {
        if (!h.alive) continue;
        bool jumpable = true;
        if (h.kind != Pit) {
            PlayerBox box = playerContactBox();
            if (hazardHit(h, box.x, box.y, box.w, box.h)) {
                // Obstacles touched while protected (and not in super mode) can still be
                // passed; everything else touched is done with for this step.
                jumpable = h.kind >= LowRock && h.kind <= Masso && superTimer <= 0.0f && invulnTimer > 0.0f;
                h.jumpState = JumpSpoiled;
                contactOutcome(h);
                if (dying) return true;
            }
        }
        if (jumpable && h.alive) jumpOver(h);
    }
    return false;
}

void updateShots() {
    for (TShot& s : shots) {
        if (s.exploLife > 0.0f) {
            s.exploLife = std::max(s.exploLife - stepDt, 0.0f);
            s.exploX += s.exploVX * stepDt;
            s.exploY -= 1.0f;
        }
        if (!s.alive) continue;

        float newY = s.y + s.vy * stepDt;
        if (s.kind == MudShot) {
            // Bullets have a range of 400 px and stop exactly there.
            float advance = std::min(400.0f - s.travelled, s.vx * stepDt);
            s.x += advance;
            s.travelled += advance;
        } else {
            s.x += s.vx * stepDt;
        }
        s.y = newY;
        if (s.x > 1386.0f || newY < -20.0f) {
            s.alive = 0;
            continue;
        }

        float w, h;
        shotSize(s, w, h);
        for (THazard& hz : hazards) {
            if (!hz.alive || hz.kind == Pit || hz.kind == LowRock || hz.kind == Pickup) continue;
            if (!hazardHit(hz, s.x, s.y, w, h)) continue;
            shotOutcome(s, hz);
            s.alive = 0;  // the first hazard hit takes the shot
            break;
        }

        if (s.alive && s.kind == MudShot && s.travelled >= 400.0f) {
            s.alive = 0;
            s.exploLife = 0.3f;
            s.exploX = s.x + cameraX + w / 2.0f;
            s.exploVX = s.vx / 2.0f;
            s.exploY = s.y - 10.0f + h / 2.0f;
        }
    }
}

void logicStep(const StepInput& in) {
    // A press of Up asks for a jump; the request waits for the next normal step (see
    // playerVerticalMotion), and a death, a pit or a base drops it.
    if (in.jump) jumpRequest = 1;
    decayDisplayTimers();

    if (dying) {
        deathStep();
        return;
    }
    runSuperClock();
    if (baseTimer > 0.0f) {
        baseStep();
        return;
    }
    if (inPit) {
        pitFallStep();
        return;
    }

    scrollStep(in);
    decayPlayTimers();
    spawnAhead();
    float g = groundY(cameraX + playerX);  // the ground under the player for this step
    updateHazards();
    if (playerVerticalMotion(g, in)) return;
    if (belowScreenGuard(g)) return;
    fireControl(in);
    updateShots();
    if (contactPass()) return;
    updatePoops(stepDt);
    if (dying) return;
    updateEnemyShots(stepDt);
    if (dying) return;
    updatePointPopups();
    updateSlimes(stepDt);
    updateDragonBits(stepDt);
    updateBlood(stepDt);
    if (!gameOver && cameraX + playerX >= static_cast<float>(level * levelLength)) reachBase();
    hiScore = std::max(hiScore, score);
}
