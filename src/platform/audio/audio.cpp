// The sound operations of the platform: driver choice, loading, channels. The mixer backend
// (audio_mixer.cpp) plays on a device; the silent one keeps each channel's start and length in
// virtual time. Both share the channel slots and their handles here.
#include <algorithm>
#include <climits>

#include "platform/audio/audio_layer.h"
#include "platform/platform.h"

namespace {

const char* const silentDriverName = "silent";
constexpr int maxSerial = INT_MAX / channelSlotStride - 1;

struct ChannelSlot {
    int serial = 0;          // of the handle last given out for this slot; 0: never used
    Sound* sound = nullptr;  // what the slot last started
    float volume = 1.0f;
    int startMs = 0;  // silent backend: when it started, in milliSecs()
    bool silentActive = false;
    bool awaiting = false;  // started on a sound whose file has not arrived yet
};

// Files announced as coming later, and the sounds loaded from them before they came.
struct AwaitedSound {
    std::string name;
    Sound* sound;
};
std::vector<std::string> comingFiles;
std::vector<AwaitedSound> awaitedSounds;

Backend layerBackend = Backend::Headless;
bool deviceOpen = false;
bool muted = false;
std::vector<std::string> silentOffered{silentDriverName};
std::vector<std::string> silentFailing;
std::string openDriver;
ChannelSlot slots[mixChannelCount];

bool mixerBackend() { return layerBackend == Backend::Desktop; }

std::string* soundEvents = nullptr;  // see recordSoundEvents

void logSoundEvent(const std::string& what) { *soundEvents += std::to_string(milliSecs()) + " " + what + "\n"; }

void closeDevice() {
    if (deviceOpen && mixerBackend()) {
        mixerClose();
    }
    deviceOpen = false;
    openDriver.clear();
    // Serials survive, even a change of backend, so that handles from before stay stale.
    for (ChannelSlot& slot : slots) {
        slot.silentActive = false;
        slot.awaiting = false;
        slot.sound = nullptr;
    }
}

// Decodes a file into a sound loaded before it: false when the data is refused.
bool fillSound(Sound* sound, const EmbeddedFile& file) {
    if (mixerBackend()) return mixerLoadInto(sound, file);
    return silentDecode(file, *sound);
}

// Starts the sound on the slot (already handed out): false when the mixer refuses it.
bool soundOnSlot(int index, Sound* sound) {
    if (mixerBackend() && !mixerStart(index, sound)) return false;
    slots[index].startMs = milliSecs();
    slots[index].silentActive = !mixerBackend();
    return true;
}

bool silentPlaying(const ChannelSlot& slot) {
    if (!slot.silentActive || slot.sound == nullptr) {
        return false;
    }
    if (slot.sound->loops) {
        return true;
    }
    // Unsigned difference: correct across a wrap of the 32-bit clock.
    unsigned elapsed = static_cast<unsigned>(milliSecs()) - static_cast<unsigned>(slot.startMs);
    return static_cast<double>(elapsed) < slot.sound->seconds * 1000.0;
}

bool slotBusy(int index) {
    if (!deviceOpen) {
        return false;
    }
    if (slots[index].awaiting) {
        return true;
    }
    return mixerBackend() ? mixerPlaying(index) : silentPlaying(slots[index]);
}

// The slot a handle names, or -1 when the handle is empty, malformed or stale.
int slotOf(Channel channel) {
    if (channel <= 0) {
        return -1;
    }
    int index = channel % channelSlotStride;
    int serial = channel / channelSlotStride;
    if (index >= mixChannelCount || serial != slots[index].serial) {
        return -1;
    }
    return index;
}

}  // namespace

void audioLayerInit(Backend backend) {
    closeDevice();
    mixerStopAhead();
    layerBackend = backend;
    muted = false;
    silentOffered = {silentDriverName};
    silentFailing.clear();
}

void audioLayerShutdown() {
    closeDevice();
    mixerStopAhead();
}

void decodeSoundsAhead(const std::vector<std::string>& names) {
    if (!mixerBackend()) return;
    std::vector<EmbeddedFile> files;
    for (const std::string& name : names)
        if (const EmbeddedFile* file = embeddedFind(name)) files.push_back(*file);
    mixerDecodeAhead(files);
}

void audioLayerPause(bool paused) {
    if (deviceOpen && mixerBackend()) {
        mixerPause(paused);
    }
}

void setSoundMuted(bool on) {
    muted = on;
    if (deviceOpen && mixerBackend()) mixerMute(muted);
}

bool soundMuted() { return muted; }

void audioLayerFramePresented() {
    if (deviceOpen && mixerBackend()) {
        mixerFramePresented();
    }
}

void audioLayerSetSilentDrivers(const std::vector<std::string>& offered, const std::vector<std::string>& failing) {
    if (!mixerBackend()) {
        closeDevice();
    }
    silentOffered = offered;
    silentFailing = failing;
}

const std::string& audioLayerDriver() { return openDriver; }

std::vector<std::string> audioDrivers() {
    if (mixerBackend()) {
        return mixerDrivers();
    }
    return silentOffered;
}

bool setAudioDriver(const std::string& name) {
    bool offered = false;
    for (const std::string& driver : audioDrivers()) {
        offered = offered || driver == name;
    }
    if (!offered) {
        return false;
    }
    // One driver at a time: the previous device closes before the next one opens.
    closeDevice();
    bool opened = mixerBackend() ? mixerOpen(name) : std::count(silentFailing.begin(), silentFailing.end(), name) == 0;
    if (!opened) {
        return false;
    }
    deviceOpen = true;
    openDriver = name;
    if (mixerBackend()) mixerMute(muted);
    return true;
}

Sound* loadSound(const std::string& name, int flags) {
    const EmbeddedFile* file = embeddedFind(name);
    // Sounds are decoded into the device's format, so nothing loads before a driver is open.
    if (!deviceOpen) {
        return nullptr;
    }
    if (file == nullptr) {
        if (std::find(comingFiles.begin(), comingFiles.end(), name) == comingFiles.end()) return nullptr;
        Sound* sound = new Sound;
        sound->awaited = true;
        sound->loops = (flags & 1) != 0;
        awaitedSounds.push_back({name, sound});
        return sound;
    }
    Sound* sound = nullptr;
    if (mixerBackend()) {
        sound = mixerLoad(*file);
    } else {
        sound = new Sound;
        if (!silentDecode(*file, *sound)) {
            delete sound;
            sound = nullptr;
        }
    }
    if (sound != nullptr) {
        sound->loops = (flags & 1) != 0;
        sound->name = name;
    }
    return sound;
}

void freeSound(Sound* sound) {
    if (sound == nullptr) {
        return;
    }
    for (int i = 0; i < mixChannelCount; i++) {
        if (slots[i].sound == sound) {
            if (deviceOpen && mixerBackend()) {
                mixerStop(i);
            }
            slots[i].silentActive = false;
            slots[i].awaiting = false;
            slots[i].sound = nullptr;
        }
    }
    awaitedSounds.erase(std::remove_if(awaitedSounds.begin(), awaitedSounds.end(),
                                       [sound](const AwaitedSound& a) { return a.sound == sound; }),
                        awaitedSounds.end());
    if (mixerBackend()) {
        mixerFree(sound);
    } else {
        delete sound;
    }
}

Channel startSound(Sound* sound) {
    if (sound == nullptr || !deviceOpen) {
        return 0;
    }
    // The first slot whose sound has ended; only this thread starts sounds, so it stays free.
    int index = 0;
    while (index < mixChannelCount && slotBusy(index)) {
        index++;
    }
    if (index == mixChannelCount) {
        return 0;
    }
    if (!sound->awaited && !soundOnSlot(index, sound)) {
        return 0;
    }
    ChannelSlot& slot = slots[index];
    slot.serial = slot.serial >= maxSerial ? 1 : slot.serial + 1;
    slot.sound = sound;
    slot.volume = 1.0f;
    slot.awaiting = sound->awaited;
    if (soundEvents != nullptr) logSoundEvent("start " + std::to_string(index) + " " + sound->name);
    return index + channelSlotStride * slot.serial;
}

void expectSoundFile(const std::string& name) {
    if (std::find(comingFiles.begin(), comingFiles.end(), name) == comingFiles.end()) comingFiles.push_back(name);
}

bool soundFileComing(const std::string& name) {
    return std::find(comingFiles.begin(), comingFiles.end(), name) != comingFiles.end();
}

void soundFileArrived(const std::string& name) {
    comingFiles.erase(std::remove(comingFiles.begin(), comingFiles.end(), name), comingFiles.end());
    const EmbeddedFile* file = embeddedFind(name);
    std::vector<AwaitedSound> arrived;
    for (const AwaitedSound& a : awaitedSounds)
        if (a.name == name) arrived.push_back(a);
    awaitedSounds.erase(std::remove_if(awaitedSounds.begin(), awaitedSounds.end(),
                                       [&](const AwaitedSound& a) { return a.name == name; }),
                        awaitedSounds.end());
    for (const AwaitedSound& a : arrived) {
        Sound* sound = a.sound;
        sound->awaited = false;
        // Refused data leaves the sound empty: it stays silent, as a sound that failed to load.
        bool filled = file != nullptr && deviceOpen && fillSound(sound, *file);
        for (int i = 0; i < mixChannelCount; i++) {
            ChannelSlot& slot = slots[i];
            if (slot.sound != sound || !slot.awaiting) continue;
            slot.awaiting = false;
            if (filled && soundOnSlot(i, sound) && mixerBackend()) mixerVolume(i, slot.volume);
        }
    }
}

void setChannelVolume(Channel channel, float volume) {
    int index = slotOf(channel);
    if (index < 0 || !slotBusy(index)) {
        return;
    }
    volume = volume >= 0.0f ? (volume > 1.0f ? 1.0f : volume) : 0.0f;  // NaN counts as 0
    slots[index].volume = volume;
    if (mixerBackend()) {
        mixerVolume(index, volume);
    }
    if (soundEvents != nullptr) logSoundEvent("volume " + std::to_string(index) + " " + std::to_string(volume));
}

void stopChannel(Channel channel) {
    int index = slotOf(channel);
    if (index < 0 || !deviceOpen) {
        return;
    }
    if (soundEvents != nullptr && slotBusy(index)) logSoundEvent("stop " + std::to_string(index));
    if (mixerBackend()) {
        mixerStop(index);
    }
    slots[index].silentActive = false;
    slots[index].awaiting = false;
}

void recordSoundEvents(std::string* log) { soundEvents = log; }

bool channelPlaying(Channel channel) {
    int index = slotOf(channel);
    return index >= 0 && slotBusy(index);
}

float soundSeconds(Sound* sound) { return sound == nullptr ? 0.0f : static_cast<float>(sound->seconds); }

size_t soundBytes(Sound* sound) {
    if (sound == nullptr) return 0;
    if (mixerBackend()) mixerFinishDecoding(sound, true);
    return sound->bytes;
}

Sound* channelSound(Channel channel) {
    int index = slotOf(channel);
    return index >= 0 && slotBusy(index) ? slots[index].sound : nullptr;
}

float channelVolume(Channel channel) {
    int index = slotOf(channel);
    return index >= 0 && slotBusy(index) ? slots[index].volume : 0.0f;
}

int channelsPlaying() {
    int count = 0;
    for (int i = 0; i < mixChannelCount; i++) {
        count += slotBusy(i) ? 1 : 0;
    }
    return count;
}
