#pragma once
// The traced hit outlines of the rocks, the saucers and the dragon. The hit test uses them, and
// the asset checks compare each picture's silhouette with them.

struct HitStrip {
    float top, bottom, left, right;  // relative to the hazard's top-left corner
};

struct HitOutline {
    const HitStrip* strips;
    int count;
};

HitOutline lowRockOutline();
HitOutline tallRockOutline();
HitOutline saucerOutline();        // the plain saucer
HitOutline ovnixOutline();         // the ovnix saucer
HitOutline zokOutline(int frame);  // frame 0 or 1 of the dragon's wings
