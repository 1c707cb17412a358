#include "audio/audio.h"

int audioReady = 0;
std::string audioDriverName;
Channel introChannel = 0;
Channel musicChannel = 0;
int musicIndex = 0;
int superMusicOn = 0;
Channel ufoHumChannel = 0;
Channel ovnixHumChannel = 0;
Sound* saltoSound = nullptr;
Sound* morteNemiciSound = nullptr;
Sound* esplosioneSound = nullptr;
Sound* rockSound = nullptr;
Sound* spaltSound = nullptr;
Sound* taraDeadSound = nullptr;
Sound* taraOkSound = nullptr;
Sound* baseSound = nullptr;
Sound* suonoCaccaSound = nullptr;
Sound* ufoHum = nullptr;
Sound* ovnixHum = nullptr;
Sound* mortePlayerSound = nullptr;
Sound* fireSound = nullptr;
Sound* noFangoSound = nullptr;
Sound* spaceDeadSound = nullptr;
Sound* introMusic = nullptr;
Sound* musicaMusic = nullptr;
Sound* saintsMusic = nullptr;
Sound* popeyeMusic = nullptr;
Sound* paclandMusic = nullptr;
Sound* bonusSound = nullptr;
Sound* correSound = nullptr;
Sound* marioSound = nullptr;
Sound* superMusic = nullptr;
Sound* shotgunSound = nullptr;
Sound* rocketSound = nullptr;

// Not built yet: placeholder bodies until this subsystem lands.

void initAudio() {}
void playSound(Sound* sound) {}
void startLevelMusic() {}
void startSuperMusic() {}
void resumeLevelMusic() {}
void updateHums() {}
void stopHums() {}
