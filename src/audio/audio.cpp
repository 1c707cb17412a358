// The sound bank: driver choice, the 26 loads, the audio report and the effect helper.
#include "audio/audio.h"

#include "audio/audio_internal.h"
#include "platform/platform.h"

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

namespace {

struct BankEntry {
    const char* file;
    Sound** handle;
    int flags;  // 1: loops until stopped
};

// Load order.
const BankEntry bank[] = {
    {"salto.wav", &saltoSound, 0},
    {"mortenemici.wav", &morteNemiciSound, 0},
    {"esplosione.wav", &esplosioneSound, 0},
    {"rock.wav", &rockSound, 0},
    {"spalt.wav", &spaltSound, 0},
    {"taradead.wav", &taraDeadSound, 0},
    {"taraok.wav", &taraOkSound, 0},
    {"base.wav", &baseSound, 0},
    {"suonocacca.wav", &suonoCaccaSound, 0},
    {"ufo.ogg", &ufoHum, 1},
    {"ovnix.wav", &ovnixHum, 1},
    {"morteplayer.wav", &mortePlayerSound, 0},
    {"fire.wav", &fireSound, 0},
    {"nofango.wav", &noFangoSound, 0},
    {"spacedead.wav", &spaceDeadSound, 0},
    {"intro.ogg", &introMusic, 0},
    {"musica.ogg", &musicaMusic, 0},
    {"saints.ogg", &saintsMusic, 0},
    {"popeye.ogg", &popeyeMusic, 0},
    {"pacland.ogg", &paclandMusic, 0},
    {"bonus.wav", &bonusSound, 0},
    {"corre.wav", &correSound, 0},
    {"mario.wav", &marioSound, 0},
    {"super.ogg", &superMusic, 1},
    {"shotgun.wav", &shotgunSound, 0},
    {"rocket.wav", &rocketSound, 0},
};

struct ReportEntry {
    const char* label;
    Sound** handle;
};

// The report's own order and labels: ovnix.wav and rocket.wav have no line, and base.wav comes
// before taraok.wav.
const ReportEntry reportLines[] = {
    {"salto.wav: ", &saltoSound},
    {"mortenemici.wav: ", &morteNemiciSound},
    {"esplosione/explosion.wav: ", &esplosioneSound},
    {"rock.wav: ", &rockSound},
    {"spalt/splat.wav: ", &spaltSound},
    {"taradead.wav: ", &taraDeadSound},
    {"base.wav: ", &baseSound},
    {"taraok.wav: ", &taraOkSound},
    {"suonocacca.wav: ", &suonoCaccaSound},
    {"ufo.ogg: ", &ufoHum},
    {"morteplayer.wav: ", &mortePlayerSound},
    {"fire.wav: ", &fireSound},
    {"nofango.wav: ", &noFangoSound},
    {"spacedead.wav: ", &spaceDeadSound},
    {"intro.ogg: ", &introMusic},
    {"musica.ogg: ", &musicaMusic},
    {"saints.ogg: ", &saintsMusic},
    {"popeye.ogg: ", &popeyeMusic},
    {"pacland.ogg: ", &paclandMusic},
    {"bonus.wav: ", &bonusSound},
    {"corre.wav: ", &correSound},
    {"mario.wav: ", &marioSound},
    {"super.ogg: ", &superMusic},
    {"shotgun.wav: ", &shotgunSound},
};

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
    for (const std::string& driver : audioDrivers()) {
        if (!isFreeaudio(driver) && setAudioDriver(driver)) {
            audioDriverName = driver;
            return true;
        }
    }
    return false;
}

void report(Stream* stream, const std::string& line) {
    if (stream != nullptr) {
        writeLine(stream, line);
    }
}

}  // namespace

void stopAndEmpty(Channel& channel) {
    if (channel != 0) {
        stopChannel(channel);
    }
    channel = 0;
}

void decodeIntroAhead() { decodeSoundsAhead({"intro.ogg"}); }

void initAudio() {
    Stream* stream = writeFile(appDir() + "/audio_debug.txt");
    for (const std::string& driver : audioDrivers()) {
        report(stream, "Available: " + driver);
    }
    if (chooseDriver()) {
        audioReady = 1;
    }
    report(stream, "Selected: " + audioDriverName + " OK=" + intToString(audioReady));
    if (audioReady == 1) {
        for (const BankEntry& entry : bank) {
            *entry.handle = loadSound(entry.file, entry.flags);
        }
    }
    for (const ReportEntry& entry : reportLines) {
        report(stream, std::string(entry.label) + (*entry.handle != nullptr ? "1" : "0"));
    }
    if (stream != nullptr) {
        closeStream(stream);
    }
}

void freeAudio() {
    stopAndEmpty(introChannel);
    stopAndEmpty(musicChannel);
    stopAndEmpty(ufoHumChannel);
    stopAndEmpty(ovnixHumChannel);
    for (const BankEntry& entry : bank) {
        freeSound(*entry.handle);
        *entry.handle = nullptr;
    }
    audioReady = 0;
    audioDriverName.clear();
    musicIndex = 0;
    superMusicOn = 0;
}

void playSound(Sound* sound) {
    if (sound == nullptr) {
        return;
    }
    Channel channel = startSound(sound);
    if (channel != 0) {
        setChannelVolume(channel, effectVolume);
    }
}
