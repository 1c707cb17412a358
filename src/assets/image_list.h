#pragma once
// Every image, one line each, in load order; the handles' declarations and definitions, the
// loading, the release and the resources report are all made from this list.
//   IMAGE(handle, file, cellWidth, cellHeight, cells, report, bytesLine)
//   IMAGE_IN(set, index, file, ...): one of a numbered set (the sets are declared in assets.h)
// cells 0: a single image, else an animation sheet cut into cells; report: how the report shows
// it (ReportNone, ReportLoaded, ReportBytesAndLoaded); bytesLine: its place among the report's
// "<file>: N bytes" lines, 0 for none.
#define FANGORAMA_IMAGES(IMAGE, IMAGE_IN)                                              \
    IMAGE(lifeImage, "vite.png", 0, 0, 0, ReportLoaded, 1)                             \
    IMAGE(gameOverImage, "gameover.png", 0, 0, 0, ReportNone, 0)                       \
    IMAGE(oneUpImage, "1up.png", 0, 0, 0, ReportLoaded, 0)                             \
    IMAGE(fuelImage, "fuel.png", 0, 0, 0, ReportNone, 0)                               \
    IMAGE(fireUpImage, "fireup.png", 0, 0, 0, ReportNone, 0)                           \
    IMAGE(rocketImage, "rocket.png", 0, 0, 0, ReportNone, 0)                           \
    IMAGE(missileImage, "missile.png", 0, 0, 0, ReportNone, 0)                         \
    IMAGE(zokAnim, "zok_anim.png", 448, 294, 2, ReportLoaded, 2)                       \
    IMAGE(zokImage, "zok.png", 0, 0, 0, ReportLoaded, 3)                               \
    IMAGE(gloopImage, "gloop.png", 0, 0, 0, ReportLoaded, 4)                           \
    IMAGE(animImage, "rororu_anim.png", 256, 205, 8, ReportLoaded, 5) /* the player */ \
    IMAGE(polvereImage, "polvere.png", 0, 0, 0, ReportNone, 0)                         \
    IMAGE(hudFont, "hud_font.png", 20, 20, 128, ReportLoaded, 6)                       \
    IMAGE(bulletImage, "bullet.png", 0, 0, 0, ReportLoaded, 7)                         \
    IMAGE(bulletExploImage, "bulletexplo.png", 0, 0, 0, ReportBytesAndLoaded, 0)       \
    IMAGE(esplosioneImage, "esplosione.png", 0, 0, 0, ReportNone, 0)                   \
    IMAGE(airShotImage, "air.png", 0, 0, 0, ReportLoaded, 8)                           \
    IMAGE(ufoAnim, "ufo_anim.png", 144, 110, 3, ReportNone, 22)                        \
    IMAGE(ovnixAnim, "ovnix_anim.png", 150, 132, 3, ReportNone, 0)                     \
    IMAGE(cautionImage, "caution.png", 0, 0, 0, ReportNone, 0)                         \
    IMAGE_IN(palazzoImages, 0, "palazzo1.png", 0, 0, 0, ReportNone, 0)                 \
    IMAGE_IN(palazzoImages, 1, "palazzo2.png", 0, 0, 0, ReportNone, 0)                 \
    IMAGE(taraAnim, "tara_anim.png", 58, 145, 2, ReportNone, 0)                        \
    IMAGE(spaceGhostAnim, "spaceghost_anim.png", 120, 180, 2, ReportNone, 0)           \
    IMAGE_IN(taraImages, 0, "tara1.png", 0, 0, 0, ReportNone, 0)                       \
    IMAGE_IN(taraImages, 1, "tara2.png", 0, 0, 0, ReportNone, 0)                       \
    IMAGE_IN(taraImages, 2, "tara3.png", 0, 0, 0, ReportNone, 0)                       \
    IMAGE_IN(taraImages, 3, "tara4.png", 0, 0, 0, ReportNone, 0)                       \
    IMAGE_IN(taraImages, 4, "tara5.png", 0, 0, 0, ReportNone, 0)                       \
    IMAGE_IN(spaceGhostParts, 0, "spaceghost_head.png", 0, 0, 0, ReportNone, 0)        \
    IMAGE_IN(spaceGhostParts, 1, "spaceghost_leg.png", 0, 0, 0, ReportNone, 0)         \
    IMAGE_IN(spaceGhostParts, 2, "spaceghost_arm.png", 0, 0, 0, ReportNone, 0)         \
    IMAGE(verticalPoopImage, "verticalpoop.png", 0, 0, 0, ReportLoaded, 9)             \
    IMAGE(poopImage, "poop.png", 0, 0, 0, ReportLoaded, 10)                            \
    IMAGE(slimeImg1, "slime1.png", 0, 0, 0, ReportLoaded, 11)                          \
    IMAGE(slimeImg2, "slime2.png", 0, 0, 0, ReportLoaded, 12)                          \
    IMAGE(slimeImg3, "slime3.png", 0, 0, 0, ReportLoaded, 13)                          \
    IMAGE(dragonBitImg1, "dragon3.png", 0, 0, 0, ReportLoaded, 14)                     \
    IMAGE(dragonBitImg2, "dragon1.png", 0, 0, 0, ReportLoaded, 15)                     \
    IMAGE(dragonBitImg3, "dragon2.png", 0, 0, 0, ReportLoaded, 16)                     \
    IMAGE(massoImage, "masso.png", 0, 0, 0, ReportLoaded, 0)                           \
    IMAGE(lowRockImage, "rock_low.png", 0, 0, 0, ReportLoaded, 17)                     \
    IMAGE(tallRockImage, "rock_tall.png", 0, 0, 0, ReportLoaded, 18)                   \
    IMAGE_IN(frammentoImages, 0, "frammento1.png", 0, 0, 0, ReportNone, 19)            \
    IMAGE_IN(frammentoImages, 1, "frammento2.png", 0, 0, 0, ReportNone, 20)            \
    IMAGE_IN(frammentoImages, 2, "frammento3.png", 0, 0, 0, ReportNone, 21)
