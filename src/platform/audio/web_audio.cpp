// The browser build's sounds that come after the title: the page announces them before the game
// starts, fetches them once the title is up and hands each over as it arrives.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/audio/audio.h"
#include "platform/platform.h"

extern "C" EMSCRIPTEN_KEEPALIVE void fangorama_file_coming(const char* name) { expectSoundFile(name); }

// The page's copy of the file, made with malloc, stays with the file store for good.
extern "C" EMSCRIPTEN_KEEPALIVE void fangorama_file_arrived(const char* name, const unsigned char* data, int length) {
    embeddedAdd(name, data, length);
    soundFileArrived(name);
}
#endif
