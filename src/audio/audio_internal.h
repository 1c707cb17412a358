#pragma once
// Shared by the sound bank's own files.
#include "audio/audio.h"

// The mix: every gain the game sets on a channel, in one place (before the master limiter).
// Important events (a lost life, an explosion, a pickup, the base) duck the music, the hums and
// the run steps for their length, so they cut through busy play; the run step and a throw
// close on the heels of another sit under the action, and so do the jump and the everyday hits
// (a rock, a splat, an enemy down, a dropping), which come every second or two.
constexpr float effectVolume = 1.0f;
constexpr float jumpVolume = 0.7f;
constexpr float hitVolume = 0.5f;
constexpr float humVolume = 0.8f;
constexpr float musicVolume = 0.65f;
constexpr float runStepVolume = 0.4f;
constexpr float throwVolume = 0.6f;
constexpr float repeatedThrowVolume = 0.35f;
constexpr int repeatedThrowMs = 500;  // a throw this soon after the last one is a repeat
constexpr float duckGain = 0.35f;     // about -9 dB

// The volume of the music, a hum or a run step now: ducked while an important event sounds.
float duckedVolume(float volume);

// The player's music volume as a gain (see setVolumes), 1 at full.
float musicGain();
// A channel's volume now: the bank's own, ducked, times the player's volume of its group.
float musicChannelVolume();
float humChannelVolume();

// Stops the channel if it holds one and empties it.
void stopAndEmpty(Channel& channel);
// startSound, or 0 during a play-ahead.
Channel startChannel(Sound* sound);
