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
#include <cstdint>
#include <string>
#include <vector>

struct Stream;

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

// Written to a fresh temporary file renamed over path at the end, so a planted link or FIFO
// under the name is replaced, never written through; the file and then its folder are synced
// to the disk, as the record is.
bool saveReplay(const std::string& path, const Replay& replay, std::string& error);
bool loadReplay(const std::string& path, Replay& replay, std::string& error);

// A replay written as it is recorded, the same bytes saveReplay writes: the header, then a line
// per frame as it comes, into a fresh temporary beside path that the close renames over it (the
// end line written first), so a long recording holds no frames in memory. A failed write is
// reported by the close, which then leaves the name alone and removes the temporary.
// The frames are handed to the system at least twice a second: after a crash the temporary
// (.NAME-XXXXXX beside NAME) holds the run to within a second, without its end line.
struct ReplayWriter {
    Stream* stream = nullptr;
    std::string path;
    uint32_t sum = 0;  // FNV-1a of the bytes so far
    int frames = 0;
    int unflushedFrames = 0;  // written since the last flush
    int flushedTime = 0;      // the clock of the frame last flushed
};
// The temporaries of recordings of path that a crash left behind, renamed to path.partial (a
// few at most per call, the last one renamed kept); what was renamed, for the caller to tell.
std::vector<std::string> keepCrashedRecordings(const std::string& path);
// Creates the temporary; false with a one-line reason in error when it cannot be made.
bool openReplayWriter(ReplayWriter& writer, const std::string& path, std::string& error);
// The header; once, before the first frame.
void writeReplayHeader(ReplayWriter& writer, int seed, int start);
void writeReplayFrame(ReplayWriter& writer, const ReplayFrame& frame);
// The end line, the sync, the rename and the folder's sync; false with a one-line reason.
bool closeReplayWriter(ReplayWriter& writer, std::string& error);
// Drops the temporary and leaves the name alone (a recording that never began).
void abandonReplayWriter(ReplayWriter& writer);

// A replay file read a frame at a time, checked as it goes: memory is bounded by one line,
// whatever the file's length. The checksum is known only at the end line, so a caller that
// must not act on a damaged file reads it through once first.
struct ReplayReading;
struct ReplayReader {
    Stream* stream = nullptr;
    std::string path;
    ReplayReading* reading = nullptr;
    std::string buffer;  // bytes read and not yet handed over
    size_t used = 0;     // of buffer
    bool atEnd = false;  // the file has no more bytes
    // Set by the caller: a file that ends without its end line (a recording cut short by a
    // crash) ends after its last whole frame, with cut set, rather than failing.
    bool acceptCut = false;
    bool cut = false;
};
enum class ReplayStep { Frame, End, Failed };
// Opens the file (a regular file only) and reads its header: seed and start. False with a
// one-line reason in error.
bool openReplay(const std::string& path, ReplayReader& reader, int& seed, int& start, std::string& error);
// The next frame; End once the end line is read and checked (or, with acceptCut, at the end of
// a file without one); Failed with the reason in error.
ReplayStep nextReplayFrame(ReplayReader& reader, ReplayFrame& frame, std::string& error);
void closeReplay(ReplayReader& reader);
