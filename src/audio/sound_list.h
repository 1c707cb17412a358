#pragma once
// Every sound, one line each, in load order; the handles' declarations and definitions, the
// loading, the release and the audio report are all made from this list.
//   SOUND(handle, file, flags, reportLabel, reportLine)
// flags: soundLoops for a sound that plays until stopped, its end going straight on to its
// start with no gap (the level tracks and super.ogg loop so), else 0; reportLine: its place in
// audio_debug.txt, where it shows as "<reportLabel>: 0/1" (0: no line).
#define FANGORAMA_SOUNDS(SOUND)                                                \
    SOUND(saltoSound, "salto.wav", 0, "salto.wav", 1)                          \
    SOUND(morteNemiciSound, "mortenemici.wav", 0, "mortenemici.wav", 2)        \
    SOUND(esplosioneSound, "esplosione.wav", 0, "esplosione/explosion.wav", 3) \
    SOUND(rockSound, "rock.wav", 0, "rock.wav", 4)                             \
    SOUND(spaltSound, "spalt.wav", 0, "spalt/splat.wav", 5)                    \
    SOUND(taraDeadSound, "taradead.wav", 0, "taradead.wav", 6)                 \
    SOUND(taraOkSound, "taraok.wav", 0, "taraok.wav", 8)                       \
    SOUND(baseSound, "base.wav", 0, "base.wav", 7)                             \
    SOUND(suonoCaccaSound, "suonocacca.wav", 0, "suonocacca.wav", 9)           \
    SOUND(ufoHum, "ufo.ogg", soundLoops, "ufo.ogg", 10)                        \
    SOUND(ovnixHum, "ovnix.wav", soundLoops, "", 0)                            \
    SOUND(mortePlayerSound, "morteplayer.wav", 0, "morteplayer.wav", 11)       \
    SOUND(fireSound, "fire.wav", 0, "fire.wav", 12)                            \
    SOUND(noFangoSound, "nofango.wav", 0, "nofango.wav", 13)                   \
    SOUND(spaceDeadSound, "spacedead.wav", 0, "spacedead.wav", 14)             \
    SOUND(introMusic, "intro.ogg", 0, "intro.ogg", 15)                         \
    SOUND(musicaMusic, "musica.ogg", soundLoops, "musica.ogg", 16)             \
    SOUND(saintsMusic, "saints.ogg", soundLoops, "saints.ogg", 17)             \
    SOUND(popeyeMusic, "popeye.ogg", soundLoops, "popeye.ogg", 18)             \
    SOUND(paclandMusic, "pacland.ogg", soundLoops, "pacland.ogg", 19)          \
    SOUND(bonusSound, "bonus.wav", 0, "bonus.wav", 20)                         \
    SOUND(correSound, "corre.wav", 0, "corre.wav", 21)                         \
    SOUND(marioSound, "mario.wav", 0, "mario.wav", 22)                         \
    SOUND(superMusic, "super.ogg", soundLoops, "super.ogg", 23)                \
    SOUND(shotgunSound, "shotgun.wav", 0, "shotgun.wav", 24)                   \
    SOUND(rocketSound, "rocket.wav", 0, "", 0)
