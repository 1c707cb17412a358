// One game frame in its fixed layer order, and the simple world objects drawn here: base markers,
// slimes, debris, blood, poops, enemy shots, the player's shots with their puffs, blasts and the
// floating score numbers.
#include <algorithm>
#include <string>

#include "assets/assets.h"
#include "base/texts.h"
#include "hazards/hazards.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"

void drawFrame() {
    // With headless drawing off, nothing is cleared or drawn, but advanceUndrawnFrame still runs
    // the steps whose side effects the game relies on, and flip still ends the frame, so frame
    // pacing stays the same.
    if (!headlessDrawingEnabled()) {
        advanceUndrawnFrame(false);
        flip(1);
        return;
    }
    // The order of these calls is the layer order: each one covers what came before. The panels
    // come after the front building so they sit over it, and the HUD and overlays come last so
    // nothing covers them.
    cls();
    drawScenery();
    drawBaseMarkers();
    drawHazards();
    drawSlimes();
    drawDragonBits();
    drawBlood();
    drawPoops();
    drawEnemyShots();
    drawPlayer();
    drawOneUpSign();
    drawShots();
    // drawBlasts also checks the image itself, so this test only saves the call.
    if (esplosioneImage) drawBlasts();
    drawPointPopups();
    drawFrontBuilding();
    // The death panel waits until deathTimer has run out. It is skipped once the game is over or
    // no lives are left.
    if (dying && deathTimer <= 0 && !gameOver && lives >= 1) drawDeathPanel();
    // Both the base panel and the game-over panel exclude each other through gameOver, so only one
    // of them shows.
    if (baseTimer > 0 && !gameOver) drawBasePanel();
    if (gameOver) drawGameOverPanel();
    drawHud();
    drawOverlays();
    flip(1);
}

void advanceUndrawnFrame(bool title) {
    // The title screen stops here. Fuel hints and the front building are only advanced during
    // play.
    drawMidBuilding();  // its draw calls are dropped; its placement moves as in a drawn frame
    if (title) return;
    // drawFuel sets the fuel hint as a side effect of drawing. Without this call, a frame that is
    // not drawn would never set fuelTutorialShown, and the arrow would land on a different can.
    markFuelHints();
    drawFrontBuilding();
}

void drawBaseMarkers() {
    // k0 is the index of the level stretch the camera is in, kept at 1 or more so there is never a
    // base 0. Bases k0 and k0+1 are checked. For example, cameraX = 2.5 × levelLength gives bases
    // 2 and 3.
    int k0 = static_cast<int>(cameraX * (1.0f / levelLength));
    if (k0 < 1) k0 = 1;
    for (int k = k0; k <= k0 + 1; ++k) {
        float c = static_cast<float>(k * levelLength) - cameraX;
        // c is the base's screen x. The pad spans c-280 to c+279, so outside this window the
        // marker is treated as off screen and skipped.
        if (c < -320.0f || c > 1686.0f) continue;

        // Landing pad: a grey slab with a light top edge and yellow dashes 32 pixels long.
        for (int j = -280; j <= 279; ++j) {
            float fj = static_cast<float>(j);
            float x = c + fj;
            // The ground is read at each column's world x, so the pad follows the ground's shape
            // column by column.
            float y = groundY(cameraX + (fj + c));
            setColor(75, 78, 88);
            drawRect(x, y, 1, 24);
            setColor(196, 205, 214);
            drawRect(x, y, 1, 3);
            // Bit 5 of the column index, counted from the pad's left end, switches every 32
            // columns. For example, j = -280 gives 0 (dash) and j = -248 gives 32 (gap).
            if (((j + 280) & 32) == 0) {
                setColor(230, 187, 48);
                drawRect(x, y + 13.0f, 1, 4);
            }
        }

        setColor(60, 67, 82);
        // The post and the sign are at fixed screen heights and do not follow the ground.
        drawRect(c + 95.0f, 500, 8, 112);
        setColor(32, 45, 70);
        drawRect(c + 10.0f, 472, 180, 34);

        std::string label = std::string(textFor(Text::baseLabel)) + " " + intToString(k);
        int len = static_cast<int>(label.size());
        // The label is centred on c+100, the middle of the sign (c+10 to c+190). At scale 2 a
        // character takes 12 pixels, less 2 for the last one. For example, 6 characters are 70
        // pixels wide, so labelX = c+65.
        int labelX = static_cast<int>(c + 100.0f - static_cast<float>(len * 12 - 2) * 0.5f);
        setColor(224, 232, 240);
        drawBlockText(label, labelX, 482, 2);
    }
}

void drawSlimes() {
    for (const TSlime& s : slimes) {
        if (!s.alive) continue;
        // Any kind other than 0 or 1 is treated as 2, so it uses the third image and fallback
        // size.
        int kind = s.kind == 0 || s.kind == 1 ? s.kind : 2;
        Image* image = kind == 0 ? slimeImg1 : kind == 1 ? slimeImg2 : slimeImg3;
        float defaultW = slimeFallbackSize[kind][0], defaultH = slimeFallbackSize[kind][1];
        float sx = s.x - cameraX;
        // (sx, y) is the blob's centre: it turns and scales about it.
        setScale(s.zoom, s.zoom);
        setRotation(s.angle);
        if (image) {
            setImageHandle(image, static_cast<float>(imageWidth(image)) * 0.5f,
                           static_cast<float>(imageHeight(image)) * 0.5f);
            setColor(255, 255, 255);
            drawImage(image, sx, s.y);
            // The handle is stored on the image, so it is put back to the top left, which the
            // other drawers expect.
            setImageHandle(image, 0, 0);
        } else {
            setHandle(defaultW * 0.5f, defaultH * 0.5f);
            setColor(96, 220, 96);
            drawOval(sx, s.y, defaultW, defaultH);
        }
        setRotation(0);
        setScale(1, 1);
        setHandle(0, 0);
    }
}

void drawDragonBits() {
    for (const TDragonBit& b : dragonBits) {
        if (!b.alive) continue;
        Image* image = debrisImage(b.kind);
        // Debris with no image is skipped entirely; there is no fallback shape.
        if (!image) continue;
        setHandle(0, 0);
        setImageHandle(image, static_cast<float>(imageWidth(image)) * 0.5f,
                       static_cast<float>(imageHeight(image)) * 0.5f);
        setRotation(b.angle);
        setColor(255, 255, 255);
        drawImage(image, b.x - cameraX, b.y);
        setRotation(0);
        setImageHandle(image, 0, 0);
        setHandle(0, 0);
    }
}

void drawBlood() {
    for (const TBloodParticle& p : bloodParticles) {
        if (p.life <= 0) continue;
        switch (p.slimeColor) {
        case 1: setColor(35, 145, 30); break;
        case 2: setColor(155, 94, 48); break;
        case 3: setColor(255, 175, 35); break;
        default: setColor(190, 25, 30); break;
        }
        // Alpha is life × 4, capped at 1, so a particle fades over its last 0.25 of life. For
        // example, life 0.1 gives alpha 0.4.
        setAlpha(std::min(p.life * 4.0f, 1.0f));
        drawRect(p.x - cameraX, p.y, p.size, p.size);
    }
    // Alpha and colour are reset after the loop so later layers are not drawn faded or tinted.
    setAlpha(1.0f);
    setColor(255, 255, 255);
}

void drawPoops() {
    for (const TPoop& p : poops) {
        if (!p.alive) continue;
        float sx = p.x - cameraX;
        // The left cull margin of 40 matches the fallback oval's width.
        if (sx < -40.0f || sx > canvasWidth) continue;
        // A falling poop uses the vertical image shifted 11.5 pixels right. A landed one, or one
        // with no vertical image, uses the plain image, and the oval is the last resort.
        if (!p.landed && verticalPoopImage) {
            setColor(255, 255, 255);
            drawImage(verticalPoopImage, sx + 11.5f, p.y);
        } else if (poopImage) {
            setColor(255, 255, 255);
            drawImage(poopImage, sx, p.y);
        } else {
            setColor(120, 55, 20);
            drawOval(sx, p.y + 8.0f, 40, 27);
        }
    }
}

void drawEnemyShots() {
    for (const TEnemyShot& e : enemyShots) {
        if (!e.alive) continue;
        float sx = e.x - cameraX;
        setColor(255, 65, 30);
        // The two ovals share a centre on sx: the bright core (6 wide, starting at sx-3) sits
        // inside the red shell (10 wide, starting at sx-5).
        drawOval(sx - 5.0f, e.y, 10, 16);
        setColor(255, 235, 90);
        drawOval(sx - 3.0f, e.y + 2.0f, 6, 12);
    }
    setColor(255, 255, 255);
}

namespace {

// The round stand-in for an air shot or missile whose image is missing.
void drawShotSubstitute(const TShot& s) {
    setColor(255, 180, 70);
    drawOval(s.x, s.y, 7, 7);
}

}  // namespace

void drawShots() {
    // Shot positions are used as screen coordinates here, while the puff's position is a world one
    // and has cameraX subtracted.
    for (const TShot& s : shots) {
        if (s.alive) {
            setColor(255, 255, 255);
            if (s.kind == MudShot) {
                if (bulletImage) {
                    // A powered mud shot is drawn 1.2 times larger. The scale is reset right after
                    // so the next shot is not enlarged.
                    if (s.powered) setScale(1.2f, 1.2f);
                    drawImage(bulletImage, s.x, s.y);
                    setScale(1, 1);
                } else {
                    setColor(255, 230, 115);
                    drawRect(s.x, s.y, 10, 5);
                }
            } else if (s.kind == SideShot && airShotImage) {
                drawImage(airShotImage, s.x, s.y);
            } else if (s.kind == Missile && missileImage) {
                drawImage(missileImage, s.x, s.y);
            } else {
                // A side shot or missile without its image, and any other kind, falls back to the
                // round shape.
                drawShotSubstitute(s);
            }
        }
        // The puff where a bullet ran out of range, shown whether or not the shot lives on.
        if (s.exploLife > 0 && bulletExploImage) {
            setColor(255, 255, 255);
            // a is 1 when exploLife is 0.3 and fades toward 0. The scale grows from 0.675 to 1.5
            // as a falls. For example, exploLife 0.15 gives a = 0.5 and scale 1.0875.
            float a = s.exploLife * 3.3333333f;
            setAlpha(a);
            setImageHandle(bulletExploImage, static_cast<float>(imageWidth(bulletExploImage)) * 0.5f,
                           static_cast<float>(imageHeight(bulletExploImage)) * 0.5f);
            float scale = (1.0f - a) * 0.825f + 0.675f;
            setScale(scale, scale);
            drawImage(bulletExploImage, s.exploX - cameraX, s.exploY);
            setScale(1, 1);
            setImageHandle(bulletExploImage, 0, 0);
            setAlpha(1.0f);
        }
    }
}

void drawBlasts() {
    if (!esplosioneImage) return;
    setColor(255, 255, 255);
    // The centre handle is set once for all blasts and reset after the loop.
    setImageHandle(esplosioneImage, static_cast<float>(imageWidth(esplosioneImage)) * 0.5f,
                   static_cast<float>(imageHeight(esplosioneImage)) * 0.5f);
    for (int i = 0; i < blastCount; ++i) {
        if (blastLife[i] <= 0) continue;
        // f is 1 when life is 0.45. The scale runs from 1 up to 1.8 as the blast fades. For
        // example, life 0.225 gives f = 0.5, scale 1.4 and alpha 0.5.
        float f = blastLife[i] * 2.2222223f;
        float scale = (1.0f - f) * 0.8f + 1.0f;
        setScale(scale, scale);
        setAlpha(f);
        drawImage(esplosioneImage, blastX[i] - cameraX, blastY[i]);
    }
    setAlpha(1.0f);
    setScale(1, 1);
    setImageHandle(esplosioneImage, 0, 0);
}

void drawPointPopups() {
    for (const TPointPopup& p : pointPopups) {
        if (p.life <= 0) continue;
        // A number stays fully opaque while its life is 1.25 or more, then fades out.
        setAlpha(std::min(p.life * 0.8f, 1.0f));
        int sx = static_cast<int>(p.x - cameraX - 30.0f);
        // y is kept at 8 or more so a number near the top stays on screen.
        int sy = static_cast<int>(std::max(p.y, 8.0f));
        drawOutlinedText(intToString(p.value), sx, sy, false, true, 1.0f);
    }
    setAlpha(1.0f);
}
