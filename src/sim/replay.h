#pragma once
// Replays: the seed, the clock at start, and per frame the clock reading and the key events,
// in a small text file. The same file gives the same run on every machine.
//
//   FANGORAMA-REPLAY 1
//   seed <int>
//   start <ms>                 clock reading before start-up
//   f <ms> [<key>+|<key>-|close]...   one line per frame pass: the clock, then the events
//   end <frames> <checksum>    frame count and FNV-1a of every byte before this line
//
// <key> is a virtual-key code; "+" a press, "-" a release; "close" the window's close button.
#include <cstddef>
#include <string>
#include <vector>

constexpr int replayVersion = 1;
// The longest line a replay may hold (a frame line of some 13000 key events); a longer one is
// refused as it is read, so a damaged or foreign file never fills the memory.
constexpr size_t maxReplayLine = 65536;

struct ReplayEvent {
    int key;    // virtual-key code; -1 for the window's close button
    bool down;  // press or release (ignored for close)
};

struct ReplayFrame {
    int time = 0;
    std::vector<ReplayEvent> events;
};

struct Replay {
    int seed = 0;
    int start = 0;
    std::vector<ReplayFrame> frames;
};

std::string formatReplay(const Replay& replay);
// Parses a replay; false with a one-line reason in error for a damaged file or another version.
bool parseReplay(const std::string& text, Replay& replay, std::string& error);

bool saveReplay(const std::string& path, const Replay& replay, std::string& error);
bool loadReplay(const std::string& path, Replay& replay, std::string& error);
