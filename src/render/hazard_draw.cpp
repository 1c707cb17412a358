// Every live hazard, one look per kind, each with a drawing of plain shapes standing in for a
// missing image; plus the hint arrows over the tutorial Tara and the first fuel can of a game.
#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "base/maths.h"
#include "hazards/hazards.h"
#include "hazards/kinds.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"

namespace {

// These helpers wrap maths::sin and maths::cos so angles can be given in degrees.
double sinDeg(double degrees) { return maths::sin(degrees * degToRad); }
double cosDeg(double degrees) { return maths::cos(degrees * degToRad); }

// Pseudo-random pit depth offset 0..28 for a key.
int pitDepth(int q) { return ((q * q * 79 + q * 816 + 1957) % 32749) % 29; }

void drawPit(const THazard& h, float sx) {
    setColor(0, 222, 68);
    // One column is drawn per pixel of the pit's width. A width below 1 draws nothing.
    int n = static_cast<int>(h.w);
    if (n < 1) return;
    int levelIndex = static_cast<int>(h.x * (1.0f / levelLength));
    for (int j = 0; j < n; ++j) {
        float fj = static_cast<float>(j);
        // The sine envelope is 0 at both ends of the pit and 1 in the middle, so the pit is
        // shallow at its edges.
        float s = static_cast<float>(sinDeg(fj / h.w * 180.0f));
        float t = static_cast<float>(j % 7) * 0.14285715f;
        // g steps once every 7 columns and is seeded by routeKey and the level index, so a pit
        // looks the same on every frame. The next group's a equals this group's b, so the depth is
        // continuous across groups.
        int g = h.routeKey * 137 + levelIndex * 53 + j / 7;
        int a = (g % 997) + 1;
        int b = ((g + 1) % 997) + 1;
        float depthA = static_cast<float>(pitDepth(a) - 14);
        float depthB = static_cast<float>(pitDepth(b) - 14);
        // depthA and depthB each lie between -14 and 14. They are blended across the group and
        // added to a base of 63. In the middle of the pit, depth is between 49 and 77. At j = 0,
        // the envelope makes it 0, which is then raised to 1.
        float depth = (depthA * (1.0f - t) + 63.0f + depthB * t) * s;
        depth = std::max(depth, 1.0f);
        drawRect(sx + fj, groundY(h.x + fj), 1, depth);
    }
}

void drawLowRock(const THazard& h, float sx) {
    Image* image = *kindOf(h).picture;
    // d is how much the ground dips more at the rock's right end than at its left. Beyond 1 pixel
    // either way, the rock tilts 7 degrees toward the lower side.
    float d = dipOffset(h.x + h.w) - dipOffset(h.x);
    float tilt = 0;
    if (d < -1.0f) {
        tilt = -7;
    } else if (d > 1.0f) {
        tilt = 7;
    }
    if (image) {
        float width = static_cast<float>(imageWidth(image));
        float height = static_cast<float>(imageHeight(image));
        setColor(255, 255, 255);
        setHandle(0, 0);
        setImageHandle(image, width * 0.5f, height);  // bottom centre: tilts on its base
        setRotation(tilt);
        // With the handle at the bottom centre, drawing at (sx + width/2, y + height) puts the
        // untilted image exactly where a top-left draw at (sx, y) would.
        drawImage(image, sx + width * 0.5f, h.y + height);
        setRotation(0);
        setImageHandle(image, 0, 0);
    } else {
        setColor(92, 75, 86);
        drawOval(sx, h.y, h.drawW, h.drawH);
        setColor(177, 154, 142);
        drawOval(sx + 5.0f, h.y + 4.0f, h.drawW * 0.55f, 9);
    }
}

void drawZok(const THazard& h, float sx) {
    setColor(255, 255, 255);
    if (zokAnim) {
        drawImage(zokAnim, sx, h.y, zokFrame(h));
    } else if (zokImage) {
        drawImage(zokImage, sx, h.y);
    } else {
        setColor(130, 140, 65);
        // The fallback is an oval laid across the lower half of the draw height.
        drawOval(sx, h.y + h.drawH * 0.5f, h.w, h.drawH * 0.4f);
    }
}

void drawGloop(const THazard& h, float sx) {
    Image* image = *kindOf(h).picture;
    // The image is centred across the hitbox width. For example, w = 60 and drawW = 40 give gx =
    // sx + 10.
    float gx = sx + (h.w - h.drawW) * 0.5f;
    if (image) {
        setColor(255, 255, 255);
        setScale(h.drawW / static_cast<float>(imageWidth(image)), h.drawH / static_cast<float>(imageHeight(image)));
        drawImage(image, gx, h.y);
        setScale(1, 1);
    } else {
        setColor(226, 211, 116);
        drawOval(gx, h.y, h.drawW, h.drawH);
    }
}

void drawTallRock(const THazard& h, float sx) {
    Image* image = *kindOf(h).picture;
    if (image) {
        setColor(255, 255, 255);
        drawImage(image, sx, h.y);
    } else {
        setColor(120, 85, 70);
        // The fallback is 6 pixels narrower than drawW on each side.
        drawRect(sx + 6.0f, h.y, h.drawW - 12.0f, h.drawH);
    }
}

void drawSaucer(const THazard& h, float sx) {
    // The sheets animate on the clock, not on phase.
    if (h.extraUfo && ovnixAnim) {
        setColor(255, 255, 255);
        // Both sheets have 3 cells. The extra saucer changes cell every 70 ms, the plain one every
        // 100 ms.
        drawImage(ovnixAnim, sx, h.y, (milliSecs() / 70) % 3);
        return;
    }
    if (ufoAnim) {
        setColor(255, 255, 255);
        drawImage(ufoAnim, sx, h.y, (milliSecs() / 100) % 3);
        return;
    }
    float y = h.y;
    setColor(75, 120, 150);
    drawOval(sx + 17.0f, y, 30, 18);
    setColor(155, 225, 245);
    drawOval(sx + 22.0f, y + 2.0f, 20, 10);
    setColor(95, 105, 125);
    drawOval(sx, y + 9.0f, 64, 15);
    setColor(195, 205, 215);
    drawOval(sx + 3.0f, y + 8.0f, 58, 10);
    // The lights swap colour every 45 units of phase, and neighbouring lights are always opposite
    // colours. For example, phase 90 gives blink 2, so light 0 is yellow and light 1 is red.
    int blink = static_cast<int>(h.phase * 0.022222223f);
    for (int k = 0; k < 5; ++k) {
        if ((blink + k) % 2 != 0) {
            setColor(255, 75, 45);
        } else {
            setColor(255, 220, 60);
        }
        drawRect(sx + 12.0f + 10.0f * static_cast<float>(k), y + 16.0f, 4, 3);
    }
}

void drawMasso(const THazard& h, float sx) {
    Image* image = *kindOf(h).picture;
    float cx = sx + h.w * 0.5f;
    float cy = h.y + h.drawH * 0.5f;
    if (image) {
        setColor(255, 255, 255);
        setHandle(0, 0);
        // phase serves as the rolling angle in degrees.
        setRotation(h.phase);
        drawImage(image, cx, cy);  // its handle sits at its centre
        setRotation(0);
        return;
    }
    setColor(70, 43, 26);
    drawOval(sx, h.y, h.drawW, h.drawH);
    setColor(143, 92, 54);
    drawOval(sx + 3.0f, h.y + 3.0f, h.drawW - 6.0f, h.drawH - 6.0f);
    // Spots placed by the rolling angle, so they turn with the boulder.
    for (int k = 0; k < 7; ++k) {
        // The spots are 137.5 degrees apart at radii of 8, 14 and 20, repeating.
        float a = static_cast<float>(k) * 137.5f + h.phase;
        float r = static_cast<float>((k % 3) * 6 + 8);
        float px = cx + static_cast<float>(cosDeg(a)) * r;
        float py = cy + static_cast<float>(sinDeg(a)) * r;
        setColor(101, 61, 38);
        drawOval(px - 4.0f, py - 3.0f, 8, 6);
        setColor(183, 124, 77);
        drawRect(px - 3.0f, py - 4.0f, 4, 2);
    }
}

// A blue arrow 6 pixels above the hazard, pointing down at it.
void drawHintArrow(const THazard& h, float sx) {
    if (!cautionImage) return;
    setColor(255, 255, 255);
    // The arrow is centred on drawW. For example, drawW 64 and a 32-pixel-wide arrow give sx + 16.
    drawImage(cautionImage, sx + (h.drawW - static_cast<float>(imageWidth(cautionImage))) * 0.5f,
              h.y - 6.0f - static_cast<float>(imageHeight(cautionImage)));
}

void drawTara(const THazard& h, float sx) {
    Image* image = *kindOf(h).picture;
    if (!image) return;
    setColor(255, 255, 255);
    // Tara alternates between cells 0 and 1 as phase advances.
    int cell = static_cast<int>(h.phase) % 2;
    // Once touched or passed she turns to face the player.
    bool facePlayer = (h.taraTouched || h.jumpState == JumpScored) && cameraX + playerX > h.x + h.w * 0.5f;
    if (facePlayer) {
        // Mirroring flips the image about its left edge, so it is shifted right by its width to
        // cover the same span.
        setScale(-1, 1);
        drawImage(image, sx + static_cast<float>(imageWidth(image)), h.y, cell);
        setScale(1, 1);
    } else {
        drawImage(image, sx, h.y, cell);
    }
    if (cautionImage && isTutorialTara(h)) {
        drawHintArrow(h, sx);
    }
}

// The first fuel can of a game that comes on screen keeps the hint arrow for good.
void markFuelHint(THazard& h, float sx) {
    // The global flag lets only one can per game be marked. That can keeps the arrow through
    // h.fuelTutorial.
    if (sx < canvasWidth && sx + h.w > 0 && !fuelTutorialShown) {
        fuelTutorialShown = 1;
        h.fuelTutorial = 1;
    }
}

void drawFuel(THazard& h, float sx) {
    Image* image = *kindOf(h).picture;
    // A fuel can is neither drawn nor marked until taraEntered is set.
    if (!h.taraEntered) return;
    markFuelHint(h, sx);
    if (image) {
        setColor(255, 150, 150);
        drawImage(image, sx, h.y);
        setColor(255, 255, 255);
    } else {
        setColor(255, 80, 80);
        drawOval(sx, h.y, h.drawW, h.drawH);
    }
    if (h.fuelTutorial && cautionImage) drawHintArrow(h, sx);
}

void drawSpaceGhost(const THazard& h, float sx) {
    Image* image = *kindOf(h).picture;
    // The ghost is no longer drawn once ghostHits passes 6.
    if (!image || h.ghostHits > 6) return;
    setColor(255, 255, 255);
    int cell = static_cast<int>(h.phase) % 2;
    if (h.ghostHurt > 0) {
        // Squash about the centre line, feet staying in place.
        float s = static_cast<float>(sinDeg((0.18f - h.ghostHurt) * 999.99994f));
        float stretchX = 0.08f * s;
        float stretchY = 0.06f * s;
        setHandle(0, 0);
        setScale(1.0f + stretchX, 1.0f - stretchY);
        // Shifting left by half the extra width keeps the centre in place. Shifting down by the
        // lost height keeps the feet on the ground.
        drawImage(image, sx - 0.5f * h.drawW * stretchX, h.y + h.drawH * stretchY, cell);
        setScale(1, 1);
    } else {
        drawImage(image, sx, h.y, cell);
    }
}

void drawPickup(const THazard& h, float sx) {
    Image* image = h.rocketPickup ? rocketImage : fireUpImage;
    if (image) {
        setColor(255, 255, 255);
        drawImage(image, sx, h.y);
    } else {
        setColor(255, 210, 40);
        drawRect(sx, h.y, h.drawW, h.drawH);
    }
}

}  // namespace

// These filters match drawHazards and drawFuel, so a frame that is not drawn marks the same can a
// drawn frame would.
void markFuelHints() {
    for (THazard& h : hazards) {
        if (!h.alive || h.kind != Fuel || !h.taraEntered) continue;
        float sx = h.x - cameraX;
        if (sx > canvasWidth || sx + h.w < 0) continue;
        markFuelHint(h, sx);
    }
}

void drawHazards() {
    // h is not const because drawFuel can set the hint on it.
    for (THazard& h : hazards) {
        if (!h.alive) continue;
        float sx = h.x - cameraX;
        if (sx > canvasWidth || sx + h.w < 0) continue;
        // Kinds not listed here draw nothing.
        switch (h.kind) {
        case Pit: drawPit(h, sx); break;
        case LowRock: drawLowRock(h, sx); break;
        case Zok: drawZok(h, sx); break;
        case Gloop: drawGloop(h, sx); break;
        case TallRock: drawTallRock(h, sx); break;
        case Ufo: drawSaucer(h, sx); break;
        case Masso: drawMasso(h, sx); break;
        case Tara: drawTara(h, sx); break;
        case Fuel: drawFuel(h, sx); break;
        case SpaceGhost: drawSpaceGhost(h, sx); break;
        case Pickup: drawPickup(h, sx); break;
        }
    }
}
