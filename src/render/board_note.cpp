// The board's note over the frame: what a watched replay is doing (its speed, a pause, its end)
// or the day's run being played, in the game's block letters on a dark panel at the top right,
// under the record. Nothing is drawn while the note is empty (a plain game, the headless runner).
#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "render/render.h"

BoardNote boardNote;

namespace {

constexpr int rightEdge = canvasWidth - 18;
constexpr int top = 62;
constexpr int margin = 8;

int blockWidth(const std::string& text, int p) { return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * p - p; }

}  // namespace

void drawBoardNote() {
    const BoardNote& note = boardNote;
    if (note.title.empty()) return;
    int width = std::max(blockWidth(note.title, 3), blockWidth(note.hint, 2));
    int height = 21 + (note.hint.empty() ? 0 : 8 + 14);
    int left = rightEdge - width;
    setAlpha(0.8f);
    setColor(12, 17, 30);
    drawRect(static_cast<float>(left - margin), static_cast<float>(top - margin),
             static_cast<float>(width + 2 * margin), static_cast<float>(height + 2 * margin));
    setAlpha(1.0f);
    setColor(255, 220, 80);
    drawBlockText(note.title, rightEdge - blockWidth(note.title, 3), top, 3);
    if (!note.hint.empty()) {
        setColor(180, 190, 210);
        drawBlockText(note.hint, rightEdge - blockWidth(note.hint, 2), top + 29, 2);
    }
    setColor(255, 255, 255);
}
