// Any bytes as the legacy hiscore.txt (with no settings file): never a crash or a negative record,
// and a carried-over record reads back from the settings file it writes.
#include <cstdint>
#include <cstdlib>

#include "fuzz_common.h"
#include "run/state.h"
#include "storage/storage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    deleteFile(fuzzDir() + "/settings");
    fuzzWriteFile("hiscore.txt", data, size);
    hiScore = 0;
    savedHiScore = 0;
    loadHiScore();
    if (hiScore < 0) std::abort();
    int carried = hiScore;
    deleteFile(fuzzDir() + "/hiscore.txt");
    hiScore = 0;
    savedHiScore = 0;
    loadHiScore();
    if (hiScore != carried) std::abort();
    return 0;
}
