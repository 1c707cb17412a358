#pragma once
// The image and font handles, filled by loadAssets after every display opening.
// Each may be nullptr: every user tests it first.
#include <cstdint>

#include "assets/image_list.h"

struct Image;
struct Font;

extern Font* smallFont;
extern Font* largeFont;

#define FANGORAMA_DECLARE_IMAGE(handle, ...) extern Image* handle;
#define FANGORAMA_NO_IMAGE(...)
FANGORAMA_IMAGES(FANGORAMA_DECLARE_IMAGE, FANGORAMA_NO_IMAGE)
#undef FANGORAMA_DECLARE_IMAGE
#undef FANGORAMA_NO_IMAGE

// The numbered sets (their images are IMAGE_IN lines of the list).
extern Image* palazzoImages[2];
extern Image* taraImages[5];
extern Image* spaceGhostParts[3];
extern Image* frammentoImages[3];

extern float massoProfile[360];

// Every image handle with its file, in load order (made from the list in assets/image_list.h):
// the one table that loading, release, the resources report and the tests go through.
struct ImageEntry {
    Image** handle;
    const char* file;
    const char* name;                  // the handle's name, as the report gives it
    int cellWidth, cellHeight, cells;  // an animation sheet; cells 0: a single image
    int report;                        // how the report shows it (one of the values below)
    int bytesLine;                     // its place among the report's byte-count lines; 0: none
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
