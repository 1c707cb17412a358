// The music channel: the level tracks and the super-mode music, each looping on the channel
// with no gap at the join, and the hand-over from the intro. (The frame loop's keep-alive
// starts a level track again should its channel stop some other way.)
#include "audio/audio.h"
#include "audio/audio_internal.h"
#include "platform/platform.h"

namespace {

Sound** const levelTracks[] = {&musicaMusic, &saintsMusic, &popeyeMusic, &paclandMusic};
constexpr int levelTrackCount = 4;

void playMusic(Sound* track) {
    musicChannel = startChannel(track);
    if (musicChannel != 0) {
        setChannelVolume(musicChannel, musicChannelVolume());
    }
}

}  // namespace

void startIntroMusic() {
    if (introMusic == nullptr) return;
    introChannel = startSound(introMusic);
    // Full volume is where a sound starts: only a lower music volume is set.
    if (introChannel != 0 && musicGain() < 1.0f) setChannelVolume(introChannel, musicGain());
}

void startLevelMusic() {
    stopAndEmpty(musicChannel);
    Sound* track = nullptr;
    if (musicIndex >= 0 && musicIndex < levelTrackCount) {
        track = *levelTracks[musicIndex];
    }
    // A missing track falls back to the first loaded one, counting from the first track.
    for (int i = 0; track == nullptr && i < levelTrackCount; i++) {
        track = *levelTracks[i];
    }
    if (track != nullptr) {
        playMusic(track);
    }
}

void stopLevelMusic() { stopAndEmpty(musicChannel); }

void startSuperMusic() {
    if (superMusic == nullptr) {
        return;
    }
    stopAndEmpty(musicChannel);
    superMusicOn = 1;
    playMusic(superMusic);
}

void resumeLevelMusic(bool atBase) {
    stopAndEmpty(introChannel);
    if (atBase) {
        // No music during a base sequence: base.wav has the stage.
        superMusicOn = 0;
        stopAndEmpty(musicChannel);
    } else if (superMusicOn == 1) {
        superMusicOn = 0;
        startLevelMusic();
    } else if (musicChannel == 0) {
        startLevelMusic();
    }
}
