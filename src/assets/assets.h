#pragma once
// The image and font handles, filled by loadAssets after every display opening.
// Each may be nullptr: every user tests it first.
#include <cstdint>

struct Image;
struct Font;

extern Font* smallFont;
extern Font* largeFont;

extern Image* lifeImage;
extern Image* gameOverImage;
extern Image* oneUpImage;
extern Image* fuelImage;
extern Image* fireUpImage;
extern Image* rocketImage;
extern Image* missileImage;
extern Image* zokAnim;
extern Image* zokImage;
extern Image* gloopImage;
extern Image* animImage;  // the player
extern Image* polvereImage;
extern Image* hudFont;
extern Image* bulletImage;
extern Image* bulletExploImage;
extern Image* esplosioneImage;
extern Image* airShotImage;
extern Image* ufoAnim;
extern Image* ovnixAnim;
extern Image* cautionImage;
extern Image* taraAnim;
extern Image* spaceGhostAnim;
extern Image* verticalPoopImage;
extern Image* poopImage;
extern Image* slimeImg1;
extern Image* slimeImg2;
extern Image* slimeImg3;
extern Image* dragonBitImg1;  // dragon3.png
extern Image* dragonBitImg2;  // dragon1.png
extern Image* dragonBitImg3;  // dragon2.png
extern Image* massoImage;
extern Image* lowRockImage;
extern Image* tallRockImage;

extern Image* palazzoImages[2];
extern Image* taraImages[5];
extern Image* spaceGhostParts[3];
extern Image* frammentoImages[3];

extern float massoProfile[360];

// Every image handle with its file, in load order: the one list that loading, release, the
// resources report and the tests go through.
struct ImageEntry {
    Image** handle;
    const char* file;
    const char* name;                  // the handle's name, as the report gives it
    int cellWidth, cellHeight, cells;  // an animation sheet; cells 0: a single image
    int report;                        // how the report shows it (one of the values below)
};
enum : int {
    ReportNone = 0,
    ReportLoaded = 1,          // "<name> loaded: 0/1"
    ReportBytesAndLoaded = 2,  // "<file>: N bytes; loaded: 0/1"
};
extern const ImageEntry imageTable[];
extern const int imageTableCount;

// Loads every image and font, builds massoProfile and writes resources_debug.txt. Always 1.
int loadAssets();

// Frees every image and font and empties the handles (start-up begins with none loaded).
void releaseAssets();

// The boulder's outline radius by whole degree from its pixels (32-bit ARGB, row by row):
// entry i is the farthest reach of the opaque shape from the image centre in the direction
// (sin i, cos i), plus half a pixel; 64 where nothing reaches out. loadAssets feeds it masso.png.
void buildMassoProfile(const uint32_t* pixels, int width, int height, float profile[360]);
