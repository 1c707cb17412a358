// Start-up and the frame loop: logic in fixed steps of 1/60 s of game time however fast or slow
// frames come, one drawn frame per pass.
#include <algorithm>
#include <iterator>

#include "assets/assets.h"
#include "audio/audio.h"
#include "base/texts.h"
#include "hazards/hazards.h"
#include "logic/logic.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"
#include "storage/options.h"
#include "storage/storage.h"

FrameLoop frameLoop;
RunOrigin runOrigin;
std::string appDirOverride;

namespace {

constexpr float catchUpCap = 0.1f;  // most real time one frame may add to the accumulator

bool startUpWith(Backend backend, bool seedFromClock, int seed) {
    // A second start in the same process (tests, tools) first lets go of the previous run's
    // sounds, images and fonts while the platform that made them is still up.
    freeAudio();
    releaseAssets();
    if (!platformInit(backend)) return false;
    noteStartupStep("platform");
    if (!appDirOverride.empty()) setAppDir(appDirOverride);

    std::fill(std::begin(massoProfile), std::end(massoProfile), 0.0f);
    setWindowTitle("Fangorama - RAD243");
    int runSeed = seedFromClock ? milliSecs() : seed;
    seedRnd(runSeed);

    resetRun();
    // Program-start values of what newGame leaves alone.
    programState = ProgramState();
    nextSaveTime = 0;
    introChannel = musicChannel = ufoHumChannel = ovnixHumChannel = 0;
    frameLoop = FrameLoop{};

    // The record first: the options are kept beside it.
    loadHiScore();
    keptOptions = loadOptions(optionsFolder());
    bool full = runChoices.fullScreen < 0 ? keptOptions.fullScreen : runChoices.fullScreen == 1;
    setSoundMuted(keptOptions.mute || runChoices.mute);
    setVolumes(keptOptions.musicVolume, keptOptions.effectsVolume);
    setLanguage(keptOptions.language);
    applyKeyBindings();

    decodeImagesAhead();
    decodeIntroAhead();
    // Full screen when the options or the command line ask for it, a window when that fails.
    if (!(full && graphics(canvasWidth, canvasHeight, 32, 60, 0))) {
        full = false;
        if (!graphics(canvasWidth, canvasHeight, 0, 60, 0)) return false;
    }
    fullScreen = full ? 1 : 0;
    noteStartupStep("display");
    loadAssets();
    stopImagesAhead();
    noteStartupStep("assets");
    initAudio();
    noteStartupStep("audio");
    startIntroMusic();
    newGame();

    frameLoop.accumulator = 0;
    frameLoop.lastTime = milliSecs();
    runOrigin = {runSeed, frameLoop.lastTime, runOrigin.serial + 1};
    return true;
}

// The keys read in game mode by the flow state. Returns true when the game-over keys are read
// next (else the pass goes straight on to the logic steps).
bool stateKeys(FrameLoop& loop) {
    if (dying == 1) {
        loop.jumpPending = false;
        if (!keyDown(KeySpace)) spaceReleased = 1;
        if (gameOver == 1) return true;
        if (lives >= 1) {
            // A continue needs a fresh press made after Space was seen up since the death.
            if (keyHit(KeySpace) && spaceReleased == 1 && deathTimer <= 0) continueAfterDeath();
            return gameOver == 1;
        }
        return false;
    }
    // A press of Up is handed to the next logic step to run, in this pass or a later one.
    if (keyHit(KeyUp)) loop.jumpPending = true;
    // Space presses made during play are thrown away so they never count as a continue.
    keyHit(KeySpace);
    return gameOver == 1;
}

// The step's input for this pass: the keys as held now and the pass's clock reading.
StepInput stepInput(const FrameLoop& loop, int now) {
    StepInput in;
    in.left = keyDown(KeyLeft);
    in.right = keyDown(KeyRight);
    in.fire = keyDown(KeySpace);
    in.jump = loop.jumpPending;
    in.now = now;
    return in;
}

}  // namespace

bool startUp(Backend backend, int seed) { return startUpWith(backend, false, seed); }

bool startUp(Backend backend) { return startUpWith(backend, true, 0); }

bool framePass() {
    FrameLoop& loop = frameLoop;

    if (settingsOpen()) {
        if (appTerminate()) {
            quitSequence();
            return false;
        }
        if (!settingsPass()) {
            saveHiScoreBeforeExit();
            loop.displayLost = true;
            return false;
        }
        // The run stands still beneath: no time is owed for the moments the screen was open.
        loop.lastTime = milliSecs();
        if (titleScreen == 1) {
            loop.accumulator = 0;
            drawTitle();
        } else {
            drawFrame();
        }
        return true;
    }
    // O (a tap of a pad's Back) opens the settings on the title and from the pause; read on
    // every pass so that a press in play is not kept for later.
    bool settingsAsked = keyHit(KeyO) > 0 && (titleScreen == 1 || playerPaused());
    if (settingsAsked) {
        openSettings();
        return framePass();
    }

    if (keyDown(KeyEscape) || appTerminate()) {
        quitSequence();
        return false;
    }
    if (keyHit(KeyF10)) playSound(fireSound);
    if (keyHit(KeyM)) toggleMute();
    if (keyHit(KeyF11)) {
        if (!toggleFullScreen()) {
            // No display to go on with: keep a pending record before the game ends.
            saveHiScoreBeforeExit();
            saveOptionsBeforeExit();
            loop.displayLost = true;
            return false;
        }
        // The time the switch took is not caught up.
        loop.accumulator = 0;
        loop.lastTime = milliSecs();
    }
    saveOptionsLater();  // a change the folder lock held back, on the title screen too

    if (titleScreen == 1) {
        if (keyHit(KeyEnter)) {
            titleScreen = 0;
            newGame();
            resumeLevelMusic(baseTimer > 0);
        }
        // No time is owed on the title; the game starts from an empty accumulator.
        loop.lastTime = milliSecs();
        loop.accumulator = 0;
        setStartPauses(titleScreen == 0);
        drawTitle();
        return true;
    }

    // Level skip: the key is always read, but counted only in play.
    if (keyHit(KeyI) && gameOver == 0 && dying == 0 && baseTimer <= 0) {
        skipKeyCount += 1;
        if (skipKeyCount > 3) {
            skipKeyCount = 0;
            skipToLevelEnd();
        }
    }

    int now = milliSecs();
    // Modular difference: the millisecond counter may wrap.
    int elapsed = static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(loop.lastTime));
    loop.accumulator += std::min(static_cast<float>(elapsed) * 0.001f, catchUpCap);

    if (stateKeys(loop) && keyHit(KeyEnter)) {
        newGame();
        resumeLevelMusic(baseTimer > 0);
    }

    // Once game over is set, the owed whole steps are dropped; the remainder stays.
    StepInput in = stepInput(loop, now);
    while (loop.accumulator >= stepDt) {
        if (gameOver == 0) {
            logicStep(in);
            loop.steps++;
            in.jump = loop.jumpPending = false;  // a press is one step's
        }
        loop.accumulator -= stepDt;
    }

    saveHiScore(gameOver == 1 || dying == 1);

    // A level track that has ended starts again; an empty music channel is left empty.
    if (superMusicOn == 0 && baseTimer <= 0 && musicChannel != 0 && !channelPlaying(musicChannel)) startLevelMusic();
    keepMixBalanced();

    if (dying == 0 && gameOver == 0 && baseTimer <= 0) {
        SaucersOnScreen saucers = saucersOnScreen();
        updateHums(saucers.ufo, saucers.ovnix);
    } else {
        stopHums();
    }

    // A pad's Start pauses during play and starts a game on the title and game-over screens.
    setStartPauses(gameOver == 0);
    drawFrame();
    loop.lastTime = now;
    return true;
}

void quitSequence() {
    saveHiScoreBeforeExit();
    saveOptionsBeforeExit();
    if (introChannel) stopChannel(introChannel);
    if (ufoHumChannel) stopChannel(ufoHumChannel);
    if (ovnixHumChannel) stopChannel(ovnixHumChannel);
    ufoHumChannel = 0;
    ovnixHumChannel = 0;
    if (musicChannel) stopChannel(musicChannel);
    musicChannel = 0;
    endGraphics();
}
