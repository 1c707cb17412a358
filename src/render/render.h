#pragma once
// Drawing: frame composition, text, HUD and panels, title screen, scenery, hazards, player.
// Drawing reads the game state and changes none of it, except the scenery placement below
// and the fuel hint flags.
#include <string>

// Scenery placement (scenery.cpp); newGame sets the front building's values.
extern int sceneryReady;
extern float midPalazzoLastCameraX;
extern float midPalazzoX;
extern int midPalazzoIndex;
extern int midPalazzoBaseY;
extern int midPalazzoTintChannel;
extern int midPalazzoTintValue;
extern int midPalazzoMirror;
extern float palazzoLastCameraX;
extern float palazzoX;
extern int palazzoIndex;
extern int palazzoDrop;
extern int palazzoTintChannel;
extern int palazzoTintValue;
extern int palazzoMirror;

extern int fuelTutorialShown;  // hazard_draw.cpp

// Frame composition (frame.cpp).
void drawFrame();
// With drawing switched off (headless runs at full speed) a frame only advances what drawing
// keeps between frames: the building placement, with its random draws, and the fuel hint flags.
void advanceUndrawnFrame(bool title);
void drawBaseMarkers();
void drawSlimes();
void drawDragonBits();
void drawBlood();
void drawPoops();
void drawEnemyShots();
void drawShots();
void drawBlasts();
void drawPointPopups();

// Text (text.cpp).
void drawBlockText(const std::string& text, int x, int y, int p);
bool blockCellLit(char ch, int row, int col);  // the block letter's 5 by 7 cells
void drawTitleText(const std::string& text, int x, int y, int p);
void drawHudText(const std::string& text, int x, int y, float scale, int spacing, bool black, bool red);
int hudFontCell(char ch);  // -1: no cell
void drawOutlinedText(const std::string& text, int x, int y, bool red, bool outline, float size);

// HUD and panels (hud.cpp).
void drawHud();
void drawDeathPanel();
void drawBasePanel();
void drawGameOverPanel();
void drawOneUpSign();

// Over every frame, the title's too (overlays.cpp): the pause screen and the mute marker.
void drawOverlays();

// Title (title.cpp).
void drawTitle();

// Scenery (scenery.cpp).
void drawScenery();
void drawMidBuilding();
void drawFrontBuilding();
void setLevelTint(int channel, int value);

// Hazards (hazard_draw.cpp) and the player (player_draw.cpp).
void drawHazards();
void markFuelHints();  // the fuel hint rule of drawHazards alone
void drawPlayer();
float groundTilt(float x);
