// The HUD over every game frame, the three overlay panels and the 1UP sign.
#include <algorithm>
#include <string>

#include "assets/assets.h"
#include "base/texts.h"
#include "platform/platform.h"
#include "render/prompts.h"
#include "render/render.h"
#include "run/state.h"

namespace {

// The dark colour shared by all three panels.
void panelColour() { setColor(12, 17, 30); }

int textLength(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

void drawDeathPanel() {
    bool lastLife = lives == 1;
    // The last-life panel is 34 pixels taller and starts 17 pixels higher, so both versions are
    // centred at y 384.
    int panelY = lastLife ? 311 : 328;
    int panelH = lastLife ? 146 : 112;
    int titleY = lastLife ? 333 : 350;
    int promptY = lastLife ? 377 : 394;

    setAlpha(0.8f);
    panelColour();
    drawRect(363, static_cast<float>(panelY), 640, static_cast<float>(panelH));
    setAlpha(1.0f);

    const std::string title = textFor(Text::deathTitle);
    setColor(255, 105, 100);
    // At scale 3 a character takes 18 pixels. For example, 10 characters give x = (1369 - 180)/2 =
    // 594.
    drawBlockText(title, (1369 - 18 * textLength(title)) / 2, titleY, 3);

    const std::string prompt = promptText(Text::continuePrompt, Text::continueTouchPrompt);
    setColor(255, 255, 255);
    drawBlockText(prompt, (1368 - 12 * textLength(prompt)) / 2, promptY, 2);

    if (lastLife) {
        const std::string warning = textFor(Text::lastLifeWarning);
        setColor(255, 220, 80);
        drawBlockText(warning, (1368 - 12 * textLength(warning)) / 2, 415, 2);
    }
}

void drawBasePanel() {
    // Measured on the widest bonus so that the line stays put while the number counts down.
    int w = 128;
    if (largeFont) {
        setImageFont(largeFont);
        // The font is set only to measure the text, then set back to none so later text is not
        // drawn in it.
        w = static_cast<int>(textWidth("5000"));
        setImageFont(nullptr);
    }
    // Whether the HUD font exists changes the centring and the number's offset, since the label's
    // width depends on it.
    int gx = ((hudFont ? 1258 : 1284) - w) / 2;

    panelColour();
    // This panel is drawn without setAlpha, so it is opaque.
    drawRect(513, 259, 340, 125);

    const std::string title = textFor(Text::baseReached);
    setColor(255, 220, 80);
    // At scale 3 the text is 18 pixels per character, less 3 for the last one.
    drawBlockText(title, (canvasWidth - (18 * textLength(title) - 3)) / 2, 277, 3);

    setColor(255, 255, 255);
    drawHudText(textFor(Text::bonus), gx, 322, 1.0f, 0, false, false);
    drawOutlinedText(intToString(baseBonusLeft), gx + (hudFont ? 108 : 82), 313, false, true, 2.0f);
}

void drawGameOverPanel() {
    setAlpha(0.8f);
    panelColour();
    drawRect(413, 312, 540, 144);
    setAlpha(1.0f);

    setColor(255, 255, 255);
    // The image draw uses the current handle, scale and rotation, so all three are reset first.
    setHandle(0, 0);
    setScale(1, 1);
    setRotation(0);
    if (gameOverImage) {
        drawImage(gameOverImage, static_cast<float>((canvasWidth - imageWidth(gameOverImage)) / 2), 328);
    } else {
        setColor(255, 105, 100);
        const std::string word = textFor(Text::gameOver);
        drawBlockText(word, (canvasWidth + 2 - 24 * textLength(word)) / 2, 336, 4);
    }

    const std::string prompt = promptText(Text::restartPrompt, Text::restartTouchPrompt);
    setColor(255, 255, 255);
    drawBlockText(prompt, (1368 - 12 * textLength(prompt)) / 2, 420, 2);
}

void drawHud() {
    // The transforms left over from drawing the world are reset so none leak into the HUD.
    setAlpha(1.0f);
    setRotation(0);
    setScale(1, 1);
    setHandle(0, 0);

    // Top line: red HUD-font text, 17 pixels per character.
    drawHudText(textFor(Text::scoreLabel), 640, 8, 1.0f, 1, false, true);
    std::string scoreText = intToString(score);
    // The score is centred at 17 pixels per character. For example, 12345 is 85 pixels wide.
    drawHudText(scoreText, (canvasWidth - 17 * textLength(scoreText)) / 2, 31, 1.0f, 1, false, true);
    drawHudText(textFor(Text::hiScoreLabel), 1212, 8, 1.0f, 1, false, true);
    std::string hiText = intToString(hiScore);
    // The hi score is right-aligned to x 1348.
    drawHudText(hiText, 1348 - 17 * textLength(hiText), 31, 1.0f, 1, false, true);

    setColor(255, 255, 255);
    drawBlockText(textFor(Text::livesLabel), 12, 20, 2);
    // The life being played is not shown. Spare lives are drawn as icons 32 pixels apart from x
    // 116.
    int spare = std::max(lives - 1, 0);
    if (lifeImage) {
        setColor(255, 255, 255);
        setHandle(0, 0);
        for (int i = 0; i < spare; ++i) {
            drawImage(lifeImage, static_cast<float>(116 + 32 * i), 7);
        }
    } else {
        drawHudText(intToString(spare), 116, 20, 1.0f, 1, false, true);
    }

    setColor(255, 255, 255);
    drawBlockText(textFor(Text::mudLabel), 12, 47, 2);

    // Both bars share one geometry: slots of at most 27 pixels, 420 pixels at most in all.
    float seg = std::min(420.0f / static_cast<float>(maxEnergy), 27.0f);
    float bar = static_cast<float>(maxEnergy) * seg;

    setColor(100, 100, 100);
    drawRect(116, 45, bar - 3.0f, 19);
    setColor(48, 29, 18);
    drawRect(117, 46, bar - 5.0f, 17);
    if (mud > 0) {
        setColor(165, 100, 52);
        // The mud fill is proportional to mud, divided by maxMud but never by less than 100.
        drawRect(117, 46, mud * (bar - 5.0f) / std::max(maxMud, 100.0f), 17);
    }

    setColor(255, 255, 255);
    drawBlockText(textFor(Text::energyLabel), 12, 75, 2);
    for (int i = 0; i < maxEnergy; ++i) {
        float fi = static_cast<float>(i);
        setColor(100, 100, 100);
        // Each slot is 3 pixels narrower than its step, which leaves a gap, and is never narrower
        // than 1 pixel.
        drawRect(116.0f + fi * seg, 73, std::max(seg - 3.0f, 1.0f), 19);
        if (i < energy) {
            if (taraOkTimer > 0) {
                // Alternates every 0.1 s while Tara's refill is being shown.
                int k = static_cast<int>((6.0f - taraOkTimer) * 10.0f);
                if (k % 2 != 0) {
                    setColor(20, 125, 35);
                } else {
                    setColor(120, 255, 125);
                }
            } else if (energy <= 2) {
                setColor(240, 65, 40);
            } else {
                setColor(50, 220, 65);
            }
            drawRect(117.0f + fi * seg, 74, std::max(seg - 5.0f, 1.0f), 17);
        }
        // The top slot is drawn over in white, flashing on and off every 1/8 s while energyUpTimer
        // runs.
        if (i == maxEnergy - 1 && energyUpTimer > 0 && static_cast<int>(energyUpTimer * 8.0f) % 2 == 0) {
            setColor(255, 255, 255);
            drawRect(116.0f + fi * seg, 73, std::max(seg - 3.0f, 1.0f), 19);
        }
    }

    setColor(255, 255, 255);
    drawBlockText(textFor(Text::levelLabel), 12, 103, 2);
    drawBlockText(intToString(level), 116, 103, 2);
}

void drawOneUpSign() {
    if (oneUpTimer <= 0) return;
    // The sign fades out over the last 0.25 of oneUpTimer.
    setAlpha(std::min(oneUpTimer * 4.0f, 1.0f));
    setColor(255, 255, 255);
    // The sign sits 279 pixels above the player's y and is centred on playerX. The text fallback
    // is shifted 18 pixels left for the same purpose.
    int y = static_cast<int>(playerY - 279.0f);
    int x = static_cast<int>(playerX);
    if (oneUpImage) {
        drawImage(oneUpImage, static_cast<float>(x - imageWidth(oneUpImage) / 2), static_cast<float>(y));
    } else {
        drawHudText(textFor(Text::oneUp), x - 18, y, 1.0f, 0, false, false);
    }
    setAlpha(1.0f);
}
