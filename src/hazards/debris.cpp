// Debris: slime blobs thrown off a hit gloop and the pieces of broken rocks, dragons, taras and
// ghosts. Both fly, turn, land (or drop through a pit) and lie on the ground until the camera
// leaves them behind; pieces also ease into a resting pose and give a small thud.
#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "audio/audio.h"
#include "base/maths.h"
#include "hazards/hazards.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

struct Size {
    float w, h;
};

Size slimeSize(int kind) {
    Image* image = slimeImage(kind);
    if (image) return {static_cast<float>(imageWidth(image)), static_cast<float>(imageHeight(image))};
    if (kind >= 0 && kind < 3) return {slimeFallbackSize[kind][0], slimeFallbackSize[kind][1]};
    return {0, 0};
}

// A missing piece image has no size at all.
Size debrisSize(int kind) {
    Image* image = debrisImage(kind);
    if (!image) return {0, 0};
    float scale = debrisScale(kind);
    return {imageWidth(image) * scale, imageHeight(image) * scale};
}

// Half extents of a w x h box turned by angle degrees.
struct Half {
    float w, h;
};

Half turnedHalf(Size size, float angle) {
    double a = angle * degToRad;
    float c = static_cast<float>(std::fabs(maths::cos(a)));
    float s = static_cast<float>(std::fabs(maths::sin(a)));
    return {0.5f * (size.w * c + size.h * s), 0.5f * (size.h * c + size.w * s)};
}

// No turned half extent exceeds 0.5 * (w + h): |cos| and |sin| are at most 1 and float
// rounding keeps that order. Lets the updates skip the sine and cosine while a piece is
// clearly off the ground.
float maxTurnedHalf(Size size) { return 0.5f * (size.w + size.h); }

// The ground line never rises above 478 (the 482 plateau less the 4 px ripple), so a piece
// whose lowest possible edge stays above 478 + offset cannot touch it in this step.
constexpr float highestGround = 478.0f;

bool hasRealSize(Size size) { return size.w >= 0 && size.h >= 0; }

bool clearOfGround(float y, Size size, float offset) {
    return hasRealSize(size) && y + maxTurnedHalf(size) < highestGround + offset;
}

// limit > x + hw(angle), the cull test. A turned box of real size never ends left of its
// centre, so while the centre is not past the limit the sine and cosine are not needed.
bool rightEdgeLeftOf(float limit, float x, Size size, float angle) {
    if (!(limit > x) && hasRealSize(size)) return false;
    return limit > x + turnedHalf(size, angle).w;
}

bool fallsIntoPit(float x) {
    for (const THazard& p : hazards)
        if (p.alive && p.kind == Pit && p.x < x && x < p.x + p.w) return true;
    return false;
}

bool isRockFragment(int kind) { return kind >= DebrisRock && kind < DebrisTara; }

void updateFlyingBit(TDragonBit& d, Size size, float dt) {
    d.vy += 700 * dt;
    d.y += d.vy * dt;
    d.x += d.vx * dt;
    float offset = 3;
    if (isRockFragment(d.kind)) {
        d.angle += d.spin * dt;
    } else {
        d.angle += (d.targetAngle - d.angle) * std::min(4 * dt, 1.0f);
        if (d.kind <= 2) offset = 20;  // the dragon parts sit deeper
    }
    if (d.vy < 0) return;
    if (!d.inPit && clearOfGround(d.y, size, offset)) return;
    float hh = turnedHalf(size, d.angle).h;
    if (!d.inPit && d.y + hh < groundY(d.x) + offset) return;
    // Below the ground line over a pit it keeps falling, even once it drifts past the pit's edge.
    if (d.inPit || fallsIntoPit(d.x)) {
        d.inPit = 1;
        if (d.y - hh > canvasHeight) d.alive = 0;
        return;
    }
    // Touchdown: rest at the target angle reached the nearer way round.
    while (d.targetAngle - d.angle > 180) d.targetAngle -= 360;
    while (d.targetAngle - d.angle < -180) d.targetAngle += 360;
    d.settleStartAngle = d.angle;
    d.settleStartY = d.y;
    d.landed = 2;
    d.settleTimer = 0;
    d.vx = 0;
    d.vy = 0;
    d.spin = 0;
    d.targetY = groundY(d.x) + offset + 25 - turnedHalf(size, d.targetAngle).h;
}

void updateSettlingBit(TDragonBit& d, float dt) {
    d.settleTimer += dt;
    float t = std::min(d.settleTimer * 2.857143f, 1.0f);  // 0.35 s
    float v = t * t * (3 - 2 * t);
    d.angle = d.settleStartAngle + (d.targetAngle - d.settleStartAngle) * v;
    d.y = d.settleStartY + (d.targetY - d.settleStartY) * v;
    if (t >= 1) {
        d.landed = 3;
        d.settleTimer = 0;
    }
}

void updateThudBit(TDragonBit& d, float dt) {
    d.settleTimer += dt;
    float t = std::min(d.settleTimer * 4.5454545f, 1.0f);  // 0.22 s
    if (t >= 1) {
        d.y = d.targetY;
        d.landed = 1;
    } else {
        d.y = d.targetY - 20 * t * (1 - t);
    }
}

}  // namespace

Image* slimeImage(int kind) {
    switch (kind) {
    case 0: return slimeImg1;
    case 1: return slimeImg2;
    case 2: return slimeImg3;
    default: return nullptr;
    }
}

Image* debrisImage(int kind) {
    // The dragon pieces are numbered crosswise: kind 0 is dragon3.png.
    switch (kind) {
    case 0: return dragonBitImg1;
    case 1: return dragonBitImg2;
    case 2: return dragonBitImg3;
    case 3:
    case 4:
    case 5: return frammentoImages[kind - DebrisRock];
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return taraImages[kind - DebrisTara];
    case 11:
    case 12:
    case 13: return spaceGhostParts[kind - DebrisGhostHead];
    default: return nullptr;
    }
}

float debrisScale(int kind) {
    if (kind >= DebrisDragon && kind < DebrisRock) return 0.36f;
    if (isRockFragment(kind)) return 0.8f;
    return 1;
}

void spawnSlime(float x, float y, float vx, float vy, int kind, bool randomZoom) {
    for (TSlime& s : slimes) {
        if (s.alive) continue;
        s.alive = 1;
        s.landed = 0;
        s.inPit = 0;
        s.zoom = randomZoom ? rnd(100, 150) * 0.01f : 1.0f;
        Size size = slimeSize(kind);
        s.x = x + size.w * s.zoom / 2;  // given the top-left, kept as the centre
        s.y = y + size.h * s.zoom / 2;
        s.angle = static_cast<float>(rnd(0, 359));
        s.spin = static_cast<float>(rnd(150, 360));
        if (rnd(0, 1) == 0) s.spin = -s.spin;
        s.kind = kind;
        s.vx = vx;
        s.vy = vy;
        return;
    }
}

void spawnDebris(float x, float y, float vx, float vy, int kind) {
    for (TDragonBit& d : dragonBits) {
        if (d.alive) continue;
        d.alive = 1;
        d.landed = 0;
        d.inPit = 0;
        Size size = debrisSize(kind);
        d.x = x + size.w / 2;
        d.y = y + size.h / 2;
        // Comes to rest upright or upside down, a few degrees off.
        d.targetAngle = static_cast<float>(rnd(-5, 5));
        if (rnd(0, 1) == 1) d.targetAngle += 180;
        if (isRockFragment(kind)) {
            d.angle = static_cast<float>(rnd(0, 359));
            d.spin = static_cast<float>(rnd(150, 360));
            if (rnd(0, 1) == 0) d.spin = -d.spin;
        } else {
            d.spin = 0;
            d.angle = d.targetAngle + rnd(-12, 12);
        }
        d.kind = kind;
        d.vx = vx;
        d.vy = vy;
        return;
    }
}

void gloopBurst(THazard& h) {
    float cx = h.x + h.w / 2;
    float cy = h.y + 0.35f * h.drawH;
    if (h.slimeHits == 1) {
        spawnSlime(cx - 18, cy, -90, -260, 0, false);
    } else if (h.slimeHits == 2) {
        spawnSlime(cx - 8, cy - 6, -10, -320, 1, false);
    } else if (h.slimeHits == 3) {
        for (int k = 0; k < 7; ++k) {
            float vy = static_cast<float>(rnd(-360, -160));
            float vx = static_cast<float>(rnd(-180, 180));
            float dy = static_cast<float>(rnd(-10, 10));
            float dx = static_cast<float>(rnd(-20, 20));
            spawnSlime(cx + dx, cy + dy, vx, vy, k % 3, true);
        }
    }
    spawnBlood(cx, cy, 1, 1);
}

void rockBurst(THazard& h) {
    float cx = h.x + h.w / 2;
    float b = h.y + 0.45f * h.drawH;
    spawnDebris(cx - 12, b, -105, -225, DebrisRock);
    spawnDebris(cx, b - 8, 15, -290, DebrisRock + 1);
    spawnDebris(cx + 10, b, 115, -205, DebrisRock + 2);
    spawnDebris(cx - 6, b - 4, -155, -170, DebrisRock);
    spawnDebris(cx + 4, b - 10, 65, -335, DebrisRock + 1);
    spawnDebris(cx + 12, b + 3, 160, -145, DebrisRock + 2);
    spawnBlood(cx, b, 2, 1);
}

void zokBurst(THazard& h) {
    float cx = h.x + h.w / 2;
    float a = h.x + 0.42f * h.w;
    float b = h.y + 0.8f * h.drawH;
    spawnDebris(a - 60, b - 10, -95, -245, DebrisDragon);
    spawnDebris(a + 16, b - 6, 10, -285, DebrisDragon + 1);
    spawnDebris(a + 52, b + 12, 85, -215, DebrisDragon + 2);
    spawnDebris(a + 32, b + 16, -35, -175, DebrisDragon + 2);
    spawnBlood(cx, h.y + 0.82f * h.drawH, 0, 1);
}

void ghostBurst(THazard& h) {
    float cx = h.x + h.w / 2;
    float b = h.y + 0.45f * h.drawH;
    spawnDebris(cx - 10, b - 42, -35, -285, DebrisGhostHead);  // head
    spawnDebris(cx - 24, b + 8, -135, -235, DebrisGhostLeg);   // legs
    spawnDebris(cx + 18, b + 4, 120, -225, DebrisGhostLeg);
    spawnDebris(cx - 40, b - 10, -175, -255, DebrisGhostArm);  // arms
    spawnDebris(cx + 42, b - 6, 185, -245, DebrisGhostArm);
    spawnBlood(cx, b, 0, 4);
}

void taraBurst(THazard& h) {
    float cx = h.x + h.w / 2;
    float b = h.y + 0.45f * h.drawH;
    spawnDebris(cx - 10, b, -110, -220, DebrisTara);
    spawnDebris(cx, b - 22, 30, -300, DebrisTara + 1);
    spawnDebris(cx + 5, b, 115, -210, DebrisTara + 2);
    spawnDebris(cx - 4, b + 15, -60, -155, DebrisTara + 3);
    spawnDebris(cx + 12, b + 8, 75, -245, DebrisTara + 4);
    spawnBlood(cx, b, 0, 1);
    addScore(69, cx, h.y - 20);
    playSound(spaltSound);
    playSound(taraDeadSound);
    freeHazard(h);
}

void updateSlimes(float dt) {
    constexpr int kinds = 3;
    Size sizes[kinds];
    for (int k = 0; k < kinds; k++) sizes[k] = slimeSize(k);
    for (TSlime& s : slimes) {
        if (!s.alive) continue;
        Size base = s.kind >= 0 && s.kind < kinds ? sizes[s.kind] : slimeSize(s.kind);
        Size size = {base.w * s.zoom, base.h * s.zoom};
        if (s.landed == 0) {
            s.vy += 700 * dt;
            s.x += s.vx * dt;
            s.y += s.vy * dt;
            s.angle += s.spin * dt;
            if (s.vy >= 0 && (s.inPit || !clearOfGround(s.y, size, 3))) {
                float hh = turnedHalf(size, s.angle).h;
                if (s.inPit || s.y + hh >= groundY(s.x) + 3) {
                    // Below the ground line over a pit it keeps falling, as debris does.
                    if (s.inPit || fallsIntoPit(s.x)) {
                        s.inPit = 1;
                        if (s.y - hh > canvasHeight) {
                            s.alive = 0;  // dropped out of the screen through the pit
                            continue;
                        }
                    } else {
                        // Lands keeping its angle: it rests on its turned box.
                        s.landed = 1;
                        s.vx = 0;
                        s.vy = 0;
                        s.spin = 0;
                        s.y = groundY(s.x) + 3 - hh;
                    }
                }
            }
        }
        if (rightEdgeLeftOf(cameraX, s.x, size, s.angle)) s.alive = 0;
    }
}

void updateDragonBits(float dt) {
    // The piece sizes of this step, looked up once per kind rather than once per piece.
    constexpr int kinds = debrisKindCount;
    Size sizes[kinds];
    for (int k = 0; k < kinds; k++) sizes[k] = debrisSize(k);
    for (TDragonBit& d : dragonBits) {
        if (!d.alive) continue;
        Size size = d.kind >= 0 && d.kind < kinds ? sizes[d.kind] : debrisSize(d.kind);
        if (rightEdgeLeftOf(cameraX - 100, d.x, size, d.angle)) {
            d.alive = 0;
            continue;
        }
        switch (d.landed) {
        case 0: updateFlyingBit(d, size, dt); break;
        case 2: updateSettlingBit(d, dt); break;
        case 3: updateThudBit(d, dt); break;
        default: break;  // resting
        }
    }
}
