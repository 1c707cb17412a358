// The title frame: the level-1 landscape as a backdrop, a dark panel, the title in block letters,
// the credit line, a blinking invitation to press Enter and the full-screen hint.
#include <string>

#include "base/texts.h"
#include "platform/platform.h"
#include "render/prompts.h"
#include "render/render.h"

void drawTitle() {
    if (!headlessDrawingEnabled()) {
        advanceUndrawnFrame(true);
        flip(1);
        return;
    }
    cls();
    drawScenery();

    setAlpha(0.8f);
    setColor(12, 17, 30);
    drawRect(211, 199, 944, 240);
    setAlpha(1.0f);

    // The title block (48 pixels per letter with the shadow offset) is centred on the screen,
    // and the credit line ends where the block ends.
    const std::string titleText = textFor(Text::gameTitle);
    const std::string creditText = textFor(Text::credit);
    int n = static_cast<int>(titleText.size());
    int titleX = (canvasWidth - 48 * n) / 2;
    drawTitleText(titleText, titleX, 239, 8);

    setColor(220, 225, 235);
    setImageFont(nullptr);
    float creditRight = static_cast<float>(titleX + 48 * n);
    drawText(creditText, creditRight - textWidth(creditText), 310);

    // Blinks on the clock, not on the frame count: shown while (ms / 400) is even.
    if ((milliSecs() / 400) % 2 == 0) {
        setColor(255, 255, 255);
        const std::string prompt = promptText(Text::startPrompt, Text::startTouchPrompt);
        drawBlockText(prompt, (canvasWidth - 24 * static_cast<int>(prompt.size())) / 2, 346, 4);
    }

    setColor(180, 190, 210);
    const std::string hint = promptText(Text::fullScreenHint, Text::touchControlsHint);
    drawBlockText(hint, (canvasWidth - 12 * static_cast<int>(hint.size())) / 2, 399, 2);

    drawOverlays();
    flip(1);
}
