#pragma once
// Sounds and their channels; an empty sound is nullptr, an empty channel 0.
#include <string>
#include <vector>

struct Sound;
using Channel = int;  // 0: no channel

// Start-up: the named sound files (what the title plays at once) are decoded ahead on a worker
// thread while the display comes up, before any driver is open, and every other Ogg Vorbis file
// is checked there; the loads that follow take those results. Desktop only (elsewhere nothing
// happens); stopped, and what no load took let go, when the platform shuts down.
void decodeSoundsAhead(const std::vector<std::string>& names);
std::vector<std::string> audioDrivers();
bool setAudioDriver(const std::string& name);
constexpr int soundLoops = 1;  // loadSound flag: the sound loops when played
Sound* loadSound(const std::string& name, int flags);
void freeSound(Sound* sound);
// Starts the sound on a new channel at full volume (the bank's playSound of audio/audio.h is the
// game's fire-and-forget helper on top of it). 0 when no channel could be had.
Channel startSound(Sound* sound);
void setChannelVolume(Channel channel, float volume);
void stopChannel(Channel channel);
bool channelPlaying(Channel channel);  // false for a stale or empty handle
float soundSeconds(Sound* sound);      // length of one pass, for tests and tools
// Mute: every sound goes on playing in silence (a master gain of 0), so unmuting picks up
// where the sounds are. Kept across device changes.
void setSoundMuted(bool muted);
bool soundMuted();

// Files that arrive after start-up (the browser fetches most sounds once the title is up). A
// sound loaded before its file is there loads empty; a channel started on it meanwhile waits,
// counting as playing, and sounds from the moment the file arrives (a stopped one never does).
void expectSoundFile(const std::string& name);
void soundFileArrived(const std::string& name);  // its bytes are in the file store now
bool soundFileComing(const std::string& name);   // announced and not arrived yet
// The headless runner's record of what is played, for the sound check: a line per start
// ("MS start SLOT NAME"), volume ("MS volume SLOT V") and stop ("MS stop SLOT"), MS being the
// clock's milliseconds. nullptr ends the record.
void recordSoundEvents(std::string* log);
