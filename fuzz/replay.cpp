// Any bytes as a replay file: the parser accepts or refuses with a reason, never crashes, and
// what it accepts formats back to a file it reads the same way.
#include "sim/replay.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!parseReplay(text, replay, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    Replay again;
    if (!parseReplay(formatReplay(replay), again, error)) std::abort();
    if (again.seed != replay.seed || again.frames.size() != replay.frames.size()) std::abort();
    return 0;
}
