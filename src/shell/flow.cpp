// Game flow: a new game, the level skip, and the continue after a death.
#include "audio/audio.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"

void newGame() {
    resetRun();
    stopLevelMusic();
    musicIndex = 0;
    superMusicOn = 0;
    sceneryState = SceneryState();
    // The front building's placement: the draws are taken in this order.
    palazzoX = static_cast<float>(rnd(900, 2600) + canvasWidth);
    palazzoLastCameraX = cameraX;
    palazzoTintChannel = rnd(0, 2);
    palazzoTintValue = rnd(195, 235);
    palazzoIndex = rnd(0, 1);
    palazzoDrop = rnd(0, 100);
    palazzoMirror = rnd(0, 1);
}

void skipToLevelEnd() {
    spawnIndex = level * slotsPerLevel;
    // The player stands exactly at the current level's base.
    cameraX = static_cast<float>(level * levelLength) - playerX;
    nextSpawnX = spawnSlotX(spawnIndex);
    lastPitEnd = noPitEnd;
    runDistance = 0;
    jumpRequest = 0;
    frameLoop.jumpPending = false;
    clearPools();
    reachBase();
}

void continueAfterDeath() {
    if (lives <= 0) {
        newGame();
        resumeLevelMusic(baseTimer > 0);
        return;
    }
    inPit = 0;
    energy = maxEnergy;
    noMudSoundTime = 0;
    dying = 0;
    invulnTimer = 2;
    mud = maxMud;
    taraOkTimer = 0;

    playerY = groundY(cameraX + playerX);
    playerVY = 0;
    gravity = standingGravity;
    airborne = 0;
    jumpRequest = 0;

    fireCooldown = 0.25f;
    fireCycle = 0;
    firePower = 0;
    rocketsOn = 0;

    // The pit that killed the player goes, so the run does not restart inside it; a pit whose
    // left edge is exactly at the player stays.
    float worldX = cameraX + playerX;
    for (THazard& h : hazards)
        if (h.alive != 0 && h.kind == Pit && h.x < worldX && worldX < h.x + h.w) freeHazard(h);
}
