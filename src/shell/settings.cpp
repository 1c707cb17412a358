// The settings screen: opened from the title (O, a pad's Back) and from the pause, it holds the
// volumes, full screen and the language. The run stands still beneath it: no logic step runs and
// no time is owed while it is open. Each change is heard or seen at once and written to the
// options file.
#include <algorithm>
#include <string>

#include "audio/audio.h"
#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shell/shell.h"
#include "storage/options.h"

namespace {

// The rows in order: the four settings, one per bindable action, then two buttons.
enum Row { MusicRow, EffectsRow, FullScreenRow, LanguageRow, firstKeyRow };
constexpr int restoreRow = firstKeyRow + bindableCount;
constexpr int backRow = restoreRow + 1;
constexpr int rowCount = backRow + 1;

struct SettingsScreen {
    bool open = false;
    bool fromPause = false;  // the pause comes back when the screen closes
    int selected = 0;
    bool dragging = false;       // a pointer holds a volume bar
    bool waitingForKey = false;  // the chosen action's new key is the next one pressed
    std::string message;
};
SettingsScreen screen;

void keep() { saveOptions(optionsFolder(), keptOptions); }

const char* yesNo(bool on) { return textFor(on ? Text::yes : Text::no); }

// A key's name as the block letters can draw it.
std::string keyName(int key) {
    switch (key) {
    case KeyUp: return textFor(Text::keyUpName);
    case KeyDown: return textFor(Text::keyDownName);
    case KeyLeft: return textFor(Text::keyLeftName);
    case KeyRight: return textFor(Text::keyRightName);
    case KeySpace: return textFor(Text::keySpaceName);
    case KeyPause: return textFor(Text::actionPause);
    default: break;
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    if (key >= 112 && key <= 123) return "F" + std::to_string(key - 111);
    return std::string(textFor(Text::keyCodeName)) + " " + std::to_string(key);
}

// What drawing shows, from the options as they stand.
void showRows() {
    settingsView.open = screen.open;
    settingsView.selected = screen.selected;
    settingsView.rows = {
        {Text::musicVolumeLabel, "", keptOptions.musicVolume},
        {Text::effectsVolumeLabel, "", keptOptions.effectsVolume},
        {Text::fullScreenLabel, yesNo(fullScreen == 1), -1},
        {Text::languageLabel, textFor(Text::languageName), -1},
    };
    for (int action = 0; action < bindableCount; action++) {
        bool waiting = screen.waitingForKey && screen.selected == firstKeyRow + action;
        settingsView.rows.push_back(
            {bindableActions[action].label, waiting ? std::string("...") : keyName(keptOptions.keys[action]), -1});
    }
    settingsView.rows.push_back({Text::restoreKeys, "", -1});
    settingsView.rows.push_back({Text::backLabel, "", -1});
    settingsView.message = screen.waitingForKey ? textFor(Text::pressAKey) : screen.message;
}

// The key pressed for the chosen action: bound, or refused with a message.
void bindPressed(int key) {
    int action = screen.selected - firstKeyRow;
    int takenBy = -1;
    switch (bindRefusal(keptOptions, action, key, &takenBy)) {
    case BindRefusal::Reserved: screen.message = textFor(Text::keyReserved); return;
    case BindRefusal::Taken:
        screen.message = std::string(textFor(Text::keyTaken)) + " " + textFor(bindableActions[takenBy].label);
        return;
    case BindRefusal::None: break;
    }
    keptOptions.keys[action] = key;
    keep();
}

void setVolume(int row, int value) {
    value = std::clamp(value, 0, maxVolume);
    int& field = row == MusicRow ? keptOptions.musicVolume : keptOptions.effectsVolume;
    if (field == value) return;
    field = value;
    setVolumes(keptOptions.musicVolume, keptOptions.effectsVolume);
    // The music is heard as it plays; an effect is played to be heard at its new volume.
    if (row == EffectsRow) playSound(fireSound);
    keep();
}

// A row changed: step is -1 or +1 from the arrows, 0 from Enter or a tap. Returns false when
// the display could not be opened again.
bool change(int step) {
    switch (screen.selected) {
    // Enter steps a volume up, from 10 round to 0.
    case MusicRow:
        setVolume(MusicRow, step ? keptOptions.musicVolume + step : (keptOptions.musicVolume + 1) % (maxVolume + 1));
        break;
    case EffectsRow:
        setVolume(EffectsRow,
                  step ? keptOptions.effectsVolume + step : (keptOptions.effectsVolume + 1) % (maxVolume + 1));
        break;
    case FullScreenRow: return toggleFullScreen();
    case LanguageRow:
        keptOptions.language = keptOptions.language == Language::Italian ? Language::English : Language::Italian;
        setLanguage(keptOptions.language);
        keep();
        break;
    case restoreRow:
        if (step != 0) break;
        for (int action = 0; action < bindableCount; action++)
            keptOptions.keys[action] = bindableActions[action].gameKey;
        keep();
        break;
    case backRow:
        if (step == 0) closeSettings();
        break;
    default:
        if (step == 0) screen.waitingForKey = true;
        break;
    }
    return true;
}

int sliderValueAt(int x) {
    int value = ((x - settingsSliderLeft) * maxSettingsSlider + settingsSliderWidth / 2) / settingsSliderWidth;
    return std::clamp(value, 0, maxSettingsSlider);
}

// Taps pick a row and change it; a press on a volume bar, and a drag along it, sets the volume
// under the pointer.
bool pointerPass() {
    Pointer pointer = takePointer();
    if (pointer.presses > 0) {
        screen.message.clear();
        int row = settingsRowAt(pointer.x, pointer.y);
        if (row < 0) return true;
        screen.selected = row;
        if (row == MusicRow || row == EffectsRow) {
            screen.dragging = true;
        } else {
            return change(0);
        }
    }
    // Where the pointer is, or was let go, this pass sets the volume.
    if (screen.dragging && (screen.selected == MusicRow || screen.selected == EffectsRow))
        setVolume(screen.selected, sliderValueAt(pointer.x));
    if (!pointer.down) screen.dragging = false;
    return true;
}

}  // namespace

void applyKeyBindings() {
    int map[keyCodeCount];
    keyMapOf(keptOptions, map);
    setKeyMap(map);
}

bool settingsOpen() { return screen.open; }

void openSettings() {
    screen = SettingsScreen{};
    screen.open = true;
    // The screen stands in for the pause: the sounds go on so that the volumes are heard.
    screen.fromPause = playerPaused();
    if (screen.fromPause) setPlayerPause(false);
    // The screen is steered by the keys as they are (a player who moved the jump off Up still
    // moves up with Up); the bindings apply again when it closes.
    resetKeyMap();
    flushKeys();
    takePointer();
    takeLastPhysicalKey();
    setMenuInput(true);
    showRows();
}

void closeSettings() {
    screen.open = false;
    setMenuInput(false);
    applyKeyBindings();
    // What was pressed here is no key of the game's.
    flushKeys();
    if (screen.fromPause) setPlayerPause(true);
    showRows();
}

bool settingsPass() {
    int pressed = takeLastPhysicalKey();
    if (screen.waitingForKey) {
        if (pressed == 0) {
            // A pad's B gives up waiting.
            if (keyHit(KeyEscape)) screen.waitingForKey = false;
            showRows();
            return true;
        }
        screen.waitingForKey = false;
        // What was pressed is the new key, not a move along the screen.
        flushKeys();
        if (pressed != KeyEscape) bindPressed(pressed);
        showRows();
        return true;
    }
    if (pressed != 0) screen.message.clear();
    // Escape, or O as it was opened (a tap of a pad's Back), closes it.
    if (keyHit(KeyEscape) + keyHit(KeyO) > 0) {
        closeSettings();
        return true;
    }
    // Every press counts, however many came between two passes.
    for (int n = keyHit(KeyUp); n > 0; n--) screen.selected = (screen.selected + rowCount - 1) % rowCount;
    for (int n = keyHit(KeyDown); n > 0; n--) screen.selected = (screen.selected + 1) % rowCount;
    bool displayKept = true;
    for (int n = keyHit(KeyLeft); n > 0; n--) displayKept = change(-1) && displayKept;
    for (int n = keyHit(KeyRight); n > 0; n--) displayKept = change(1) && displayKept;
    if (keyHit(KeyEnter) && screen.open) displayKept = change(0) && displayKept;
    if (screen.open) displayKept = pointerPass() && displayKept;
    if (screen.open) showRows();
    return displayKept;
}
