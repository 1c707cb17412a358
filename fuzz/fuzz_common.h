#pragma once
// Shared set-up of the fuzz targets: the headless platform with its files in a scratch folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

inline const std::string& fuzzDir() {
    static std::string dir = [] {
        char pattern[] = "/tmp/fangorama-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return dir;
}

// The platform moves into the executable's folder at start, and setAppDir into the app folder:
// the fuzzer's corpus folders, given relative to where it was started, must still be found, so
// the start folder is restored after both (the targets name their files by absolute paths).
inline void fuzzInit() {
    char started[4096];
    if (!getcwd(started, sizeof started)) std::abort();
    if (!platformInit(Backend::Headless)) std::abort();
    setAppDir(fuzzDir());
    if (chdir(started) != 0) std::abort();
}

inline void fuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = fuzzDir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
