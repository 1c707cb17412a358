// The saucer hums: one looping channel per saucer type, sounding while at least one saucer of
// that type is on screen.
#include "audio/audio.h"
#include "audio/audio_internal.h"
#include "platform/platform.h"
#include "run/state.h"

namespace {

void keepHum(bool wanted, Sound* hum, Channel& channel) {
    if (wanted && hum != nullptr) {
        if (channel == 0) {
            channel = startSound(hum);
            if (channel != 0) {
                setChannelVolume(channel, humVolume);
            }
        }
    } else {
        stopAndEmpty(channel);
    }
}

}  // namespace

void updateHums() {
    bool ufoWanted = false;
    bool ovnixWanted = false;
    for (const THazard& hazard : hazards) {
        if (hazard.alive == 0 || hazard.kind != Ufo) {
            continue;
        }
        bool onScreen = hazard.x + hazard.w > cameraX && hazard.x < cameraX + canvasWidth;
        if (!onScreen) {
            continue;
        }
        if (hazard.extraUfo == 0) {
            ufoWanted = true;
        } else {
            ovnixWanted = true;
        }
    }
    keepHum(ufoWanted, ufoHum, ufoHumChannel);
    keepHum(ovnixWanted, ovnixHum, ovnixHumChannel);
}

void stopHums() {
    stopAndEmpty(ufoHumChannel);
    stopAndEmpty(ovnixHumChannel);
}
