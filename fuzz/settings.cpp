// Any bytes as the settings file: loading never crashes and never yields a negative record.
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
    deleteFile(fuzzDir() + "/hiscore.txt");
    fuzzWriteFile("settings", data, size);
    hiScore = 0;
    savedHiScore = 0;
    loadHiScore();
    if (hiScore < 0 || savedHiScore != hiScore) std::abort();
    if (size != 8 && hiScore != 0) std::abort();
    return 0;
}
