// The settings screen over the frame: a dark panel as the game's others, the title in yellow
// block letters, one row per setting (a volume as a bar of ten slots, as the HUD's bars), the
// chosen row lit, and a hint or a message at the foot.
#include <string>

#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"

SettingsView settingsView;

namespace {

constexpr int panelWidth = 700;
constexpr int panelLeft = (canvasWidth - panelWidth) / 2;
constexpr int titleSpace = 70;  // the title's band above the rows
constexpr int footSpace = 56;   // the hint's band below them
constexpr int slotWidth = settingsSliderWidth / maxSettingsSlider;

int textLength(const std::string& text) { return static_cast<int>(text.size()); }

int panelHeight() { return titleSpace + static_cast<int>(settingsView.rows.size()) * settingsRowHeight + footSpace; }

int panelTop() { return (canvasHeight - panelHeight()) / 2; }

void rect(int x, int y, int w, int h) {
    drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void drawSlider(int value, int y, bool chosen) {
    for (int i = 0; i < maxSettingsSlider; i++) {
        int x = settingsSliderLeft + i * slotWidth;
        setColor(100, 100, 100);
        rect(x, y + 2, slotWidth - 3, 19);
        if (i < value) {
            if (chosen)
                setColor(120, 255, 125);
            else
                setColor(50, 220, 65);
            rect(x + 1, y + 3, slotWidth - 5, 17);
        }
    }
}

}  // namespace

int settingsRowTop(int row) { return panelTop() + titleSpace + row * settingsRowHeight; }

int settingsRowAt(int x, int y) {
    if (x < panelLeft || x >= panelLeft + panelWidth || y < settingsRowTop(0)) return -1;
    int row = (y - settingsRowTop(0)) / settingsRowHeight;
    return row < static_cast<int>(settingsView.rows.size()) ? row : -1;
}

void drawSettings() {
    setAlpha(1.0f);
    setRotation(0);
    setScale(1, 1);
    setHandle(0, 0);
    setAlpha(150.0f / 255.0f);
    setColor(0, 0, 0);
    rect(0, 0, canvasWidth, canvasHeight);
    // Opaque: the title's letters beneath would show through the rows.
    setAlpha(1.0f);
    setColor(12, 17, 30);
    int top = panelTop();
    rect(panelLeft, top, panelWidth, panelHeight());

    const std::string title = textFor(Text::settingsTitle);
    setColor(255, 220, 80);
    drawBlockText(title, (canvasWidth - (18 * textLength(title) - 3)) / 2, top + 24, 3);

    const int labelX = panelLeft + 30, valueRight = panelLeft + panelWidth - 30;
    for (int i = 0; i < static_cast<int>(settingsView.rows.size()); i++) {
        const SettingsRow& row = settingsView.rows[static_cast<size_t>(i)];
        int y = settingsRowTop(i);
        bool chosen = i == settingsView.selected;
        if (chosen) {
            setColor(40, 52, 84);
            rect(panelLeft + 16, y, panelWidth - 32, settingsRowHeight - 4);
        }
        int textY = y + (settingsRowHeight - 4 - 14) / 2;
        if (chosen)
            setColor(255, 255, 255);
        else
            setColor(180, 190, 210);
        drawBlockText(textFor(row.label), labelX, textY, 2);
        if (row.slider >= 0) {
            drawSlider(row.slider, y, chosen);
        } else if (!row.value.empty()) {
            if (chosen) setColor(255, 220, 80);
            drawBlockText(row.value, valueRight - (12 * textLength(row.value) - 2), textY, 2);
        }
    }

    const bool warning = !settingsView.message.empty();
    const std::string foot = warning ? settingsView.message : textFor(Text::settingsHint);
    if (warning)
        setColor(255, 105, 100);
    else
        setColor(140, 150, 170);
    drawBlockText(foot, (canvasWidth - (12 * textLength(foot) - 2)) / 2,
                  settingsRowTop(static_cast<int>(settingsView.rows.size())) + 22, 2);
    setColor(255, 255, 255);
}
