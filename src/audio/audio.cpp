// The sound bank: driver choice, the 26 loads, the audio report and the effect helper.
#include "audio/audio.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "audio/audio_internal.h"
#include "platform/platform.h"

// The one audio state record; the references declared in audio.h alias its fields, so replacing
// this record in freeAudio resets them all.
AudioState audioState;
// Each handle starts null and stays null when its file is not loaded; playSound and the music and
// hum code treat null as absent.
#define FANGORAMA_DEFINE_SOUND(handle, ...) Sound* handle = nullptr;
FANGORAMA_SOUNDS(FANGORAMA_DEFINE_SOUND)

namespace {

// One row of the bank, made from a line of the sound list; handle points at the global pointer, so
// loading and freeing write it directly.
struct BankEntry {
    Sound** handle;
    const char* file;
    int flags;
    const char* reportLabel;
    int reportLine;  // 0: none
};

#define FANGORAMA_BANK_ENTRY(handle, file, flags, reportLabel, reportLine) \
    {&handle, file, flags, reportLabel, reportLine},
// One entry per sound, in list order, which is also the load order.
const BankEntry bank[] = {FANGORAMA_SOUNDS(FANGORAMA_BANK_ENTRY)};

// A case-insensitive prefix test, so any driver name beginning with "freeaudio" counts.
bool isFreeaudio(const std::string& driver) { return startsWith(lowerCase(driver), "freeaudio"); }

// Tries the drivers in order of preference and keeps the first that starts: a "freeaudio"
// driver, then "DirectSound", then whichever driver the platform offers first.
bool chooseDriver() {
    for (const std::string& driver : audioDrivers()) {
        if (isFreeaudio(driver) && setAudioDriver(driver)) {
            audioDriverName = driver;
            return true;
        }
    }
    if (setAudioDriver("DirectSound")) {
        audioDriverName = "DirectSound";
        return true;
    }
    // Freeaudio drivers are skipped here because the first pass already tried every one of them.
    for (const std::string& driver : audioDrivers()) {
        if (!isFreeaudio(driver) && setAudioDriver(driver)) {
            audioDriverName = driver;
            return true;
        }
    }
    return false;
}

// A null stream means the report file could not be opened; start-up still goes on, only without
// its report.
void report(Stream* stream, const std::string& line) {
    if (stream != nullptr) {
        writeLine(stream, line);
    }
}

bool playingAhead = false;

}  // namespace

void setPlayAhead(bool on) { playingAhead = on; }

void rumble(float low, float high, int ms) {
    if (!playingAhead) rumblePads(low, high, ms);
}

// Callers test the returned channel against 0 before setting its volume, because a play-ahead
// never starts one.
Channel startChannel(Sound* sound) { return playingAhead ? 0 : startSound(sound); }

void stopAndEmpty(Channel& channel) {
    if (channel != 0 && !playingAhead) {
        stopChannel(channel);
    }
    // The channel is emptied even during a play-ahead, so the state follows the same path as in a
    // real run.
    channel = 0;
}

void decodeIntroAhead() { decodeSoundsAhead({"intro.ogg"}); }

void initAudio() {
    Stream* stream = replaceFile(appDir() + "/audio_debug.txt");
    for (const std::string& driver : audioDrivers()) {
        report(stream, "Available: " + driver);
    }
    if (chooseDriver()) {
        audioReady = 1;
    }
    report(stream, "Selected: " + audioDriverName + " OK=" + intToString(audioReady));
    // Without a driver nothing is loaded: every handle stays null and reports "0".
    if (audioReady == 1) {
        for (const BankEntry& entry : bank) {
            *entry.handle = loadSound(entry.file, entry.flags);
        }
    }
    for (int line = 1; line <= static_cast<int>(std::size(bank)); line++) {
        for (const BankEntry& entry : bank) {
            if (entry.reportLine != line) continue;
            report(stream, std::string(entry.reportLabel) + ": " + (*entry.handle != nullptr ? "1" : "0"));
        }
    }
    if (stream != nullptr) {
        closeStream(stream);
    }
}

void freeAudio() {
    // The channels are stopped before the sounds they play are freed.
    stopAndEmpty(introChannel);
    stopAndEmpty(musicChannel);
    stopAndEmpty(ufoHumChannel);
    stopAndEmpty(ovnixHumChannel);
    for (const BankEntry& entry : bank) {
        freeSound(*entry.handle);
        *entry.handle = nullptr;
    }
    // This resets the driver name, audioReady, the duck and lastThrowMs; the player's step gains
    // below are not part of the record.
    audioState = AudioState();
}

namespace {

// Kept across freeAudio: they are the player's, not the bank's.
float musicStepGain = 1.0f;
float effectsStepGain = 1.0f;

// Clamps the step to 0..10 and squares its tenth. For example, 5 gives 0.5², which is 0.25; 12
// gives 1; and -3 gives 0.
float stepGain(int step) {
    float part = static_cast<float>(step < 0 ? 0 : step > 10 ? 10 : step) / 10.0f;
    return part * part;
}

bool important(const Sound* sound) {
    return sound == mortePlayerSound || sound == esplosioneSound || sound == shotgunSound || sound == rocketSound ||
           sound == bonusSound || sound == baseSound || sound == marioSound;
}

bool everydayHit(const Sound* sound) {
    return sound == rockSound || sound == spaltSound || sound == morteNemiciSound || sound == suonoCaccaSound;
}

// playSound never stores 0 as a duck's end (it stores at least 1), so a duck ending at clock time
// 0 still counts.
bool ducking() { return audioState.duckUntilMs != 0; }

// The music and hums at their volume now (the run steps are short: each takes the duck as it
// starts).
void setBedVolumes() {
    if (musicChannel != 0) setChannelVolume(musicChannel, musicChannelVolume());
    if (ufoHumChannel != 0) setChannelVolume(ufoHumChannel, humChannelVolume());
    if (ovnixHumChannel != 0) setChannelVolume(ovnixHumChannel, humChannelVolume());
}

}  // namespace

float musicGain() { return musicStepGain; }

float duckedVolume(float volume) { return ducking() ? volume * duckGain : volume; }

// For example, music step 5 while ducked gives 0.65 × 0.35 × 0.25, about 0.057.
float musicChannelVolume() { return duckedVolume(musicVolume) * musicStepGain; }

float humChannelVolume() { return duckedVolume(humVolume) * effectsStepGain; }

void setVolumes(int music, int effects) {
    float musicWas = musicStepGain, effectsWas = effectsStepGain;
    musicStepGain = stepGain(music);
    effectsStepGain = stepGain(effects);
    // The intro takes the bare step gain, without musicVolume or the duck.
    if (musicStepGain != musicWas && introChannel != 0) setChannelVolume(introChannel, musicStepGain);
    if (musicStepGain != musicWas || effectsStepGain != effectsWas) setBedVolumes();
}

void playSound(Sound* sound) {
    if (sound == nullptr) {
        return;
    }
    if (playingAhead) {
        startChannel(sound);  // heard nowhere: the mix is left as it is
        return;
    }
    int now = milliSecs();
    float volume = effectVolume;
    // The run step takes the duck as it starts; a step already playing keeps its volume when a
    // duck begins or ends.
    if (sound == correSound) {
        volume = duckedVolume(runStepVolume);
    } else if (sound == saltoSound) {
        volume = jumpVolume;
    } else if (everydayHit(sound)) {
        volume = hitVolume;
    } else if (sound == fireSound) {
        // (A clock set back, as a demo or a replay in the window does, is no repeat.)
        // (In 64 bits: the clock may stand near the top of an int, the last throw far below.)
        long long sinceThrow = static_cast<long long>(now) - audioState.lastThrowMs;
        // A negative gap means the clock went back. For example, with the last throw at 1000 and
        // now at 1300, the gap is 300, which is a repeat, so the throw plays at 0.35.
        bool repeated = sinceThrow >= 0 && sinceThrow < repeatedThrowMs;
        volume = repeated ? repeatedThrowVolume : throwVolume;
        // This is updated on every throw, so a steady burst stays at the repeated volume.
        audioState.lastThrowMs = now;
    }
    Channel channel = startChannel(sound);
    if (channel != 0) {
        setChannelVolume(channel, volume * effectsStepGain);
    }
    if (important(sound)) {
        bool wasDucking = ducking();
        // The end is summed in 64 bits and then clamped to the int maximum, so a long sound near
        // the top of the clock cannot wrap.
        long long end = static_cast<long long>(now) + static_cast<long long>(soundSeconds(sound) * 1000.0f);
        int until = static_cast<int>(std::min<long long>(end, std::numeric_limits<int>::max()));
        // The start is only set when no duck is running, so overlapping events keep the earliest
        // start.
        if (!wasDucking) audioState.duckFromMs = now;
        // Taking the later end means a short event cannot cut a longer duck short. For example,
        // with a duck to 5000 and a new event ending at 3000, the duck still ends at 5000.
        audioState.duckUntilMs = std::max(audioState.duckUntilMs, std::max(until, 1));
        if (!wasDucking) setBedVolumes();
    }
}

void keepMixBalanced() {
    // The duck ends once the clock reaches its end or falls before its start. During a play-ahead
    // it is left standing.
    if (!playingAhead && ducking() && (milliSecs() >= audioState.duckUntilMs || milliSecs() < audioState.duckFromMs)) {
        audioState.duckUntilMs = 0;
        setBedVolumes();
    }
}
