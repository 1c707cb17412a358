// Any bytes as the options file: reading never crashes, and what it reads formats back to a file
// it reads the same way.
#include "storage/options.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerOptions options;
    std::string why;
    if (!parseOptions(text, options, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    PlayerOptions again;
    if (!parseOptions(formatOptions(options), again, why)) std::abort();
    if (again.fullScreen != options.fullScreen || again.mute != options.mute) std::abort();
    return 0;
}
