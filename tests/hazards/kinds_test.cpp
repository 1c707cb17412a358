// The table of hazard kinds against the pictures: a kind born at a fixed size is drawn at that
// size, so its box, its outline and its picture stay one.
#include "hazards/kinds.h"

#include <string>

#include "hazard_fixture.h"

namespace {

// The cell size of the image a handle is loaded from: an animation sheet's cell, or the whole file.
bool pictureSize(Image* const* handle, int& width, int& height) {
    for (int i = 0; i < imageTableCount; i++) {
        const ImageEntry& entry = imageTable[i];
        if (entry.handle != handle) continue;
        if (entry.cells) {
            width = entry.cellWidth;
            height = entry.cellHeight;
            return true;
        }
        Pixmap* pixmap = loadPixmap(entry.file);
        if (!pixmap) return false;
        width = pixmapWidth(pixmap);
        height = pixmapHeight(pixmap);
        freePixmap(pixmap);
        return true;
    }
    return false;
}

TEST(HazardKinds, FixedSizesAreThePicturesSizes) {
    for (int i = 0; i < hazardKindCount; i++) {
        const HazardKind kind = static_cast<HazardKind>(i);
        for (int extraUfo : {0, 1}) {
            if (extraUfo && kind != Ufo) continue;
            THazard h;
            h.kind = kind;
            h.extraUfo = extraUfo;
            const HazardInfo& k = kindOf(h);
            if (k.w == 0 || !k.picture) continue;  // sized at birth
            std::string name = std::string(kindName(kind)) + (extraUfo ? " (ovnix)" : "");
            int width = 0, height = 0;
            ASSERT_TRUE(pictureSize(k.picture, width, height)) << name;
            EXPECT_EQ(k.drawW, width) << name;
            EXPECT_EQ(k.drawH, height) << name;
            EXPECT_EQ(k.w, k.drawW) << name;
        }
    }
}

}  // namespace
