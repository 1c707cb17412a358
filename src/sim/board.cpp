#include "sim/board.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/state.h"
#include "shell/shell.h"
#include "storage/options.h"
#include "storage/outbox.h"
#include "storage/storage.h"

namespace {

const char* const lastRunName = "last-run.replay";

// ---- the recording of each game -----------------------------------------------------------------

struct Recorder {
    ReplayWriter writer;
    bool on = false;      // a recording is being written
    unsigned serial = 0;  // the run start it follows (runOrigin.serial)
    bool toldFailure = false;
};
Recorder recorder;
bool frameInputOn = false;
std::vector<ReplayEvent> passEvents;
bool enterHeld = false;  // the Enter pressed for a restarted run, let go at the next pass
bool restartedThisPass = false;

void takeEvent(int key, bool down) { passEvents.push_back({key < 0 ? -1 : key, down}); }

std::string lastRunPath() {
    std::string dir = recordFolder();
    return dir.empty() ? "" : dir + "/" + lastRunName;
}

void dropRecording() {
    if (recorder.on) abandonReplayWriter(recorder.writer);
    recorder.on = false;
}

void beginRecording() {
    dropRecording();
    recorder.serial = runOrigin.serial;
    std::string path = lastRunPath();
    if (path.empty()) return;
    std::string error;
    if (!openReplayWriter(recorder.writer, path, error)) {
        if (!recorder.toldFailure) std::fprintf(stderr, "fangorama: games are not recorded: %s\n", error.c_str());
        recorder.toldFailure = true;
        return;
    }
    writeReplayHeader(recorder.writer, runOrigin.seed, runOrigin.start);
    recorder.on = true;
}

// ---- sending ------------------------------------------------------------------------------------

enum class Stage { None, Offer, Entry, Sending, Answered };

struct SendScreen {
    Stage stage = Stage::None;
    std::string name;
    int ticket = 0;
    bool escapeHeld = false;  // the entry was left with Escape: the game waits for it to come up
};
SendScreen screen;

struct Pending {
    int ticket = 0;
    OutboxRun run;
};
std::vector<Pending> pending;

bool canSend() { return httpAvailable() && !keptOptions.server.empty() && !recordFolder().empty(); }

std::string runsUrl(const std::string& name) {
    std::string server = keptOptions.server;
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server + "/api/runs?name=" + urlEncode(name) + "&system=" + httpSystemName();
}

// A text of the server's as the block letters can show it: capitals, and a space for any
// character they do not have; cut to fit the panel.
std::string shown(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        bool drawn = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                     std::string(" !'-.:_").find(ch) != std::string::npos;
        if (!drawn) ch = ' ';
        if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += ch;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.size() > 100 ? out.substr(0, 97) + "..." : out;
}

// The value of "key" in a flat JSON object: its whole number (-1 when missing, null or not a
// number) or its string (escapes kept simple: \" and \\ undone, others left as they are).
size_t valueAt(const std::string& json, const std::string& key) {
    size_t at = json.find("\"" + key + "\"");
    if (at == std::string::npos) return std::string::npos;
    at = json.find(':', at + key.size() + 2);
    if (at == std::string::npos) return std::string::npos;
    at = json.find_first_not_of(" \t\r\n", at + 1);
    return at;
}

long long jsonNumber(const std::string& json, const std::string& key) {
    size_t at = valueAt(json, key);
    if (at == std::string::npos || json[at] < '0' || json[at] > '9') return -1;
    return std::strtoll(json.c_str() + at, nullptr, 10);
}

std::string jsonString(const std::string& json, const std::string& key) {
    size_t at = valueAt(json, key);
    if (at == std::string::npos || json[at] != '"') return "";
    std::string out;
    for (size_t i = at + 1; i < json.size() && json[i] != '"'; i++) {
        if (json[i] == '\\' && i + 1 < json.size()) i++;
        out += json[i];
    }
    return out;
}

void showPanel(Text title, const std::string& hint) { boardPanel = {textFor(title), hint}; }

bool queueRun(const OutboxRun& run, int& ticket) {
    std::string bytes, why;
    if (!readOutboxRun(run, bytes, why)) {
        std::fprintf(stderr, "fangorama: a run in the outbox cannot be sent: %s\n", why.c_str());
        removeFromOutbox(run);
        return false;
    }
    ticket = httpSend({runsUrl(run.name), bytes, "text/plain", boardTimeoutSeconds});
    pending.push_back({ticket, run});
    return true;
}

// The server's answer for a run: taken (the ranks), refused (its reason; the run leaves the
// outbox, as it would be refused again), or not reached (the run waits for a later start).
void answer(const Pending& sent, const HttpReply& reply) {
    Text title = Text::boardKept;
    std::string hint;
    if (reply.status == 200 || reply.status == 201) {
        removeFromOutbox(sent.run);
        long long all = jsonNumber(reply.body, "rank_all");
        long long daily = jsonNumber(reply.body, "rank_daily");
        std::string place = textFor(Text::boardPlace);
        if (all > 0) hint = place + " " + std::to_string(all) + " " + textFor(Text::boardAllTime);
        if (daily > 0)
            hint += (hint.empty() ? "" : " - ") + place + " " + std::to_string(daily) + " " + textFor(Text::boardToday);
        std::string today = daily > 0 ? ", " + std::to_string(daily) + " today" : "";
        std::fprintf(stderr, "fangorama: run sent as %s: rank %lld of all time%s\n", sent.run.name.c_str(), all,
                     today.c_str());
        title = Text::boardSent;
    } else if (reply.status >= 400 && reply.status < 500 && reply.status != 408 && reply.status != 429) {
        removeFromOutbox(sent.run);
        std::string reason = jsonString(reply.body, "error");
        if (reason.empty()) reason = "HTTP " + std::to_string(reply.status);
        std::fprintf(stderr, "fangorama: the server refused the run: %s\n", reason.c_str());
        title = Text::boardRefused;
        hint = shown(reason);
    } else {
        std::string why = reply.status ? "HTTP " + std::to_string(reply.status) : reply.error;
        std::fprintf(stderr, "fangorama: the run was not sent (%s): it waits in %s\n", why.c_str(),
                     outboxFolder(recordFolder()).c_str());
        hint = textFor(Text::boardKeptHint);
    }
    if (screen.stage == Stage::Sending && sent.ticket == screen.ticket) {
        showPanel(title, hint);
        screen.stage = Stage::Answered;
    }
}

void takeAnswers() {
    for (size_t i = 0; i < pending.size();) {
        HttpReply reply;
        if (!httpTake(pending[i].ticket, reply)) {
            i++;
            continue;
        }
        Pending sent = pending[i];
        pending.erase(pending.begin() + static_cast<long>(i));
        answer(sent, reply);
    }
}

void sendRun() {
    keptOptions.boardName = screen.name;
    keepOptions(optionsFolder(), keptOptions);
    std::string why;
    OutboxRun run = putInOutbox(recordFolder(), lastRunPath(), screen.name, unixTimeSeconds(), why);
    if (run.path.empty()) {
        std::fprintf(stderr, "fangorama: the run cannot be sent: %s\n", why.c_str());
        showPanel(Text::boardRefused, shown(why));
        screen.stage = Stage::Answered;
        return;
    }
    screen.stage = Stage::Sending;
    showPanel(Text::boardSending, "");
    if (!queueRun(run, screen.ticket)) {
        showPanel(Text::boardRefused, "");
        screen.stage = Stage::Answered;
    }
}

// The keys the name entry reads; presses made earlier (in play) are not typed.
constexpr int entryKeys[] = {8, KeyEnter, KeyEscape, KeySpace, KeyLeft, KeyUp, KeyRight, KeyDown};
const char wheel[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

void forgetEntryHits() {
    for (int key : entryKeys) keyHit(key);
    for (int key = '0'; key <= '9'; key++) keyHit(key);
    for (int key = 'A'; key <= 'Z'; key++) keyHit(key);
}

void showEntry() {
    showPanel(Text::boardNameLabel, "");
    boardPanel.title += " " + screen.name + "_";
    boardPanel.hint = textFor(Text::boardNameHint);
}

void openEntry() {
    forgetEntryHits();
    screen.stage = Stage::Entry;
    screen.name = keptOptions.boardName;  // empty the first time: typed, or a first letter from the wheel
    showEntry();
}

void type(char ch) {
    if (screen.name.size() >= boardNameMost || (ch == ' ' && (screen.name.empty() || screen.name.back() == ' ')))
        return;
    screen.name += ch;
}

// The letter wheel turns the last letter (a first one when there is none).
void turnWheel(int step) {
    if (screen.name.empty()) screen.name = "A";
    char& last = screen.name.back();
    const int count = static_cast<int>(sizeof wheel) - 1;
    int at = static_cast<int>(std::string(wheel).find(last));
    last = wheel[((at < 0 ? 0 : at) + step + count) % count];
}

// One pass of the name entry: true while it holds the pass.
bool entryPass() {
    if (screen.escapeHeld) {
        if (keyDown(KeyEscape)) return true;
        screen.escapeHeld = false;
        return false;
    }
    if (appTerminate()) return false;  // the close button: the game's own pass quits
    if (keyHit(KeyEscape) || keyDown(KeyEscape)) {
        forgetEntryHits();
        screen.stage = Stage::Offer;
        screen.escapeHeld = true;
        showPanel(Text::boardSendPrompt, "");
        return true;
    }
    for (int key = 'A'; key <= 'Z'; key++)
        for (int n = keyHit(key); n > 0; n--) type(static_cast<char>(key));
    for (int key = '0'; key <= '9'; key++)
        for (int n = keyHit(key); n > 0; n--) type(static_cast<char>(key));
    for (int n = keyHit(KeySpace); n > 0; n--) type(' ');
    for (int n = keyHit(8) + keyHit(KeyLeft); n > 0 && !screen.name.empty(); n--) screen.name.pop_back();
    for (int n = keyHit(KeyRight); n > 0; n--) type('A');
    for (int n = keyHit(KeyUp); n > 0; n--) turnWheel(1);
    for (int n = keyHit(KeyDown); n > 0; n--) turnWheel(-1);
    if (keyHit(KeyEnter)) {
        while (!screen.name.empty() && screen.name.back() == ' ') screen.name.pop_back();
        if (boardNameUsable(screen.name)) {
            forgetEntryHits();
            sendRun();
            return true;
        }
    }
    showEntry();
    return true;
}

// The send screen's part of a pass; true when it holds the pass (framePass not to run).
bool sendScreenPass() {
    if (screen.stage == Stage::Entry || screen.escapeHeld) return entryPass();
    if (screen.stage == Stage::Offer && gameOver == 1 && titleScreen == 0 && (keyHit('S') + keyHit(KeyD)) > 0) {
        openEntry();
        return true;
    }
    return false;
}

void drawHeldPass() {
    if (titleScreen == 1)
        drawTitle();
    else
        drawFrame();
}

}  // namespace

void boardStartUp() {
    dailyRunStartUp();
    dropRecording();
    recorder = Recorder{};
    screen = SendScreen{};
    pending.clear();
    passEvents.clear();
    enterHeld = false;
    boardPanel = BoardNote{};
    platformSetFrameInput(true, takeEvent);
    frameInputOn = true;
    if (keptOptions.server.empty() || recordFolder().empty()) return;
    if (!httpAvailable()) {
        std::fprintf(stderr, "fangorama: this build cannot send runs to %s\n", keptOptions.server.c_str());
        return;
    }
    for (const OutboxRun& run : outboxRuns(recordFolder())) {
        int ticket = 0;
        queueRun(run, ticket);
    }
}

void boardBeginPass() {
    if (!frameInputOn) {
        platformSetFrameInput(true, takeEvent);
        frameInputOn = true;
    }
    passEvents.clear();
    if (platformBackend() == Backend::Desktop) platformBeginFrame();
}

const std::vector<ReplayEvent>& boardPassEvents() { return passEvents; }

bool boardBeforePass() {
    restartedThisPass = false;
    if (enterHeld) {
        headlessKey(KeyEnter, false);
        enterHeld = false;
    }
    if (sendScreenPass()) {
        drawHeldPass();
        return false;
    }
    dailyRunKeys();
    // A new game after a game over: the run starts again in place with the clock as its seed,
    // and Enter is pressed for it on the title it leaves, so its recording replays alone.
    if (titleScreen == 0 && gameOver == 1 && keyHit(KeyEnter)) {
        restartRun(milliSecs());
        headlessKey(KeyEnter, true);
        enterHeld = true;
        restartedThisPass = true;
    }
    if (runOrigin.serial != recorder.serial) {
        beginRecording();
        screen = SendScreen{};
        boardPanel = BoardNote{};
    }
    if (recorder.on) writeReplayFrame(recorder.writer, {milliSecs(), passEvents});
    return true;
}

void boardAfterPass() {
    dailyRunAfterPass();
    if (recorder.on && gameOver == 1) {
        // The game is over: its recording is complete.
        recorder.on = false;
        std::string error;
        if (!closeReplayWriter(recorder.writer, error)) {
            std::fprintf(stderr, "fangorama: the game's recording was not kept: %s\n", error.c_str());
        } else if (canSend()) {
            forgetEntryHits();
            keyHit('S');
            keyHit(KeyD);
            screen.stage = Stage::Offer;
            showPanel(Text::boardSendPrompt, "");
        }
    }
    takeAnswers();
}

bool boardRestartedThisPass() { return restartedThisPass; }

void boardDemoShowing() {
    dropRecording();
    if (frameInputOn) platformSetFrameInput(false, nullptr);
    frameInputOn = false;
}

void boardQuit() {
    dailyRunQuit();
    dropRecording();
    if (frameInputOn) platformSetFrameInput(false, nullptr);
    frameInputOn = false;
    httpShutdown();
    pending.clear();
}

std::string boardPanelText() {
    return boardPanel.hint.empty() ? boardPanel.title : boardPanel.title + " / " + boardPanel.hint;
}

bool boardWaiting() { return !pending.empty(); }

void boardWaitForAnswers(int ms) {
    int waited = 0;
    takeAnswers();
    while (!pending.empty() && waited < ms) {
        sleepMillis(20);
        waited += 20;
        takeAnswers();
    }
}
