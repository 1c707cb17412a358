#include "render/render.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void drawBlockText(const std::string& text, int x, int y, int p) {}
void drawTitleText(const std::string& text, int x, int y, int p) {}
void drawHudText(const std::string& text, int x, int y, float scale, int spacing, bool black, bool red) {}
int hudFontCell(char ch) { return 0; }
void drawOutlinedText(const std::string& text, int x, int y, bool red, bool outline, float size) {}
