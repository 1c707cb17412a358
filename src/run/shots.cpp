// Mud shots and ammunition, the side shots and missiles, pickups, the pickup thrown back after a
// death, and the start of super mode.
#include <algorithm>

#include "assets/assets.h"
#include "audio/audio.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

TShot* freeShot() {
    for (TShot& s : shots)
        if (!s.alive && s.exploLife <= 0.0f) return &s;
    return nullptr;
}

void launch(TShot* s, int kind, float x, float y, float vx, float vy, int powered) {
    if (!s) return;  // a full pool: the shot is not created
    s->powered = powered;
    s->travelled = 0.0f;
    s->exploLife = 0.0f;
    s->exploVX = 0.0f;
    s->vx = vx;
    s->vy = vy;
    s->x = x;
    s->y = y;
    s->alive = 1;
    s->kind = kind;
}

// A pickup image's size, 48 by 48 when the image is missing.
void pickupSize(Image* image, float& w, float& h) {
    w = image ? static_cast<float>(imageWidth(image)) : 48.0f;
    h = image ? static_cast<float>(imageHeight(image)) : 48.0f;
}

}  // namespace

void shotSize(const TShot& s, float& w, float& h) {
    Image* image = s.kind == MudShot ? bulletImage : s.kind == SideShot ? airShotImage : missileImage;
    w = image ? static_cast<float>(imageWidth(image)) : 10.0f;
    h = image ? static_cast<float>(imageHeight(image)) : 5.0f;
    if (s.kind == MudShot && s.powered) {
        w *= 1.2f;
        h *= 1.2f;
    }
}

void fireControl(const StepInput& in) {
    bool space = in.fire;
    if (!space) {
        noMudSoundTime = 0;
        mud = std::min(mud + 0.2f, maxMud);
    }
    if (space && fireCooldown <= 0.0f) {
        float m = mud;
        if (m >= 4.0f) {
            mud = std::max(m - 4.0f, 0.0f);  // spent even when no slot is free
            launch(freeShot(), MudShot, playerX + 102.0f, playerY - 81.0f, 868.0f, 0.0f, firePower > 3 ? 1 : 0);
        }
        fireCycle = (fireCycle + 1) % 3;
        bool side;
        if (rocketsOn)
            side = fireCycle == 0;
        else
            side = firePower >= 2 || (firePower == 1 && (fireCycle == 0 || fireCycle == 2)) ||
                   (firePower == 0 && fireCycle == 0);
        if (side)
            launch(freeShot(), rocketsOn ? Missile : SideShot, playerX + 14.0f, playerY - 144.0f, 346.5f, -600.2f, 0);
        if (side || m >= 4.0f) playSound(fireSound);
        fireCooldown = 0.46f / (static_cast<float>(firePower) * 0.25f + 1.0f);
    }
    if (space && mud < 4.0f) {
        if (clockReached(in.now, noMudSoundTime)) {
            playSound(noFangoSound);
            noMudSoundTime = clockAdd(in.now, 700);
        }
    } else {
        noMudSoundTime = 0;
    }
}

void spawnPickup(float cx, float cy) {
    THazard* p = takeHazardSlot();
    if (!p) return;
    p->alive = 1;
    p->kind = Pickup;
    p->rocketPickup = firePower > 3 ? 1 : 0;
    pickupSize(p->rocketPickup ? rocketImage : fireUpImage, p->drawW, p->drawH);
    p->x = cx - p->drawW / 2.0f;
    p->w = p->drawW;
    // Never lower than resting on the ground at cx.
    p->y = std::min(groundY(cx) + 2.0f - p->drawH, cy - p->drawH / 2.0f);
    p->baseY = p->y;
    p->bounceVelocity = 0.0f;
    p->jumpState = JumpSpoiled;
    p->phase = static_cast<float>(rnd(0, 359));
    dropGuaranteed = 0;
}

void collectPickup(THazard& p) {
    energy = std::min(energy + 1, maxEnergy);
    bool wasFull = firePower > 3;
    if (firePower <= 3) {
        firePower += 1;
        playSound(shotgunSound);
        if (firePower <= 3) {
            freeHazard(p);
            return;
        }
    }
    // Full fire power. A rocket taken at full power switches the side shots to missiles.
    if (wasFull && p.rocketPickup) {
        if (!rocketsOn) playSound(rocketSound);
        rocketsOn = 1;
    }
    // With missiles on, pickups are no use: they go. Otherwise every pickup becomes a rocket
    // of the same centre and bottom.
    for (THazard& h : hazards) {
        if (!h.alive || h.kind != Pickup) continue;
        if (rocketsOn) {
            freeHazard(h);
            continue;
        }
        h.rocketPickup = 1;
        if (!rocketImage) continue;
        float rw = static_cast<float>(imageWidth(rocketImage));
        float rh = static_cast<float>(imageHeight(rocketImage));
        h.x += (h.w - rw) / 2.0f;
        h.w = rw;
        h.drawW = rw;
        h.baseY += h.drawH - rh;
        h.drawH = rh;
        h.y = h.baseY;
    }
    freeHazard(p);
}

void throwPickup() {
    thrownPickup = nullptr;
    THazard* p = takeHazardSlot();
    if (!p) return;
    p->alive = 1;
    p->kind = Pickup;
    p->rocketPickup = 0;
    pickupSize(fireUpImage, p->drawW, p->drawH);
    p->w = p->drawW;
    thrownPickup = p;

    float px = cameraX + playerX;
    thrownFromX = px - p->drawW / 2.0f;
    thrownFromY = std::min(playerY - 80.0f, groundY(px) - p->drawH);
    thrownToX = thrownFromX + 500.0f;
    // Land clear of pits: push the landing point past every pit it would overlap, and again
    // for pits that the push itself runs into.
    for (int pass = 0; pass < hazardCount; pass++) {
        bool changed = false;
        for (const THazard& h : hazards) {
            if (!h.alive || h.kind != Pit) continue;
            if (thrownToX + p->drawW > h.x && h.x + h.w > thrownToX) {
                thrownToX = h.x + h.w + 12.0f;
                changed = true;
            }
        }
        if (!changed) break;
    }

    p->x = thrownFromX;
    p->y = thrownFromY;
    p->baseY = thrownFromY;
    p->bounceVelocity = 0.0f;
    p->phase = 0.0f;
    p->jumpState = JumpSpoiled;
    thrownTime = 0.0f;
}

void updateThrownPickup(float dt) {
    if (!thrownPickup) return;
    THazard& p = *thrownPickup;
    thrownTime = std::min(thrownTime + dt, 0.75f);
    float f = thrownTime * 1.3333334f;
    p.x = thrownFromX + (thrownToX - thrownFromX) * f;
    // A parabola from the start to resting on the ground at the landing point.
    float ground = groundY(thrownToX + p.w / 2.0f);
    p.y = thrownFromY + f * (ground + 2.0f - p.drawH - thrownFromY + (f - 1.0f) * 340.0f);
    p.baseY = p.y;
    if (thrownTime >= 0.75f) thrownPickup = nullptr;
}

void startSuperMode() {
    superTimer = 7.0f;
    superEndTimer = 0.0f;
    startSuperMusic();  // super.ogg from the start on the music channel, when it is loaded
    playSound(marioSound ? marioSound : bonusSound);
}
