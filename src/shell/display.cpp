// Display mode and sound: F11 switches between the window and full screen, M mutes; both are
// kept in the options file. Images belong to the open display, so every switch loads them again;
// a switch reopens a display of the same size, which still holds them, so it redoes no work.
#include "assets/assets.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "storage/options.h"
#include "storage/storage.h"

int fullScreen = 0;
RunChoices runChoices;
PlayerOptions keptOptions;

namespace {

bool openDisplay(bool full) {
    decodeImagesAhead();
    bool ok = graphics(canvasWidth, canvasHeight, full ? 32 : 0, 60, 0) && loadAssets();
    stopImagesAhead();
    return ok;
}

}  // namespace

std::string optionsFolder() {
    std::string folder = recordFolder();
    return folder.empty() ? appDir() : folder;
}

bool toggleFullScreen() {
    int mode = fullScreen;
    endGraphics();
    if (openDisplay(mode == 0)) {
        fullScreen = 1 - mode;
        flushKeys();
        keptOptions.fullScreen = fullScreen == 1;
        keepOptions(optionsFolder(), keptOptions);
        return true;
    }
    // The other mode is not available: reopen the one we were in.
    if (openDisplay(mode == 1)) {
        flushKeys();
        return true;
    }
    return false;
}

void toggleMute() {
    setSoundMuted(!soundMuted());
    keptOptions.mute = soundMuted();
    keepOptions(optionsFolder(), keptOptions);
}
