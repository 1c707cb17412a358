/*
 * Every sound call here returns its empty result: no drivers, a null sound, channel 0, nothing
 * playing and zero length. Init, shutdown, free, volume and stop do nothing.
 */
#include "platform/platform.h"
#include "platform/audio_layer.h"

// Not built yet: a silent placeholder until the sound layer lands.

void audioLayerInit(Backend backend) {}
void audioLayerShutdown() {}
std::vector<std::string> audioDrivers() { return {}; }
// Refuses every name, matching the empty driver list above.
bool setAudioDriver(const std::string& name) { return false; }
Sound* loadSound(const std::string& name, int flags) { return nullptr; }
void freeSound(Sound* sound) {}
Channel playSound(Sound* sound) { return 0; }
void setChannelVolume(Channel channel, float volume) {}
void stopChannel(Channel channel) {}
bool channelPlaying(Channel channel) { return false; }
float soundSeconds(Sound* sound) { return 0; }
