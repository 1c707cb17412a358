#pragma once
// The sound bank, music and hums.
#include <string>

struct Sound;
using Channel = int;

extern int audioReady;
extern std::string audioDriverName;
extern Channel introChannel;
extern Channel musicChannel;
extern int musicIndex;
extern int superMusicOn;
extern Channel ufoHumChannel;
extern Channel ovnixHumChannel;

extern Sound* saltoSound;
extern Sound* morteNemiciSound;
extern Sound* esplosioneSound;
extern Sound* rockSound;
extern Sound* spaltSound;
extern Sound* taraDeadSound;
extern Sound* taraOkSound;
extern Sound* baseSound;
extern Sound* suonoCaccaSound;
extern Sound* ufoHum;
extern Sound* ovnixHum;
extern Sound* mortePlayerSound;
extern Sound* fireSound;
extern Sound* noFangoSound;
extern Sound* spaceDeadSound;
extern Sound* introMusic;
extern Sound* musicaMusic;
extern Sound* saintsMusic;
extern Sound* popeyeMusic;
extern Sound* paclandMusic;
extern Sound* bonusSound;
extern Sound* correSound;
extern Sound* marioSound;
extern Sound* superMusic;
extern Sound* shotgunSound;
extern Sound* rocketSound;

// Start-up, before the display opens: the title's music starts the moment the bank is loaded,
// so its decoding begins now (see decodeSoundsAhead).
void decodeIntroAhead();
// Picks the driver, loads the bank and writes AppDir + "/audio_debug.txt". Called once at start.
void initAudio();
// Stops every channel, frees the bank and puts the audio state back as before initAudio.
void freeAudio();
void playSound(Sound* sound);  // fire and forget at volume 1.0; nothing when not loaded
void startLevelMusic();        // the track of musicIndex on musicChannel, or the first loaded one
void startSuperMusic();        // super.ogg on musicChannel, when it is loaded
void stopLevelMusic();         // stops musicChannel and empties it
// Ends the intro and super music; level music unless atBase (a base sequence is running).
void resumeLevelMusic(bool atBase);
// One hum per saucer type while such a saucer is on screen.
void updateHums(bool ufoOnScreen, bool ovnixOnScreen);
void stopHums();
