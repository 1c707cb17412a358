// The browser build's side of the file layer: the game's folder lives in the browser's storage,
// written out after every change, and the two reports, which no player can open as files there,
// are shown in the browser console.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>

#include "platform/files/files_internal.h"
#include "platform/platform.h"

const char* webAppDir() { return "/fangorama"; }  // mounted by web/storage.js

void webStorageChanged() { EM_ASM(if (Module['saveStorage']) Module['saveStorage']();); }

void webFileWritten(const std::string& path) {
    const std::string suffix = "_debug.txt";
    // The headless runner under Node leaves its reports as files, its output being the run values.
    bool report = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (report && platformBackend() == Backend::Desktop) {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        size_t slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        emscripten_log(EM_LOG_CONSOLE, "%s:\n%s", name.c_str(), text.c_str());
    }
    webStorageChanged();
}
#endif
