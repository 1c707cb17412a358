#pragma once
// Shared by the sound bank's own files.
#include "audio/audio.h"

constexpr float effectVolume = 1.0f;
constexpr float humVolume = 0.8f;
constexpr float musicVolume = 0.65f;

// The player's volumes as gains (see setVolumes), 1 at full.
float musicGain();
float effectsGain();

// Stops the channel if it holds one and empties it.
void stopAndEmpty(Channel& channel);
// startSound, or 0 during a play-ahead.
Channel startChannel(Sound* sound);
