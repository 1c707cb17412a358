// The board's note over the frame: what a watched replay is doing (its speed, a pause, its end)
// or the day's run being played, in the game's block letters on a dark panel at the top right,
// under the record; and under the game-over panel, the sending of the run that just ended.
// Nothing is drawn while a note is empty (a plain game, the headless runner).
#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "render/render.h"

BoardNote boardNote;
BoardNote boardPanel;

namespace {

constexpr int rightEdge = canvasWidth - 18;
constexpr int top = 62;
constexpr int margin = 8;

constexpr int panelTop = 484;  // under the game-over panel

int blockWidth(const std::string& text, int p) { return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * p - p; }

// A note on a dark panel: the title in large letters, the hint under it; both right-aligned at
// right, or centred on the canvas when centred.
void drawNote(const BoardNote& note, int right, int y, bool centred) {
    if (note.title.empty()) return;
    int width = std::max(blockWidth(note.title, 3), blockWidth(note.hint, 2));
    int height = 21 + (note.hint.empty() ? 0 : 8 + 14);
    auto leftOf = [&](int w) { return centred ? (canvasWidth - w) / 2 : right - w; };
    int left = leftOf(width);
    setAlpha(0.8f);
    setColor(12, 17, 30);
    drawRect(static_cast<float>(left - margin), static_cast<float>(y - margin), static_cast<float>(width + 2 * margin),
             static_cast<float>(height + 2 * margin));
    setAlpha(1.0f);
    setColor(255, 220, 80);
    drawBlockText(note.title, leftOf(blockWidth(note.title, 3)), y, 3);
    if (!note.hint.empty()) {
        setColor(180, 190, 210);
        drawBlockText(note.hint, leftOf(blockWidth(note.hint, 2)), y + 29, 2);
    }
    setColor(255, 255, 255);
}

}  // namespace

void drawBoardNote() {
    drawNote(boardNote, rightEdge, top, false);
    drawNote(boardPanel, rightEdge, panelTop, true);
}
