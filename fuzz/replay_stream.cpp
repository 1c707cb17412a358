// Any bytes as a replay file read a frame at a time, as the runner plays it: never a crash, and
// the same verdict and the same frames as the whole-file parser.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_common.h"
#include "sim/replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzWriteFile("fuzz.replay", data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay whole;
    std::string wholeError, error;
    const bool parsed = parseReplay(text, whole, wholeError);

    ReplayReader reader;
    int seed = 0, start = 0;
    bool read = openReplay(fuzzDir() + "/fuzz.replay", reader, seed, start, error);
    size_t frames = 0;
    if (read) {
        ReplayFrame frame;
        ReplayStep step;
        while ((step = nextReplayFrame(reader, frame, error)) == ReplayStep::Frame) {
            if (parsed && (frames >= whole.frames.size() || frame.time != whole.frames[frames].time ||
                           frame.events.size() != whole.frames[frames].events.size()))
                std::abort();
            frames++;
        }
        read = step == ReplayStep::End;
    }
    closeReplay(reader);
    if (read != parsed) std::abort();
    if (!read && error.empty()) std::abort();
    if (parsed && (seed != whole.seed || start != whole.start || frames != whole.frames.size())) std::abort();
    return 0;
}
