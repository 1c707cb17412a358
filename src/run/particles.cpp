// Blood, slime and rock-dust sprays, and the short explosion images (blasts).
#include <algorithm>

#include "platform/platform.h"
#include "run/run.h"

void spawnBlood(float x, float y, int color, int count) {
    int limit = (color == 2 ? 48 : 65) * count;
    int emitted = 0;
    for (TBloodParticle& p : bloodParticles) {
        if (emitted >= limit) break;
        if (p.life > 0.0f) continue;
        // The draws come in this order: x, y, vx, vy, life, size.
        p.x = x + static_cast<float>(rnd(-24, 24));
        p.y = y + static_cast<float>(rnd(-16, 16));
        p.vx = static_cast<float>(rnd(-420, 420));
        p.vy = static_cast<float>(rnd(-520, 140));
        p.life = static_cast<float>(rnd(35, 75)) * 0.01f;
        p.size = static_cast<float>(rnd(4, 10));
        p.slimeColor = color;
        emitted++;
    }
}

void updateBlood(float dt) {
    for (TBloodParticle& p : bloodParticles) {
        if (p.life <= 0.0f) continue;
        p.vy += 1160.0f * dt;
        p.life -= dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        // A particle vanishes on touching the ground line; pits do not catch it. Nothing of
        // the ground lies above y 477, so most of a spray needs no ground test at all.
        if (p.y >= 477.0f && atOrBelowGround(p.x, p.y)) p.life = 0.0f;
    }
}

void blastAt(float x, float y) {
    for (int i = 0; i < blastCount; i++) {
        if (blastLife[i] > 0.0f) continue;
        blastX[i] = x;
        blastY[i] = y;
        blastLife[i] = 0.45f;
        return;
    }
}
