// Rororu on his beast: cell choice (run, dash, jump, hurt), tilt with the ground, super-mode size
// and tint, blinking while protected, the dash dust, clipping while sinking into a pit, the
// overturned pose after a death, and a figure of plain shapes when the sheet is missing.
#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "base/maths.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"

namespace {

struct PlayerLook {
    bool tinted;
    float size;          // 1, or 1.2 when big in super mode
    float dustOffset;    // how far behind the centre line the dust puff sits
    float centreHeight;  // feet to the cell's centre at this size
};

PlayerLook playerLook() {
    PlayerLook look;
    look.tinted = superTimer > 0 || (superEndTimer > 0 && static_cast<int>(superEndTimer * 12.0f) % 2 == 0);
    bool big = superTimer > 0 && (superTimer <= 6.0f || static_cast<int>(superTimer * 12.0f) % 2 != 0);
    look.size = big ? 1.2f : 1.0f;
    look.dustOffset = big ? 96.0f : 80.0f;
    look.centreHeight = big ? 123.00001f : 102.5f;
    return look;
}

void setPlayerColour(const PlayerLook& look) {
    if (look.tinted) {
        setColor(255, 150, 150);
    } else {
        setColor(255, 255, 255);
    }
}

// Lying on its back after a death: no tint, no blink, normal size.
void drawOverturned() {
    if (!animImage) return;
    setColor(255, 255, 255);
    setHandle(0, 0);
    setImageHandle(animImage, 128, 102.5f);
    setRotation(172);
    drawImage(animImage, playerX, playerY - 26.5f, 7);
    setRotation(0);
    setImageHandle(animImage, 0, 0);
}

// Sinking into a pit: above the ground line the whole figure shows; below it only inside the
// pit's opening and down to 63 pixels under the ground.
void drawInPit(const PlayerLook& look) {
    int left = std::max(static_cast<int>(pitLeft), 0);
    int right = std::min(static_cast<int>(pitRight), canvasWidth);
    int top = static_cast<int>(pitGroundY);
    setHandle(0, 0);
    setImageHandle(animImage, 128, 102.5f);
    setScale(look.size, look.size);
    float turn = std::clamp((playerY - pitGroundY) * 0.0125f, 0.0f, 1.0f) * 190.0f;
    setRotation(turn);
    float y = playerY - look.centreHeight;
    setViewport(0, 0, canvasWidth, top);
    drawImage(animImage, playerX, y, 7);
    if (left < right) {
        setViewport(left, top, right - left, std::min(canvasHeight - top, 63));
        drawImage(animImage, playerX, y, 7);
    }
    setViewport(0, 0, canvasWidth, canvasHeight);
    setRotation(0);
    setScale(1, 1);
    setImageHandle(animImage, 0, 0);
}

void drawShapeFigure() {
    float x = playerX;
    float y = playerY;
    float w = 0;
    if (!(playerY < groundY(playerX + cameraX) - 2.0f)) {
        w = 6.0f * static_cast<float>(maths::sin(static_cast<double>(cameraX * 4.0f) * degToRad));
    }
    setScale(1, 1);
    setRotation(0);
    setHandle(0, 0);
    setColor(58, 89, 84);
    drawRect(x - 33.0f, y - 22.0f, 14, 18.0f + w);
    drawRect(x + 8.0f, y - 22.0f, 14, 18.0f - w);
    setColor(109, 158, 125);
    drawOval(x - 43.0f, y - 51.0f, 75, 40);
    setColor(144, 183, 142);
    drawOval(x - 33.0f, y - 48.0f, 52, 17);
    setColor(88, 125, 99);
    drawOval(x + 17.0f, y - 40.0f, 29, 28);
    setColor(226, 205, 143);
    drawRect(x + 37.0f, y - 44.0f, 9, 16);
    setColor(250, 244, 205);
    drawRect(x + 32.0f, y - 33.0f, 5, 5);
    setColor(15, 23, 30);
    drawRect(x + 35.0f, y - 33.0f, 2, 4);
    setColor(83, 123, 92);
    drawRect(x - 23.0f, y - 21.0f, 13, 21.0f - w);
    drawRect(x + 19.0f, y - 21.0f, 13, 21.0f + w);
}

}  // namespace

float groundTilt(float x) {
    double slope = static_cast<double>((groundY(x + 24.0f) - groundY(x - 24.0f)) * 0.020833334f);
    float degrees = static_cast<float>(maths::atan(slope) * 57.29577951308232);
    return std::clamp(degrees, -7.0f, 7.0f);
}

void drawPlayer() {
    if (dying && !inPit) {
        drawOverturned();
        return;
    }
    if (!dying && !inPit && invulnTimer > 0 && static_cast<int>(invulnTimer * 12.0f) % 2 == 0) {
        return;  // blinking while protected after a hit
    }

    PlayerLook look = playerLook();
    setPlayerColour(look);
    if (!animImage) {
        drawShapeFigure();
        return;
    }
    if (inPit) {
        drawInPit(look);
        return;
    }

    float worldX = cameraX + playerX;
    float g = groundY(worldX);
    float rotation;
    if (airborne) {
        rotation = -2;
    } else {
        rotation = 0;
        if (playerVY == 0 && std::fabs(playerY - g) <= 3.0f) rotation = groundTilt(worldX);
        // Leaning back while held at the left limit.
        if (playerX <= 128.0f && keyDown(KeyLeft) && baseTimer <= 0 && !gameOver) rotation -= 3.0f;
    }

    // The run cycle steps with the camera: a camera standing still keeps the cell.
    int k = static_cast<int>(cameraX * 0.04f);
    int cell = (k % 4) + 1;
    bool dashing = playerX >= 612.0f && speedFactor >= 0.999f && baseTimer <= 0 && !gameOver;
    if (dashing) cell = (k % 2) + 5;
    if (invulnTimer > 1.65f) {
        cell = 7;
    } else if (playerY < g - 3.0f) {
        cell = 5;
    }

    if (cell == 5 && playerY >= g - 3.0f && polvereImage && dashing && playerVY == 0 &&
        std::fabs(playerY - g) <= 2.0f) {
        setColor(255, 255, 255);
        setScale(1, 1);
        drawImage(polvereImage, playerX - look.dustOffset - static_cast<float>(imageWidth(polvereImage)) * 0.5f,
                  playerY + 3.0f - static_cast<float>(imageHeight(polvereImage)));
        setPlayerColour(look);
    }

    setScale(look.size, look.size);
    setImageHandle(animImage, 128, 205);  // bottom centre of a cell: the feet
    setRotation(rotation);
    drawImage(animImage, playerX, playerY, cell);
    setRotation(0);
    setImageHandle(animImage, 0, 0);
    setScale(1, 1);
}
