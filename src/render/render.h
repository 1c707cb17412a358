#pragma once
// Drawing: frame composition, text, HUD and panels, title screen, scenery, hazards, player.
// Drawing reads the game state and changes none of it, except the scenery placement below
// and the fuel hint flags.
#include <string>
#include <vector>

#include "base/texts.h"

// What drawing keeps of one run: the buildings' placement (scenery.cpp) and the fuel hint
// (hazard_draw.cpp). newGame assigns a fresh record, then places the front building; each
// value keeps its name as a reference to its field.
struct SceneryState {
    int sceneryReady = 0;  // 0: the mid building is placed anew at its next draw
    float midPalazzoLastCameraX = 0;
    float midPalazzoX = 0;
    int midPalazzoIndex = 0;
    int midPalazzoBaseY = 0;
    int midPalazzoTintChannel = 0;
    int midPalazzoTintValue = 0;
    int midPalazzoMirror = 0;
    float palazzoLastCameraX = 0;
    float palazzoX = 0;
    int palazzoIndex = 0;
    int palazzoDrop = 0;
    int palazzoTintChannel = 0;
    int palazzoTintValue = 0;
    int palazzoMirror = 0;
    int fuelTutorialShown = 0;  // the first fuel can on screen has shown its hint arrow
};
extern SceneryState sceneryState;
inline int& sceneryReady = sceneryState.sceneryReady;
inline float& midPalazzoLastCameraX = sceneryState.midPalazzoLastCameraX;
inline float& midPalazzoX = sceneryState.midPalazzoX;
inline int& midPalazzoIndex = sceneryState.midPalazzoIndex;
inline int& midPalazzoBaseY = sceneryState.midPalazzoBaseY;
inline int& midPalazzoTintChannel = sceneryState.midPalazzoTintChannel;
inline int& midPalazzoTintValue = sceneryState.midPalazzoTintValue;
inline int& midPalazzoMirror = sceneryState.midPalazzoMirror;
inline float& palazzoLastCameraX = sceneryState.palazzoLastCameraX;
inline float& palazzoX = sceneryState.palazzoX;
inline int& palazzoIndex = sceneryState.palazzoIndex;
inline int& palazzoDrop = sceneryState.palazzoDrop;
inline int& palazzoTintChannel = sceneryState.palazzoTintChannel;
inline int& palazzoTintValue = sceneryState.palazzoTintValue;
inline int& palazzoMirror = sceneryState.palazzoMirror;
inline int& fuelTutorialShown = sceneryState.fuelTutorialShown;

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

// Over every frame, the title's too (overlays.cpp): the pause screen, the mute marker and the
// board's note.
void drawOverlays();

// The board's note (board_note.cpp): a line in large block letters and a smaller one under it,
// set by the shell while a replay is watched or the day's run is played; empty: none.
struct BoardNote {
    std::string title;
    std::string hint;
};
extern BoardNote boardNote;
// The board's panel under the game-over panel: sending the run that just ended (the offer, the
// name entry, the answer); empty: none.
extern BoardNote boardPanel;
void drawBoardNote();
// The settings screen (settings_draw.cpp): what the shell shows while it is open, drawn by
// drawOverlays over the frame in place of the pause screen.
struct SettingsRow {
    Text label;
    std::string value;  // shown at the right end of the row; empty for none
    int slider = -1;    // 0 to maxSettingsSlider: a volume bar in place of the value
};
struct SettingsView {
    bool open = false;
    std::vector<SettingsRow> rows;
    int selected = 0;
    std::string message;  // a line at the foot in place of the hint (a refused key)
};
extern SettingsView settingsView;
constexpr int maxSettingsSlider = 10;
constexpr int settingsRowHeight = 32;
constexpr int settingsSliderLeft = 753, settingsSliderWidth = 250;  // ten slots of 25 pixels
int settingsRowTop(int row);
int settingsRowAt(int x, int y);  // the row under a canvas point, -1 for none
void drawSettings();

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
