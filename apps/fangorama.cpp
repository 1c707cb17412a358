// The game.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf("usage: fangorama [--help] [--version]\n\n"
                        "Rororu rides his beast along an endless track.\n"
                        "Keys: Up jump, Space throw mud / continue, Left and Right hold back or push,\n"
                        "Enter start, F11 full screen, Escape quit.\n");
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("fangorama %s\n", FANGORAMA_VERSION);
            return 0;
        }
        std::fprintf(stderr, "fangorama: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }
    if (!startUp(Backend::Desktop)) {
        const std::string& why = platformError();
        std::fprintf(stderr, "fangorama: cannot open a display%s%s\n", why.empty() ? "" : ": ",
                     why.c_str());
        platformShutdown();
        return 1;
    }
    while (framePass()) {
    }
    platformShutdown();
    if (frameLoop.displayLost) {
        std::fprintf(stderr, "fangorama: the display could not be reopened after a mode switch\n");
        return 1;
    }
    return 0;
}
