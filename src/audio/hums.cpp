// The saucer hums: one looping channel per saucer type, sounding while at least one saucer of
// that type is on screen.
#include "audio/audio.h"
#include "audio/audio_internal.h"
#include "platform/platform.h"

namespace {

void keepHum(bool wanted, Sound* hum, Channel& channel) {
    if (wanted && hum != nullptr) {
        if (channel == 0) {
            channel = startChannel(hum);
            if (channel != 0) {
                setChannelVolume(channel, humChannelVolume());
            }
        }
    } else {
        stopAndEmpty(channel);
    }
}

}  // namespace

void updateHums(bool ufoOnScreen, bool ovnixOnScreen) {
    keepHum(ufoOnScreen, ufoHum, ufoHumChannel);
    keepHum(ovnixOnScreen, ovnixHum, ovnixHumChannel);
}

void stopHums() {
    stopAndEmpty(ufoHumChannel);
    stopAndEmpty(ovnixHumChannel);
}
