/* Preloaded into the game by bench/launch.py (LD_PRELOAD): when the first SDL_RenderPresent
 * returns, the title's first frame is on the screen. The probe then writes the monotonic clock
 * and the main thread's and the process's CPU time, in nanoseconds, to the descriptor named
 * by FANGORAMA_LAUNCH_FD and ends the process at once: what a launch costs is measured, not
 * its shut-down. Any build of the game can be measured, older ones included. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

static long long nanos(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*present)(SDL_Renderer*);
    if (!present) present = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    present(renderer);
    const char* fd = getenv("FANGORAMA_LAUNCH_FD");
    if (!fd) return;
    char line[96];
    int length = snprintf(line, sizeof line, "%lld %lld %lld\n", nanos(CLOCK_MONOTONIC),
                          nanos(CLOCK_THREAD_CPUTIME_ID), nanos(CLOCK_PROCESS_CPUTIME_ID));
    if (write(atoi(fd), line, (size_t)length) != length) _exit(3);
    _exit(0);
}
