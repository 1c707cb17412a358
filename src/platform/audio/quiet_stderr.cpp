// Holding stderr on the null device while a probe runs whose libraries print what the game
// reports its own way.
#include <fcntl.h>

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/audio/quiet_stderr.h"

namespace {

#ifdef _WIN32
const char* const nullDevice = "NUL";
#else
const char* const nullDevice = "/dev/null";
#endif

}  // namespace

StderrSilenced::StderrSilenced() {
    std::fflush(stderr);
    int null = open(nullDevice, O_WRONLY);
    saved = null < 0 ? -1 : dup(2);
    if (saved >= 0 && dup2(null, 2) < 0) {
        close(saved);
        saved = -1;
    }
    if (null >= 0) close(null);
}

StderrSilenced::~StderrSilenced() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
}
