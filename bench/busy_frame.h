#pragma once
// The busiest frame we can stage: every pool full and on screen, every hazard kind, a base in
// view (two bases are 15000 pixels apart, so only one can be on screen), the base panel and the
// HUD.
#include "hazards/hazards.h"
#include "run/run.h"
#include "run/state.h"

// cameraShift moves the camera and everything with it (the base marker goes left by as much).
inline void stageBusyFrame(float cameraShift = 0) {
    level = 5;
    cameraX = 4 * 15000 + 14000 + cameraShift;  // base 5 at screen x 1000
    playerX = 612;
    playerY = groundY(cameraX + playerX);
    playerVY = 0;
    speedFactor = 1;
    superTimer = 4;
    lives = 3;
    energy = 10;
    maxEnergy = 16;
    mud = 60;
    maxMud = 100;
    score = 123456;
    hiScore = 654321;
    oneUpTimer = 1;
    baseTimer = 1;
    baseBonusLeft = 4321;
    taraOkTimer = 1;

    for (int i = 0; i < hazardCount; ++i) {
        THazard& h = hazards[i];
        h = THazard{};
        h.alive = 1;
        h.kind = static_cast<HazardKind>(i % hazardKindCount);
        h.x = cameraX + 30.0f * static_cast<float>(i);
        h.y = 300.0f + static_cast<float>((i * 37) % 200);
        h.w = h.kind == Pit ? 150.0f : 100.0f;
        h.drawW = 100;
        h.drawH = 100;
        h.phase = static_cast<float>(i * 7);
        h.routeKey = i;
        h.taraEntered = 1;
        h.extraUfo = i & 1;
    }
    for (int i = 0; i < slimeCount; ++i) {
        slimes[i] =
            TSlime{cameraX + 7.0f * i, 400.0f + (i % 50), 0, 0, 1, 0, i % 3, static_cast<float>(i * 13), 0, 1.2f};
    }
    for (int i = 0; i < dragonBitCount; ++i) {
        TDragonBit b{};
        b.x = cameraX + 7.0f * static_cast<float>(i);
        b.y = 500.0f;
        b.alive = 1;
        b.kind = i % 14;
        b.angle = static_cast<float>(i * 11);
        dragonBits[i] = b;
    }
    for (int i = 0; i < bloodParticleCount; ++i) {
        bloodParticles[i] = TBloodParticle{cameraX + (i % 1300), 200.0f + (i % 400), 0, 0, 0.5f, 3, i % 4};
    }
    for (int i = 0; i < poopCount; ++i) {
        poops[i] = TPoop{cameraX + 20.0f * i, 300.0f, 0, 1, i & 1, 0};
    }
    for (int i = 0; i < enemyShotCount; ++i) {
        enemyShots[i] = TEnemyShot{cameraX + 25.0f * i, 350.0f, 1};
    }
    for (int i = 0; i < shotCount; ++i) {
        TShot s{};
        s.alive = 1;
        s.kind = i % 3;
        s.powered = i & 1;
        s.x = 20.0f * i;
        s.y = 450.0f;
        s.exploLife = 0.2f;
        s.exploX = cameraX + 20.0f * i;
        s.exploY = 420.0f;
        shots[i] = s;
    }
    for (int i = 0; i < blastCount; ++i) {
        blastX[i] = cameraX + 40.0f * i;
        blastY[i] = 380.0f;
        blastLife[i] = 0.3f;
    }
    for (int i = 0; i < pointPopupCount; ++i) {
        pointPopups[i] = TPointPopup{cameraX + 20.0f * i, 150.0f, 1, 100 * i};
    }
}
