// The game's failures shown to a player who has no console (see showFailureBox).
#include "platform/platform.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/files/files_internal.h"

void showFailureBox(const std::string& line) {
    MessageBoxW(nullptr, widePath(line).c_str(), L"Fangorama", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
#else
void showFailureBox(const std::string&) {}
#endif
