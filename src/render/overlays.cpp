// What is drawn over the game's own frame, outside its rules: the pause screen (the frame
// dimmed, "PAUSA" in large block letters) and the small marker while the sound is muted.
#include <string>

#include "base/texts.h"
#include "platform/platform.h"
#include "render/prompts.h"
#include "render/render.h"

namespace {

constexpr int cell = 14;      // pixels per block
constexpr int outline = 4;    // dark rim around the letters
constexpr int letterGap = 2;  // blocks between letters
constexpr int wordTop = 470;  // below the title's panel, above the ground

// The word of the language shown, centred on the screen.
struct PauseWord {
    std::string text = textFor(Text::pauseWord);
    int letters = static_cast<int>(text.size());
    int left = (canvasWidth - (letters * 5 + (letters - 1) * letterGap) * cell) / 2;
};

bool filled(const PauseWord& word, int letter, int row, int col) {
    return letter >= 0 && letter < word.letters && blockCellLit(word.text[static_cast<size_t>(letter)], row, col);
}

enum class Layer { Outline, Fill, Highlight, Shadow };

void rect(int x, int y, int w, int h) {
    drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

// One layer of every block: the dark rim, the flat fill, a highlight along the edges lit from
// above and a shadow along the lower and right edges.
void drawLayer(const PauseWord& word, Layer layer) {
    for (int l = 0; l < word.letters; l++) {
        for (int row = 0; row < 7; row++) {
            for (int col = 0; col < 5; col++) {
                if (!filled(word, l, row, col)) continue;
                int x = word.left + (l * (5 + letterGap) + col) * cell;
                int y = wordTop + row * cell;
                switch (layer) {
                case Layer::Outline: rect(x - outline, y - outline, cell + 2 * outline, cell + 2 * outline); break;
                case Layer::Fill: rect(x, y, cell, cell); break;
                case Layer::Highlight:
                    if (!filled(word, l, row - 1, col)) rect(x, y, cell, 3);
                    break;
                case Layer::Shadow:
                    if (!filled(word, l, row + 1, col)) rect(x, y + cell - 4, cell, 4);
                    if (!filled(word, l, row, col + 1)) rect(x + cell - 3, y, 3, cell);
                    break;
                }
            }
        }
    }
}

void drawPauseScreen() {
    setAlpha(150.0f / 255.0f);
    setColor(0, 0, 0);
    rect(0, 0, canvasWidth, canvasHeight);
    setAlpha(1.0f);
    const PauseWord word;
    setColor(20, 12, 30);
    drawLayer(word, Layer::Outline);
    setColor(255, 206, 40);
    drawLayer(word, Layer::Fill);
    setColor(255, 240, 150);
    drawLayer(word, Layer::Highlight);
    setColor(214, 128, 20);
    drawLayer(word, Layer::Shadow);
    // On a touch screen there is no key to name: the line under the word says what a finger does.
    if (!touchPrompts()) return;
    const std::string prompt = textFor(Text::continueTouchPrompt);
    int x = (canvasWidth - 18 * static_cast<int>(prompt.size())) / 2;
    setColor(20, 12, 30);
    drawBlockText(prompt, x + 3, wordTop + 7 * cell + 33, 3);
    setColor(255, 255, 255);
    drawBlockText(prompt, x, wordTop + 7 * cell + 30, 3);
}

// A loudspeaker with a red cross, in the bottom right corner on the ground, away from the HUD.
void drawMuteMarker() {
    constexpr int x = canvasWidth - 62, y = canvasHeight - 46;
    setAlpha(0.7f);
    setColor(12, 17, 30);
    rect(x - 6, y - 6, 56, 40);
    setAlpha(1.0f);
    setColor(235, 238, 245);
    rect(x, y + 9, 8, 10);                                                   // the box
    for (int i = 0; i < 10; i++) rect(x + 8 + i, y + 9 - i, 1, 10 + 2 * i);  // the cone
    setColor(240, 60, 50);
    for (int i = 0; i < 13; i++) {
        rect(x + 24 + 2 * i, y + 2 + 2 * i, 3, 3);
        rect(x + 48 - 2 * i, y + 2 + 2 * i, 3, 3);
    }
}

}  // namespace

void drawOverlays() {
    setViewport(0, 0, canvasWidth, canvasHeight);
    drawBoardNote();
    if (settingsView.open)
        drawSettings();
    else if (platformPaused())
        drawPauseScreen();
    if (soundMuted()) drawMuteMarker();
    setColor(255, 255, 255);
}
