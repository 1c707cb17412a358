#pragma once
// The sound bank, music and hums.
#include <string>

#include "audio/sound_list.h"

struct Sound;
using Channel = int;

// The bank's state: the driver chosen at start-up, the channels playing, the music's place.
// freeAudio replaces it with a fresh record; each value keeps its name as a reference to its
// field.
struct AudioState {
    int audioReady = 0;  // 1 once a driver started
    std::string audioDriverName;
    Channel introChannel = 0;
    Channel musicChannel = 0;
    int musicIndex = 0;
    int superMusicOn = 0;
    Channel ufoHumChannel = 0;
    Channel ovnixHumChannel = 0;
    int duckUntilMs = 0;         // the clock's time the last important event ends; 0: no duck
    int duckFromMs = 0;          // when the duck began (a clock set back before it ends it)
    int lastThrowMs = -1000000;  // when fire.wav last started (long ago at first)
};
extern AudioState audioState;
inline int& audioReady = audioState.audioReady;
inline std::string& audioDriverName = audioState.audioDriverName;
inline Channel& introChannel = audioState.introChannel;
inline Channel& musicChannel = audioState.musicChannel;
inline int& musicIndex = audioState.musicIndex;
inline int& superMusicOn = audioState.superMusicOn;
inline Channel& ufoHumChannel = audioState.ufoHumChannel;
inline Channel& ovnixHumChannel = audioState.ovnixHumChannel;

#define FANGORAMA_DECLARE_SOUND(handle, ...) extern Sound* handle;
FANGORAMA_SOUNDS(FANGORAMA_DECLARE_SOUND)
#undef FANGORAMA_DECLARE_SOUND

// Start-up, before the display opens: the title's music starts the moment the bank is loaded,
// so its decoding begins now (see decodeSoundsAhead).
void decodeIntroAhead();
// Picks the driver, loads the bank and writes AppDir + "/audio_debug.txt". Called once at start.
void initAudio();
// Stops every channel, frees the bank and puts the audio state back as before initAudio.
void freeAudio();
// A play-ahead (the planner trying a plan on a copy of the game) is heard and felt nowhere: while
// it is on, no sound starts (a channel it would start stays 0), no channel is stopped or
// changed, and pads do not rumble. The audio state still changes as it would.
void setPlayAhead(bool on);
// A short rumble of the pads (see rumblePads), none during a play-ahead.
void rumble(float low, float high, int ms);
// The player's volumes, 0 to 10 each: music (the intro and the level music) and effects (every
// other sound, the hums too). 10 plays as the bank mixes them, 0 is silent, each step between
// is a gain of (step / 10) squared. Applied at once to the music and hums playing (an effect
// already playing keeps its volume); the duck of an important event, then the master gain and
// the output limiter come after them.
void setVolumes(int music, int effects);
void startIntroMusic();  // the title's music on introChannel, at the music volume
// Fire and forget, at the sound's place in the mix (see audio_internal.h) times the effects
// volume; nothing when not loaded. An important event's sound ducks the music, hums and run
// steps for its length.
void playSound(Sound* sound);
// Once per frame pass: a duck whose event has ended lets the music and hums back up (so does
// a clock set back past its start, as a demo or a replay shown in the window does).
void keepMixBalanced();
void startLevelMusic();  // the track of musicIndex on musicChannel, or the first loaded one
void startSuperMusic();  // super.ogg on musicChannel, when it is loaded
void stopLevelMusic();   // stops musicChannel and empties it
// Ends the intro and super music; level music unless atBase (a base sequence is running).
void resumeLevelMusic(bool atBase);
// One hum per saucer type while such a saucer is on screen.
void updateHums(bool ufoOnScreen, bool ovnixOnScreen);
void stopHums();
